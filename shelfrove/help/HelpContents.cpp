#include "shelfrove/help/HelpContents.h"

#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"

namespace {

// HTML text of a title: markup characters escaped, characters beyond ASCII as references.
QByteArray EscapedTitle(const QString &title)
{
    QByteArray out;
    for (const char32_t c : title.toUcs4()) {
        switch (c) {
        case U'<': out += "&lt;"; break;
        case U'>': out += "&gt;"; break;
        case U'&': out += "&amp;"; break;
        case U'"': out += "&quot;"; break;
        default:
            if (c < 0x20 || c > 0x7E)
                out += "&#" + QByteArray::number(uint(c)) + ';';
            else
                out += char(c);
        }
    }
    return out;
}

} // namespace

QList<HelpContentsEntry> CollectHelpContents(HtmlDocument &page)
{
    QList<HelpContentsEntry> entries;
    const ElementCollection anchors = page.anchors();
    for (int i = 0; i < anchors.length(); ++i) {
        const HtmlElement anchor = anchors.item(i);
        if (anchor.name().isEmpty())
            continue;
        QString title = anchor.id();
        const qsizetype bar = title.indexOf(u'|');
        if (bar >= 1)
            title.truncate(bar);
        entries.append({title, anchor.offsetTop()});
    }
    return entries;
}

QByteArray ContentsPage(const QList<HelpContentsEntry> &entries, QChar spaceChar)
{
    QByteArray page = "<HTML><BODY><BODY LEFTMARGIN =0><BODY TOPMARGIN =0><BODY RIGHTMARGIN =0>"
                      "<BASEFONT size=\"3\" face=\"Times New Roman\">"
                      "<meta content=\"text/html; charset=windows-1251\" http-equiv=\"Content-Type\">";
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QString title = entries[i].title;
        title.replace(spaceChar, u' ');
        const QByteArray number = QByteArray::number(i + 1);
        const QByteArray text = EscapedTitle(title);
        if (title.startsWith(u' '))
            page += "<FONT color=#0000FF><DIV id=" + number + ">&nbsp;" + text + "</DIV></FONT>";
        else
            page += "<FONT color=#DC143C><B><DIV id=" + number + ">&nbsp;" + text + "</DIV></B></FONT>";
    }
    return page + "</BODY></HTML>";
}

int ContentsEntryNumber(const QString &selectedHtml)
{
    const qsizetype p = selectedHtml.indexOf(u"<DIV id=", 0, Qt::CaseInsensitive);
    if (p < 0)
        return 0;
    const qsizetype q = selectedHtml.indexOf(u'>', p + 7);
    if (q <= p + 8 || q >= p + 14)
        return 0;
    const QString digits = selectedHtml.mid(p + 8, q - p - 8).trimmed();
    bool ok = false;
    const int n = digits.toInt(&ok);
    return ok ? n : 0;
}
