#include "quillery/book/BookOutputPreparation.h"

#include "quillery/text/HtmlTextRewriters.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/core/StatusLine.h"

namespace {
const QString PlaceholderId = QStringLiteral("()*^^^%^*");
const QString PlaceholderName = QStringLiteral("$890^^@@");
} // namespace

void ConvertAnchorIdsToNames(QString &page)
{
    page.remove(QStringLiteral("<A id=") + PlaceholderId + QStringLiteral("></A>"));
    page.remove(QStringLiteral("<A name=") + PlaceholderName + QStringLiteral(" id=") + PlaceholderId
                + QStringLiteral("></A>"));
    page.remove(QStringLiteral("<A id=") + PlaceholderId + QStringLiteral(" name=") + PlaceholderName
                + QStringLiteral("></A>"));
}

void PrepareBookHtmlForOutput(QString &text, bool quiet, bool removeRules)
{
    if (!quiet)
        ShowStatusMessage(QStringLiteral("...preparing file..."));
    text.replace(QStringLiteral(" \r\n"), QStringLiteral(" "));
    ConvertAnchorIdsToNames(text);
    int limit = 400;
    RemoveEmptyDivs(text, limit);
    if (removeRules)
        text.remove(QStringLiteral("<HR>"));
}
