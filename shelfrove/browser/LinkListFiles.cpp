#include "shelfrove/browser/LinkListFiles.h"

#include "platform/codepage/OwnText.h"
#include "quillery/text/TextFunctions.h"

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

} // namespace

LinkList LoadListFile(const QString &path, LinkListKind kind)
{
    LinkList list;
    QString text;
    if (ReadOwnTextFile(path, text, &list.damaged)) {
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
