/*
 * Reads a help page's contents from its named anchors, and reads an entry number from the HTML of
 * a contents line.
 */
#include "quillery/windows/HelpContents.h"

#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"

#include <QRegularExpression>

QList<HelpContentsEntry> CollectHelpContents(HtmlDocument &page)
{
    QList<HelpContentsEntry> entries;
    const ElementCollection anchors = page.anchors();
    for (int i = 0; i < anchors.length(); ++i) {
        const HtmlElement anchor = anchors.item(i);
        // The loop counts every anchor, so anchorIndex keeps each anchor's place among all the
        // anchors, not only the named ones.
        if (anchor.getAttribute(QStringLiteral("name")).isEmpty())
            continue;
        QString text = anchor.id();
        const qsizetype bar = text.indexOf(u'|');
        // For example, "Intro|2" gives "Intro", while "|x" stays whole because its bar is first.
        if (bar >= 1)
            text.truncate(bar);
        entries.append({text, anchor.offsetTop(), i});
    }
    return entries;
}

int HelpContentsEntryNumber(const QString &lineHtml)
{
    // The lookahead refuses a longer number, so id="123456" gives 0.
    static const QRegularExpression divId(QStringLiteral("<DIV\\b[^>]*\\bid=\\s*\"?(\\d{1,5})(?!\\d)"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = divId.match(lineHtml);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}
