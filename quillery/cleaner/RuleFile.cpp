/*
 * Turns a RuleTable into the little-endian rule-file bytes and back, imports the older line-based
 * text table, reads only the header of the current rule file, and derives the ".bcf" name for a
 * save. Reading goes through ByteReader: each of its steps checks the bytes left and returns false
 * rather than read past the end. Writing appends the same fields in the same order through
 * appendLE and appendText, so RuleFileBytes and ReadRuleFile must change together.
 */
#include "quillery/cleaner/RuleFile.h"

#include "platform/codepage/CodePage.h"
#include "platform/files/SafeFileWrite.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/find/VbNumber.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QtEndian>

namespace {

// Reads fields in order from a byte array it only refers to, so the array must outlive the reader;
// m_at is the offset of the next unread byte.
class ByteReader
{
public:
    explicit ByteReader(const QByteArray &bytes)
        : m_bytes(bytes)
    {
    }
    qsizetype left() const { return m_bytes.size() - m_at; }
    bool read32(qint32 &value) { return readLE(value); }
    bool read16(qint16 &value) { return readLE(value); }
    // A length field and the text it announces; false when the bytes left cannot hold it.
    bool readText(QString &text)
    {
        qint32 length = 0;
        if (!read32(length))
            return false;
        text.clear();
        // Any negative length gives an empty text, not only -1.
        if (length < 0)
            return true;
        // A writer gives whole UTF-16 units: an odd byte count is damage.
        const qint64 bytes = qint64(length) + 1;
        if (bytes > left() || bytes % 2 != 0)
            return false;
        text = QString::fromUtf16(reinterpret_cast<const char16_t *>(m_bytes.constData() + m_at), bytes / 2);
        m_at += bytes;
        return true;
    }
    // Everything after the last field read, copied out; in a rule file this is the comment page.
    QByteArray rest() const { return m_bytes.mid(m_at); }

private:
    // A value of T taken from the next sizeof(T) bytes; the offset moves only on success.
    template<typename T>
    bool readLE(T &value)
    {
        if (left() < qsizetype(sizeof(T)))
            return false;
        value = qFromLittleEndian<T>(m_bytes.constData() + m_at);
        m_at += sizeof(T);
        return true;
    }
    const QByteArray &m_bytes;
    qsizetype m_at = 0;
};

template<typename T>
void appendLE(QByteArray &bytes, T value)
{
    char buffer[sizeof(T)];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, sizeof(T));
}

// Writes the length as twice the UTF-16 unit count minus one, as readText expects, then each unit;
// an empty text is the single length -1.
void appendText(QByteArray &bytes, const QString &text)
{
    if (text.isEmpty()) {
        appendLE<qint32>(bytes, -1);
        return;
    }
    appendLE<qint32>(bytes, qint32(text.size() * 2 - 1));
    for (const QChar c : text)
        appendLE<quint16>(bytes, c.unicode());
}

// The smallest row: two lengths and three flags.
constexpr qsizetype MinimalRowBytes = 4 + 4 + 3 * 2;

} // namespace

RuleFileRead ReadRuleFile(const QString &path, RuleTable &table)
{
    // The table starts empty and is reset again on damage, so only a Read result keeps a scope or
    // rows.
    table = RuleTable();
    QByteArray bytes;
    if (path.isEmpty() || !FileExists(path))
        return RuleFileRead::Missing;
    // A failed read counts as damage only for a file that has bytes; an empty file goes on with no
    // bytes and fails at the header read below.
    if (!ReadFileBytes(path, bytes) && QFileInfo(path).size() > 0)
        return RuleFileRead::Damaged;
    ByteReader reader(bytes);
    qint32 count = 0;
    qint16 scope = 0;
    if (!reader.read32(count) || !reader.read16(scope))
        return RuleFileRead::Damaged;
    table.scope = scope;
    // A zero or negative count ends the read here: the constant and any later bytes are not looked
    // at, and the comment stays empty.
    if (count < 1)
        return RuleFileRead::Read;
    qint16 constant = 0;
    // The constant's value is not checked. Each row needs at least 14 bytes, so a count the rest
    // cannot hold is refused before reserve: a count of 0x7FFFFFFF would ask for over 30 billion
    // bytes, a product held in 64 bits.
    if (!reader.read16(constant) || qint64(count) * MinimalRowBytes > reader.left()) {
        table = RuleTable();
        return RuleFileRead::Damaged;
    }
    table.rows.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        CleanerRow row;
        qint16 matchCase = 0, regExp = 0, enabled = 0;
        if (!reader.readText(row.find) || !reader.readText(row.replacement) || !reader.read16(matchCase)
            || !reader.read16(regExp) || !reader.read16(enabled)) {
            table = RuleTable();
            return RuleFileRead::Damaged;
        }
        // Only the value 1 sets a flag; 0, 2 or -1 all read as cleared, so such a file does not
        // write back byte for byte.
        row.matchCase = matchCase == 1;
        row.regExp = regExp == 1;
        row.enabled = enabled == 1;
        table.rows.append(row);
    }
    table.comment = reader.rest();
    return RuleFileRead::Read;
}

