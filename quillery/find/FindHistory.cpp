/*
 * Converts the find windows' history lists to and from their files. ReadHistoryFile takes the
 * file's bytes as UTF-16 code units, splits them at code unit 13 and passes each piece through
 * DecodedEntry, which runs the HTML parser. WriteHistoryFile escapes each entry with StoredEntry,
 * joins the entries with 13 and hands the bytes to WriteFileSafely. AddToFindHistory keeps a list
 * newest first and capped at MaxHistoryEntries, and HistorySaveAsPath gives a chosen file name the
 * extension of its kind.
 */
#include "quillery/find/FindHistory.h"

#include "platform/files/SafeFileWrite.h"
#include "platform/web/HtmlParser.h"

#include <QFile>
#include <QFileInfo>

#include <functional>

namespace {

// The text a stored entry shows, as the list page's HTML parser reads it.
QString DecodedEntry(const QString &stored)
{
    // Without "&" or "<" there is no markup or reference for the parser to change, so the entry is
    // returned as stored.
    if (!stored.contains(u'&') && !stored.contains(u'<'))
        return stored;
    QString text;
    // A std::function lets the lambda call itself. It gathers text nodes depth first in document
    // order, so any tags in an entry drop out and only their text remains.
    const std::function<void(const std::vector<NodePtr> &)> collect = [&](const std::vector<NodePtr> &nodes) {
        for (const NodePtr &node : nodes) {
            if (node->isText())
                text += node->data();
            else
                collect(node->children);
        }
    };
    collect(HtmlParser::parseFragment(stored, QStringLiteral("PRE")));
    return text;
}

QString StoredEntry(QString text)
{
    // Only "<" and ">" are escaped, and "&" is stored as typed. An entry typed as "&amp;"
    // therefore reads back through DecodedEntry as "&".
    text.replace(u'<', QLatin1String("&lt;"));
    text.replace(u'>', QLatin1String("&gt;"));
    return text;
}

} // namespace

QString HistoryExtension(HistoryKind kind)
{
    switch (kind) {
    case HistoryKind::Find: return QStringLiteral("hf");
    case HistoryKind::Replace: return QStringLiteral("hr");
    case HistoryKind::FindRegExp: return QStringLiteral("rghf");
    case HistoryKind::ReplaceRegExp: return QStringLiteral("rghr");
    }
    return {};
}

void AddToFindHistory(QStringList &entries, const QString &text)
{
    if (text.trimmed().isEmpty())
        return;
    // An equal entry is taken out before the prepend, so ["b", "a"] plus "a" gives ["a", "b"]
    // rather than a second copy.
    entries.removeOne(text);
    entries.prepend(text);
    while (entries.size() > MaxHistoryEntries)
        entries.removeLast();
}

QStringList ReadHistoryFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // Two bytes make one code unit in host byte order, and an odd last byte is dropped; the write
    // side asserts that this order is little-endian.
    const QString text(reinterpret_cast<const QChar *>(bytes.constData()), bytes.size() / 2);
    QStringList entries;
    for (const QString &piece : text.split(QChar(13), Qt::SkipEmptyParts))
        entries.append(DecodedEntry(piece));
    return entries;
}

bool WriteHistoryFile(const QStringList &entries, const QString &path)
{
    // An empty list succeeds when there is no file or when the old one could be removed.
    if (entries.isEmpty())
        return !QFile::exists(path) || QFile::remove(path);
    QString text;
    for (const QString &entry : entries.mid(0, MaxHistoryEntries))
        text += StoredEntry(entry) + QChar(13);
    // The raw QChar bytes written below are UTF-16LE only on a little-endian host, which this
    // assertion requires at compile time.
    static_assert(QSysInfo::ByteOrder == QSysInfo::LittleEndian);
    return WriteFileSafely(path, QByteArray(reinterpret_cast<const char *>(text.constData()), text.size() * 2));
}

QString HistorySaveAsPath(const QString &chosen, HistoryKind kind)
{
    const QFileInfo info(chosen);
    const QString name = info.fileName();
    const int dot = name.lastIndexOf(u'.');
    // "dot > 0" keeps a name that starts with its only dot whole: ".hf" becomes ".hf.hf", while
    // "mine.txt" for Find becomes "mine.hf".
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString folder = chosen.left(chosen.size() - name.size());
    return folder + base + u'.' + HistoryExtension(kind);
}
