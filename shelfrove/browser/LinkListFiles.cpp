#include "shelfrove/browser/LinkListFiles.h"

#include "platform/codepage/CodePage.h"
#include "platform/codepage/OwnText.h"
#include "quillery/text/TextFunctions.h"

#include <QFile>
#include <QStringDecoder>

namespace {

bool IsLineEndCharacter(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// The lines of the text: each ends at a carriage return, a line feed, or the two together in either order, as
// the editors and tools of any system write them; the last one may lack its end.
QStringList SplitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !IsLineEndCharacter(text[end]))
            ++end;
        lines << text.mid(start, end - start);
        start = end + 1;
        // The other character of the pair is part of the same line end; the same one again ends an empty line.
        if (start < text.size() && IsLineEndCharacter(text[start]) && text[start] != text[end])
            ++start;
    }
    return lines;
}

// The list's text. A list edited by hand on a system that writes UTF-8 without a byte-order mark is read as
// UTF-8 when its bytes beyond ASCII are UTF-8, or mostly so (a few bad sequences come back as U+FFFD and mark
// the list damaged); any other file as the program writes it.
void ReadListText(const QString &path, QString &text, LinkList &list)
{
    text.clear();
    QFile file(path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        list.unreadable = true;
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        list.unreadable = true;
        return;
    }
    const Utf8Census census = CountUtf8Sequences(bytes);
    if (census.sequences > census.strays && !bytes.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(bytes);
        list.damaged = utf8.hasError();
    } else {
        text = DecodeOwnText(bytes, &list.damaged);
    }
}

} // namespace

LinkList LoadListFile(const QString &path, LinkListKind kind)
{
    LinkList list;
    QString text;
    ReadListText(path, text, list);
    const QStringList lines = SplitLines(text);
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
    // A blank last line is only the end of the file; a name there is the user's, though it has no address yet.
    list.unpairedName = lines.size() % 2 == 1 && !lines.last().trimmed().isEmpty();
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
