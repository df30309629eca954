/*
 * Builds the help window's contents page as ASCII-only HTML, passing every title through
 * EscapedTitle.
 */
#include "shelfrove/help/HelpContents.h"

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
            // Control characters and everything past '~' become decimal references; for example é
            // (U+00E9) becomes &#233;. The text is read as UCS-4, so a character beyond the BMP
            // becomes one reference, not two.
            if (c < 0x20 || c > 0x7E)
                out += "&#" + QByteArray::number(uint(c)) + ';';
            else
                out += char(c);
        }
    }
    return out;
}

} // namespace

QByteArray ContentsPage(const QList<HelpContentsEntry> &entries, QChar spaceChar)
{
    QByteArray page = "<HTML><BODY><BODY LEFTMARGIN =0><BODY TOPMARGIN =0><BODY RIGHTMARGIN =0>"
                      "<BASEFONT size=\"3\" face=\"Times New Roman\">"
                      "<meta content=\"text/html; charset=windows-1251\" http-equiv=\"Content-Type\">";
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QString title = entries[i].text;
        // spaceChar turns back into a blank before the indent test, so a title that begins with
        // spaceChar is drawn as a sub-entry.
        title.replace(spaceChar, u' ');
        // ids start at 1, so the DIV numbered n stands for entries[n-1].
        const QByteArray number = QByteArray::number(i + 1);
        const QByteArray text = EscapedTitle(title);
        if (title.startsWith(u' '))
            page += "<FONT color=#0000FF><DIV id=" + number + ">&nbsp;" + text + "</DIV></FONT>";
        else
            page += "<FONT color=#DC143C><B><DIV id=" + number + ">&nbsp;" + text + "</DIV></B></FONT>";
    }
    return page + "</BODY></HTML>";
}
