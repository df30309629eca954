#include "quillery/help/HelpContentsPage.h"

#include "quillery/core/MainDefinition.h"
#include "quillery/text/CharsetLanguageFunctions.h"
#include "quillery/text/TextFunctions.h"
#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"

#include <QRegularExpression>

QList<HelpContentsEntry> BuildHelpContents(HtmlDocument &page)
{
    QList<HelpContentsEntry> entries;
    const ElementCollection anchors = page.anchors();
    for (int i = 0; i < anchors.length(); ++i) {
        HtmlElement anchor = anchors.item(i);
        if (anchor.getAttribute(QStringLiteral("name")).isEmpty())
            continue;
        QString text = TrimBlanks(anchor.innerText());
        if (IsEmptyText(text, false, true)) {
            text = anchor.id();
            const int bar = text.indexOf(u'|');
            if (bar >= 1)
                text = text.left(bar);
        }
        entries.append({text, anchor.offsetTop(), i});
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
        if (text.startsWith(u' '))
            lines += QStringLiteral("<FONT color=#000000>") + div + QStringLiteral("</FONT>");
        else
            lines += QStringLiteral("<FONT color=#000000><B>") + div + QStringLiteral("</B></FONT>");
    }
    return QStringLiteral("<HTML>") + CrLf + MakeMetaCharsetTag(true, false)
        + QStringLiteral("<BODY LEFTMARGIN =0><BODY TOPMARGIN =0><BODY RIGHTMARGIN =0>"
                         "<BASEFONT face=\"Times New Roman\">")
        + lines + QStringLiteral("</BODY></HTML>");
}

int HelpContentsEntryNumber(const QString &lineHtml)
{
    static const QRegularExpression divId(QStringLiteral("<DIV\\b[^>]*\\bid=\"?(\\d{1,5})"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = divId.match(lineHtml);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}
