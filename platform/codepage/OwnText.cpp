/*
 * Stores text either as bytes of the system code page or, when it does not fit there, as UTF-8
 * behind a byte-order mark; when reading, that mark decides which form it is. The encoders pick
 * the form, DecodeOwnText reverses it, and the file functions wrap both. Appending keeps the
 * file's form unless new text does not fit the byte form; then the whole file is rewritten as
 * UTF-8.
 */
#include "platform/codepage/OwnText.h"

#include "platform/codepage/CodePage.h"
#include "platform/files/SafeFileWrite.h"

#include <QFile>
#include <QStringDecoder>

namespace {

const QByteArray Utf8Mark("\xEF\xBB\xBF", 3);

bool isUtf8Continuation(char byte)
{
    return (uchar(byte) & 0xC0) == 0x80;
}

} // namespace

QByteArray EncodeOwnText(const QString &text)
{
    bool whole = true;
    QByteArray bytes = ByteTextToBytes(text, &whole);
    // Bytes that happen to begin with the mark would read back as UTF-8, so such text is written
    // as UTF-8 too.
    if (whole && !bytes.startsWith(Utf8Mark))
        return bytes;
    return Utf8Mark + text.toUtf8();
}

QByteArray EncodeOwnText(const QString &text, qsizetype longest)
{
    QByteArray bytes = EncodeOwnText(text);
    if (bytes.size() <= longest)
        return bytes;
    // In the byte form each character is one byte, so any cut is valid.
    if (!bytes.startsWith(Utf8Mark))
        return bytes.left(longest);
    qsizetype end = longest;
    // bytes[end] is the first byte dropped; if it continues a sequence, back up to that sequence's
    // lead byte. With the mark plus "Ж" (D0 96) and longest 4, end goes from 4 to 3.
    while (end > Utf8Mark.size() && isUtf8Continuation(bytes[end]))
        --end;
    // If only the mark would remain, return nothing at all.
    return end > Utf8Mark.size() ? bytes.left(end) : QByteArray();
}

QString DecodeOwnText(const QByteArray &bytes, bool *damaged)
{
    if (damaged)
        *damaged = false;
    if (!bytes.startsWith(Utf8Mark))
        return BytesToByteText(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(bytes).sliced(Utf8Mark.size()));
    if (damaged)
        *damaged = utf8.hasError();
    return text;
}

bool ReadOwnTextFile(const QString &path, QString &text, bool *damaged)
{
    text.clear();
    if (damaged)
        *damaged = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    text = DecodeOwnText(bytes, damaged);
    return true;
}

bool WriteOwnTextFile(const QString &path, const QString &text)
{
    return WriteFileSafely(path, EncodeOwnText(text));
}

bool AppendOwnTextFile(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append))
        return false;
    QByteArray bytes;
    if (file.size() == 0) {
        bytes = EncodeOwnText(text);
    } else {
        file.seek(0);
        // The mark at the file's start decides how the new text is encoded.
        const bool utf8 = file.read(Utf8Mark.size()) == Utf8Mark;
        bool whole = true;
        bytes = utf8 ? text.toUtf8() : ByteTextToBytes(text, &whole);
        // The new text does not fit the byte form, so the old content and the new text are
        // rewritten together as UTF-8.
        if (!whole) {
            file.seek(0);
            const QString before = DecodeOwnText(file.readAll());
            file.close();
            return WriteFileSafely(path, Utf8Mark + (before + text).toUtf8());
        }
    }
    // Reading moved the position, so return to the end before writing.
    file.seek(file.size());
    return file.write(bytes) == bytes.size() && file.flush();
}
