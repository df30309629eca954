/*
 * Puts one typed value on the system clipboard under "application/x-<name>!" and reads it back.
 * Each value is packed as a block: a 2-byte little-endian type code, a 4-byte little-endian length
 * equal to the data size plus one, the data bytes, then a 0 byte. Encoding picks the code from the
 * QVariant's type. Decoding trusts the code only after the length fits the block and matches the
 * fixed size that code needs. Writing either replaces the clipboard with the value as text or
 * keeps every format already there and adds the block.
 */
#include "platform/clipboard/LwClipboard.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QMimeData>
#include <QtEndian>

#include <cstring>

namespace {

// Codes written in block headers; Array can be decoded but dataOf never produces it.
enum TypeCode : quint16 {
    Short = 2,
    Int = 3,
    Float = 4,
    Double = 5,
    Currency = 6,
    Date = 7,
    Text = 8,
    Flag = 11,
    Byte = 17,
    Array = 8192,
    ByteArray = 8209,
};

// The 2-byte code plus the 4-byte length.
constexpr int HeaderSize = 6;
// Dates are stored as fractional days counted from this UTC instant.
const QDateTime OleDateZero(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);

// Copies the value's bytes in little-endian order, whatever the host's byte order.
template<typename T> QByteArray littleEndianBytes(T value)
{
    const T le = qToLittleEndian(value);
    return QByteArray(reinterpret_cast<const char *>(&le), sizeof le);
}

// memcpy, because data need not be aligned for T.
template<typename T> T fromLittleEndianBytes(const char *data)
{
    T value;
    std::memcpy(&value, data, sizeof value);
    return qFromLittleEndian(value);
}

// The double's bit pattern goes through a 64-bit integer, so the same byte swap applies as for
// integers.
QByteArray doubleBytes(double d)
{
    quint64 bits;
    std::memcpy(&bits, &d, sizeof bits);
    return littleEndianBytes(bits);
}

double doubleFrom(const char *data)
{
    const quint64 bits = fromLittleEndianBytes<quint64>(data);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// Type code and data bytes of a value; false for a type the format does not hold.
bool dataOf(const QVariant &value, quint16 &code, QByteArray &data)
{
    switch (value.typeId()) {
    case QMetaType::Short:
        code = Short;
        data = littleEndianBytes(qint16(value.value<short>()));
        return true;
    case QMetaType::Int:
        code = Int;
        data = littleEndianBytes(qint32(value.toInt()));
        return true;
    case QMetaType::Float: {
        code = Float;
        const float f = value.toFloat();
        quint32 bits;
        std::memcpy(&bits, &f, sizeof bits);
        data = littleEndianBytes(bits);
        return true;
    }
    case QMetaType::Double:
        code = Double;
        data = doubleBytes(value.toDouble());
        return true;
    // A long long goes under Currency as a raw 64-bit integer; decoding returns it unchanged, with
    // no scaling.
    case QMetaType::LongLong:
        code = Currency;
        data = littleEndianBytes(qint64(value.toLongLong()));
        return true;
    case QMetaType::QDateTime:
        code = Date;
        // Example: 1900-01-01 12:00 UTC lies 2.5 days after OleDateZero, so 2.5 is stored; a local
        // time is converted to UTC first.
        data = doubleBytes(OleDateZero.msecsTo(value.toDateTime().toUTC()) / 86400000.0);
        return true;
    case QMetaType::QString: {
        code = Text;
        const QString text = value.toString();
        // UTF-16 code units, 2 bytes each, with no terminator of its own; the block's final 0
        // follows.
        data.resize(text.size() * 2);
        qToLittleEndian<quint16>(text.utf16(), text.size(), data.data());
        return true;
    }
    case QMetaType::Bool:
        code = Flag;
        // true is stored as -1, all bits set, and false as 0.
        data = littleEndianBytes(qint16(value.toBool() ? -1 : 0));
        return true;
    case QMetaType::UChar:
        code = Byte;
        data = QByteArray(1, char(value.value<uchar>()));
        return true;
    case QMetaType::QByteArray:
        code = ByteArray;
        data = value.toByteArray();
        return true;
    default:
        return false;
    }
}

// Data bytes each fixed-size type needs; -1 for the variable-length ones.
int fixedSizeOf(quint16 code)
{
    switch (code) {
    case Short:
    case Flag:
        return 2;
    case Int:
    case Float:
        return 4;
    case Double:
    case Currency:
    case Date:
        return 8;
    case Byte:
        return 1;
    case Text:
    case Array:
    case ByteArray:
        return -1;
    default:
        return -2;
    }
}

// Null without a QGuiApplication, for example under a plain QCoreApplication, which makes setting
// and getting fail quietly.
QClipboard *systemClipboard()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

} // namespace

QString LwClipboardMimeType(const QString &formatName)
{
    return "application/x-" + formatName + "!";
}

// Example: int 5 gives code 3, length 5, four data bytes and the 0, 11 bytes in all. An
// unsupported type gives an empty array.
QByteArray EncodeLwClipboardBlock(const QVariant &value)
{
    quint16 code = 0;
    QByteArray data;
    if (!dataOf(value, code, data))
        return QByteArray();
    QByteArray block = littleEndianBytes(code);
    block += littleEndianBytes(qint32(data.size() + 1));
    block += data;
    block += '\0';
    return block;
}

QVariant DecodeLwClipboardBlock(const QByteArray &block)
{
    if (block.size() < HeaderSize)
        return QVariant();
    const quint16 code = fromLittleEndianBytes<quint16>(block.constData());
    const qint32 length = fromLittleEndianBytes<qint32>(block.constData() + 2);
    // The stored length must fit inside the block that really arrived.
    if (length < 1 || length > block.size() - HeaderSize)
        return QVariant();
    // Example: an 11-byte block with length 5 passes the check (5 ≤ 11 − 6), and its dataSize is
    // 4, as Int needs.
    const int dataSize = length - 1;
    const int fixed = fixedSizeOf(code);
    if (fixed == -2 || (fixed >= 0 && dataSize != fixed))
        return QVariant();
    const char *data = block.constData() + HeaderSize;
    switch (code) {
    case Short:
        return QVariant::fromValue(short(fromLittleEndianBytes<qint16>(data)));
    case Int:
        return QVariant(int(fromLittleEndianBytes<qint32>(data)));
    case Float: {
        const quint32 bits = fromLittleEndianBytes<quint32>(data);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return QVariant(f);
    }
    case Double:
        return QVariant(doubleFrom(data));
    case Currency:
        return QVariant(qlonglong(fromLittleEndianBytes<qint64>(data)));
    case Date:
        // Truncated toward zero to whole milliseconds.
        return QVariant(OleDateZero.addMSecs(qint64(doubleFrom(data) * 86400000.0)));
    case Text: {
        // An odd last byte is no part of the text.
        QString text(dataSize / 2, Qt::Uninitialized);
        qFromLittleEndian<quint16>(data, dataSize / 2, text.data());
        return QVariant(text);
    }
    case Flag:
        // Any nonzero value reads as true, not only -1.
        return QVariant(fromLittleEndianBytes<qint16>(data) != 0);
    case Byte:
        return QVariant::fromValue(uchar(data[0]));
    default: // the arrays: their data bytes and a final 0
        // The final 0 is added back, so an array round-trips as its bytes plus one 0 byte.
        return QVariant(QByteArray(data, dataSize) + '\0');
    }
}

// Returns false, before touching the clipboard, for an unsupported value or when there is no GUI
// clipboard.
bool SetLwClipboardData(const QString &formatName, const QVariant &value, bool alsoAsText, bool throughBrowser)
{
    const QByteArray block = EncodeLwClipboardBlock(value);
    QClipboard *clipboard = systemClipboard();
    if (block.isEmpty() || !clipboard)
        return false;
    // The hook, when set, runs before the clipboard is read, so the else branch carries over
    // whatever the clipboard holds after it.
    if (alsoAsText && throughBrowser && LwClipboardBrowserCopy)
        LwClipboardBrowserCopy();

    // setMimeData passes ownership of mime to the clipboard.
    auto *mime = new QMimeData;
    if (alsoAsText && !throughBrowser) {
        // The value as plain text takes the whole clipboard: nothing of an earlier copy (its HTML above all)
        // is left for another program to paste instead.
        mime->setText(value.toString());
    } else if (const QMimeData *current = clipboard->mimeData()) {
        // The own format goes beside what the clipboard holds already.
        for (const QString &format : current->formats())
            mime->setData(format, current->data(format));
    }
    // Set last, so it replaces any stale copy of the same format carried over.
    mime->setData(LwClipboardMimeType(formatName), block);
    clipboard->setMimeData(mime);
    return true;
}

QVariant GetClipboardDataOwner(const QString &formatName, bool &found)
{
    found = false;
    QClipboard *clipboard = systemClipboard();
    const QMimeData *mime = clipboard ? clipboard->mimeData() : nullptr;
    const QString type = LwClipboardMimeType(formatName);
    if (!mime || !mime->hasFormat(type))
        return QVariant();
    const QVariant value = DecodeLwClipboardBlock(mime->data(type));
    // found stays false for a block that is present but malformed, so an invalid result cannot be
    // mistaken for a stored value.
    found = value.isValid();
    return value;
}