QByteArray RuleFileBytes(const RuleTable &table)
{
    QByteArray bytes;
    appendLE<qint32>(bytes, qint32(table.rows.size()));
    appendLE<qint16>(bytes, table.scope);
    // The constant that ReadRuleFile reads and ignores.
    appendLE<qint16>(bytes, 1);
    for (const CleanerRow &row : table.rows) {
        appendText(bytes, row.find);
        appendText(bytes, row.replacement);
        appendLE<qint16>(bytes, row.matchCase ? 1 : 0);
        appendLE<qint16>(bytes, row.regExp ? 1 : 0);
        appendLE<qint16>(bytes, row.enabled ? 1 : 0);
    }
    // The comment page is appended raw, as the rest of the file.
    bytes += table.comment;
    return bytes;
}

bool WriteRuleFile(const QString &path, const RuleTable &table)
{
    // An empty path fails without writing.
    return !path.isEmpty() && WriteFileSafely(path, RuleFileBytes(table));
}

bool ReadCleanerFileHeader(qint32 *rowCount, qint16 *scope)
{
    // Reads the global CleanerRuleFile, not a path argument.
    QFile file(CleanerRuleFile);
    if (CleanerRuleFile.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(6);
    // Four bytes give the count. The scope is filled only when all six bytes were read and the
    // count is positive, so a file of four or five bytes returns true with `scope` unchanged.
    if (head.size() < 4)
        return false;
    const qint32 count = qFromLittleEndian<qint32>(head.constData());
    if (rowCount)
        *rowCount = count;
    if (count > 0 && head.size() == 6 && scope)
        *scope = qFromLittleEndian<qint16>(head.constData() + 4);
    return true;
}

bool ReadOldCleanUpTable(const QString &path, RuleTable &table)
{
    table = RuleTable();
    if (!FileExists(path))
        return false;
    QString text = ReadWholeFile(path);
    // Lines are split on LF after folding CRLF, so a trailing line break yields one more, empty,
    // line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = text.split(u'\n');
    const QString scopeLine = lines.value(0);
    if (scopeLine.size() != 1 || scopeLine.at(0) < u'0' || scopeLine.at(0) > u'4')
        return false;
    int lastRow = 0;
    // The second line holds the row count; one is taken off and the result rounded to an int, so a
    // count of 0, or one that cannot be rounded, fails.
    if (!RoundToInt32(LeadingNumber(lines.value(1)) - 1, lastRow) || lastRow < 0)
        return false;
    int rows = lastRow + 1;
    table.scope = qint16(scopeLine.at(0).unicode() - u'0');
    // More rows than lines cannot come from a real table; the count is cut to what the file holds.
    rows = int(qMin<qsizetype>(rows, qMax<qsizetype>(1, (lines.size() - 2 + 4) / 5)));
    for (int i = 0; i < rows; ++i) {
        const qsizetype at = 2 + qsizetype(i) * 5;
        CleanerRow row;
        // value() gives an empty string past the end, so rows that a short file lacks get empty
        // texts and cleared flags.
        row.find = lines.value(at);
        row.replacement = lines.value(at + 1);
        // Only "True" exactly sets a flag; "true" does not.
        row.matchCase = lines.value(at + 2) == u"True";
        row.regExp = lines.value(at + 3) == u"True";
        row.enabled = lines.value(at + 4) == u"True";
        table.rows.append(row);
    }
    return true;
}

QString RuleFilePathForSaveAs(const QString &chosen)
{
    // Only '/' separates folders. An extension counts only when its dot comes after the last slash
    // and is not the name's first character: "/b/rules.txt" becomes "/b/rules.bcf", while
    // "/b/.hidden" becomes "/b/.hidden.bcf".
    const qsizetype slash = chosen.lastIndexOf(u'/');
    const qsizetype dot = chosen.lastIndexOf(u'.');
    const QString stem = dot > slash + 1 ? chosen.left(dot) : chosen;
    return stem + QStringLiteral(".bcf");
}
