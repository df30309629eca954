/*
 * Stores and reads the cleaner's rule tables in the byte format described in CleanUpFile.h.
 * CleanUpFileBytes lays out the fields and writes each UTF-16 unit low byte first, and
 * WriteCleanUpFile passes those bytes to WriteFileSafely. ReadCleanUpFile pairs the bytes back
 * into characters, splits on CR, checks the signature and only then rebuilds the table.
 */
#include "verexa/core/CleanUpFile.h"

#include "platform/codepage/CodePage.h"
#include "platform/files/SafeFileWrite.h"

#include <QFile>
#include <QStringList>

#include <cmath>

namespace verexa {

namespace {

// Every field is followed by one of these, the last field included, so a split also yields one
// empty text after the last field.
constexpr char16_t FieldEnd = u'\r';

QString flagText(bool set)
{
    return set ? QStringLiteral("1") : QStringLiteral("0");
}

// The leading decimal number of a field, rounded; 0 when there is none.
int leadingCount(const QString &field)
{
    // Only digits and dots count, so a sign or a leading blank ends the number at once and gives
    // 0: "-3" and " 3" load no rows, while "3.6abc" reads as 3.6 and gives 4.
    qsizetype end = 0;
    while (end < field.size() && (field.at(end).isDigit() || field.at(end) == u'.'))
        ++end;
    bool ok = false;
    const double value = field.left(end).toDouble(&ok);
    if (!ok || value > MaxCleanUpRows)
        return 0;
    return int(std::nearbyint(value));
}

} // namespace

QString CleanUpFileSignature()
{
    return QStringLiteral("VerexaCleanUpFile") + ByteTextChar(233) + ByteTextChar(254);
}

QByteArray CleanUpFileBytes(const CleanUpTable &table)
{
    QStringList fields{CleanUpFileSignature(), table.scope, QString::number(table.rows.size())};
    for (const CleanerRow &row : table.rows)
        fields << row.find << row.replacement << flagText(row.matchCase) << flagText(row.regExp)
               << flagText(row.enabled);
    QString text;
    for (const QString &field : fields)
        text += field + QChar(FieldEnd);
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (QChar c : std::as_const(text))
        bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return bytes;
}

bool WriteCleanUpFile(const QString &path, const CleanUpTable &table)
{
    return !path.isEmpty() && WriteFileSafely(path, CleanUpFileBytes(table));
}

CleanUpFileRead ReadCleanUpFile(const QString &path, CleanUpTable &table)
{
    QFile file(path);
    if (path.isEmpty() || !file.exists() || !file.open(QIODevice::ReadOnly))
        return CleanUpFileRead::Missing;
    const QByteArray bytes = file.readAll();
    // An odd trailing byte is left out; each character is rebuilt from a low byte and then a high
    // byte, the order CleanUpFileBytes writes them in.
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(char16_t(uchar(bytes.at(2 * i)) | uchar(bytes.at(2 * i + 1)) << 8));
    const QStringList fields = text.split(QChar(FieldEnd));
    if (fields.constFirst() != CleanUpFileSignature())
        return CleanUpFileRead::BadSignature;
    const auto field = [&fields](qsizetype i) { return i < fields.size() ? fields.at(i) : QString(); };
    // The table is assigned only after the signature has matched, so a refused file keeps the
    // caller's table.
    table = CleanUpTable{field(1), {}};
    const int count = leadingCount(field(2));
    for (int i = 0; i < count; ++i) {
        // Signature, scope and count come first, so row 0 starts at field 3 and row 1 at field 8.
        const qsizetype at = 3 + 5 * qsizetype(i);
        table.rows.append({field(at), field(at + 1), field(at + 2) == u"1", field(at + 3) == u"1",
                           field(at + 4) == u"1"});
    }
    return CleanUpFileRead::Read;
}

} // namespace verexa
