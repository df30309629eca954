#include "shelfrove/browser/LinkListFiles.h"

#include "platform/codepage/CodePage.h"
#include "platform/codepage/OwnText.h"
#include "quillery/core/FileOperations.h"
#include "quillery/text/TextFunctions.h"

#include <algorithm>

namespace {

// The lines of the text: each ends at a carriage return, a line feed right after it included; the last one
// may lack its end.
QStringList SplitAtCarriageReturns(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\r'), start);
        if (end < 0)
            end = text.size();
        lines << text.mid(start, end - start);
        start = end + 1;
        if (start < text.size() && text[start] == QLatin1Char('\n'))
            ++start;
    }
    return lines;
}

// The list's text. A list edited by hand on a system that writes UTF-8 without a byte-order mark is read
// as UTF-8 when all its bytes are UTF-8 and some are beyond ASCII; any other file as the program writes it.
bool ReadListText(const QString &path, QString &text, bool *damaged)
{
    *damaged = false;
    text.clear();
    QByteArray bytes;
    if (!ReadFileBytes(path, bytes))
        return false; // missing, unreadable or empty: no entries either way
    const bool beyondAscii = std::any_of(bytes.cbegin(), bytes.cend(), [](char byte) { return uchar(byte) >= 0x80; });
    if (beyondAscii && !bytes.startsWith("\xEF\xBB\xBF") && IsWellFormedUtf8(bytes))
        text = QString::fromUtf8(bytes);
    else
        text = DecodeOwnText(bytes, damaged);
    return true;
}

} // namespace

LinkList LoadListFile(const QString &path, LinkListKind kind)
{
    LinkList list;
    QString text;
    if (ReadListText(path, text, &list.damaged)) {
        const QStringList lines = SplitAtCarriageReturns(text);
        for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
            const QString url = TrimBlanks(lines[i + 1]);
            if (kind == LinkListKind::Libraries) {
                list.LinkNames << lines[i];
                list.LinkUrls << (lines[i].isEmpty() ? QString() : url);
            } else if (const QString name = TrimBlanks(lines[i]); name.size() > 1) {
                list.LinkNames << name;
                list.LinkUrls << url;
            }
        }
    }
    if (list.LinkNames.isEmpty()) {
        list.LinkNames = {QString()};
        list.LinkUrls = {QString()};
    }
    return list;
}

bool SaveListFile(const QString &path, const QStringList &names, const QStringList &urls, LinkListKind kind)
{
    QString text;
    for (qsizetype row = 0; row < names.size(); ++row) {
        text += (kind == LinkListKind::Libraries ? names[row] : TrimBlanks(names[row])) + QStringLiteral("\r\n");
        text += TrimBlanks(urls.value(row)) + QStringLiteral("\r\n");
    }
    return WriteOwnTextFile(path, text);
}
