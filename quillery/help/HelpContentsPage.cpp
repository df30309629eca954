/*
 * Turns a help page's anchors into contents entries and writes them out as the HTML of the
 * drop-down contents pane. Each entry's number, its place in the list plus one, becomes the id of
 * its DIV, so a click on a line can be mapped back to the entry.
 */
#include "quillery/help/HelpContentsPage.h"

#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "quillery/core/TextConstants.h"
#include "quillery/text/CharsetLanguageFunctions.h"
#include "quillery/text/TextFunctions.h"

#include <QString>

QList<HelpContentsEntry> BuildHelpContents(HtmlDocument &page)
{
    QList<HelpContentsEntry> entries = CollectHelpContents(page);
    const ElementCollection anchors = page.anchors();
    for (HelpContentsEntry &entry : entries) {
        // The anchor's trimmed text replaces the entry's text only when IsEmptyText does not count
        // it as empty.
        const QString text = TrimBlanks(anchors.item(entry.anchorIndex).innerText());
        if (!IsEmptyText(text, false, true))
            entry.text = text;
    }
    return entries;
}

QString HelpContentsPage(const QList<HelpContentsEntry> &entries)
{
    QString lines;
    for (int i = 0; i < entries.size(); ++i) {
        QString text = entries[i].text;
        text.replace(u'_', u' ');
        text = text.toHtmlEscaped();
        const QString div = QStringLiteral("<DIV id=%1 NOWRAP=true>&nbsp;%2</DIV>").arg(i + 1).arg(text);
        // The test comes after "_" has become a blank, so "_Fonts" turns into " Fonts" and gets a
        // plain line, while "Fonts" gets a bold one.
        if (text.startsWith(u' '))
            lines += QStringLiteral("<FONT color=#000000>") + div + QStringLiteral("</FONT>");
        else
            lines += QStringLiteral("<FONT color=#000000><B>") + div + QStringLiteral("</B></FONT>");
    }
    // UTF-8, so that an entry in any script is shown as the page has it.
    return QStringLiteral("<HTML>") + CrLf + MakeMetaCharsetTag(false, true)
        + QStringLiteral("<BODY LEFTMARGIN =0><BODY TOPMARGIN =0><BODY RIGHTMARGIN =0>"
                         "<BASEFONT face=\"Times New Roman\">")
        + lines + QStringLiteral("</BODY></HTML>");
}
