#include "quillery/import/BookLineBreaks.h"

#include "quillery/book/BookStructureMarkup.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/text/TextFunctions.h"

void AddRulesBeforeTitles(QString &html)
{
    if (InsertPageBreaks != 1)
        return;
    const QString rule = BookMarkup::PageBreak;
    html.replace(BookMarkup::TitleStart, rule + BookMarkup::TitleStart);
    html.replace(BookMarkup::EmptyLine + rule, rule);
    html.replace(BookMarkup::EmptyLine + CrLf + rule, rule);
    CollapseRepeated(html, rule, QString(), true);
    CollapseRepeated(html, rule, CrLf, true);
}

QString NormalizeBrLineBreaks(QString &html)
{
    html.replace(BookMarkup::EmptyLine, BookMarkup::EmptyLine + CrLf);
    CollapseRepeated(html, CrLf, QString(), true);
    html.replace(BookMarkup::EmptyLine, EmptyParagraphHtml);
    return html;
}
