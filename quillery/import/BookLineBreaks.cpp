/*
 * Settles page breaks before titles and turns each "<BR>" into one line end and an empty
 * paragraph.
 */
#include "quillery/import/BookLineBreaks.h"

#include "quillery/text/ReplaceEvery.h"

#include "quillery/book/BookStructureMarkup.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/text/TextFunctions.h"

void AddRulesBeforeTitles(QString &html)
{
    if (InsertPageBreaks != 1)
        return;
    const QString rule = BookMarkup::PageBreak;
    // Rules are inserted first, so the clean-up below also covers the rules this line creates.
    ReplaceEvery(html, BookMarkup::TitleStart, rule + BookMarkup::TitleStart);
    ReplaceEvery(html, BookMarkup::EmptyLine + rule, rule);
    ReplaceEvery(html, BookMarkup::EmptyLine + CrLf + rule, rule);
    // Repeated rules are collapsed whether they are adjacent or separated by one CrLf.
    CollapseRepeated(html, rule, QString(), true);
    CollapseRepeated(html, rule, CrLf, true);
}

QString NormalizeBrLineBreaks(QString &html)
{
    // A "<BR>" that was already followed by a line end now has two; the collapse that follows
    // makes them one again.
    ReplaceEvery(html, BookMarkup::EmptyLine, BookMarkup::EmptyLine + CrLf);
    CollapseRepeated(html, CrLf, QString(), true);
    ReplaceEvery(html, BookMarkup::EmptyLine, EmptyParagraphHtml);
    return html;
}
