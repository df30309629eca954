/*
 * Finds the first FONT tag in the HTML, case ignored, and reads its face and size attributes. Each
 * one keeps the start value when the tag or that attribute is missing or empty.
 */
#include "quillery/readerwin/SelectionFont.h"

#include "quillery/text/BookPageHead.h"
#include "quillery/text/HtmlTextReaders.h"

ShownFont SelectionFontFromHtml(const QString &html, const ShownFont &start)
{
    ShownFont shown = start;
    const qsizetype open = html.indexOf(QLatin1String("<FONT"), 0, Qt::CaseInsensitive);
    if (open < 0)
        return shown;
    const qsizetype close = html.indexOf(u'>', open);
    if (close < 0)
        return shown;
    // Attribute by attribute: a quote inside another attribute (a style, say) is not the face.
    const QString tag = html.mid(open, close - open + 1);
    const QString face = GetAttributeValue(tag, QStringLiteral("face"), false).trimmed();
    if (!face.isEmpty())
        shown.face = face;
    const QString size = GetAttributeValue(tag, QStringLiteral("size"), false).trimmed();
    // Only a single digit from 1 to 7 counts as a size number, so "5" becomes "large", while "+1"
    // or "12" keep the start size.
    if (size.size() == 1 && size.at(0) >= u'1' && size.at(0) <= u'7')
        shown.size = FontSizeNumberToName(size);
    return shown;
}
