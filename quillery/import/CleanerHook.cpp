/*
 * Checks the requested code page and reports the rule set on the status line; it does not change
 * `text`.
 */
#include "quillery/import/CleanerHook.h"

#include "quillery/core/StatusLine.h"
#include "quillery/text/UnicodeFunctions.h"

void RunCleanerRules(const QString &ruleSetName, QString &text, int &codePage, bool checkCodePage, const QString &spare)
{
    Q_UNUSED(text);
    Q_UNUSED(spare);
    if (ruleSetName.isEmpty() || ruleSetName == QLatin1String("none"))
        return;
    // Only a non-negative code page is checked, and only when asked; an unavailable one becomes
    // -1.
    if (checkCodePage && codePage >= 0 && !IsCodePageAvailable(codePage))
        codePage = -1;
    ShowStatusMessage(QStringLiteral("...BookCleaner: ") + ruleSetName, false, false);
}
