#include "quillery/corrector/BulkProgress.h"

#include "quillery/core/OpenBook.h"
#include "quillery/core/StatusLine.h"

#include <QString>

BulkProgress::BulkProgress(int passes) : passes(passes)
{
    ShowStatusMessage(QString(), true, true);
}

BulkProgress::~BulkProgress()
{
    EndStatusMessage(QString());
    // The frame's end counts as a change even when the command found nothing
    // to change; the document reports only real changes.
    BookSaved = false;
}

void BulkProgress::Pass(const QString &prefix, int k)
{
    const int percent = passes > 0 ? (k + 1) * 100 / passes : 100;
    ShowStatusMessage(prefix + QString::number(percent) + QLatin1Char('%'));
}

void BulkProgress::Restart(int passes)
{
    this->passes = passes;
}
