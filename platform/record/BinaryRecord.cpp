/*
 * Writes and reads the settings record layout described in the header. RecordWriter appends each
 * field to a growing byte array in little-endian order. RecordReader walks its bytes with a
 * position that only Take moves. Take also keeps the sticky ok flag: after the first failure,
 * every read returns zero or empty. The array helpers write and accept only one-dimensional arrays
 * that start at 0. An empty array is a single dimension count of 0.
 */
#include "platform/record/BinaryRecord.h"

#include "platform/codepage/OwnText.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace {

// Type codes of the two kinds of variant element that DateVariantArray writes and accepts.
constexpr qint16 VariantEmpty = 0;
constexpr qint16 VariantDate = 7;

template<typename T> void Append(QByteArray &bytes, T value)
{
    // Converting first means the bytes come out lowest first on any host; for example, 0x01020304
    // is appended as 04 03 02 01.
    const T le = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char *>(&le), sizeof le);
}

template<typename Float, typename Bits> Bits BitsOf(Float value)
{
    // Floats go through an unsigned integer of the same size, so byte-order conversion handles
    // them like any other number and every bit, NaN payloads included, comes back the same.
    static_assert(sizeof(Float) == sizeof(Bits));
    Bits bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

template<typename Float, typename Bits> Float FloatOf(Bits bits)
{
    Float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

void RecordWriter::Int16(qint16 value)
{
    Append(bytes, value);
}

void RecordWriter::Int32(qint32 value)
{
    Append(bytes, value);
}

void RecordWriter::Raw32(quint32 value)
{
    Append(bytes, value);
}

void RecordWriter::Float32(float value)
{
    Append(bytes, BitsOf<float, quint32>(value));
}

void RecordWriter::Float64(double value)
{
    Append(bytes, BitsOf<double, quint64>(value));
}

void RecordWriter::Text(const QString &text)
{
    // EncodeOwnText is given the limit, so the stored count never exceeds it. A 40000-character
    // ASCII text with a limit of 32767 is stored as 32767 bytes behind the count 0x7FFF.
    const QByteArray encoded = EncodeOwnText(text, longestText);
    Append(bytes, static_cast<quint16>(encoded.size()));
    bytes.append(encoded);
}

void RecordWriter::ArrayHeader(qsizetype count, qint32 lowerBound)
{
    // The dimension count 1 comes first, then the element count and the lower bound, 10 bytes in
    // all.
    Int16(1);
    Int32(static_cast<qint32>(count));
    Int32(lowerBound);
}

void RecordWriter::ArrayFromZeroHeader(qsizetype count)
{
    // An empty array takes only two bytes, and on reading it gives a count of 0.
    if (count == 0)
        Int16(0);
    else
        ArrayHeader(count, 0);
}

void RecordWriter::TextArray(const QVector<QString> &elements)
{
    ArrayFromZeroHeader(elements.size());
    for (const QString &element : elements)
        Text(element);
}

void RecordWriter::Int32Array(const QVector<qint64> &elements)
{
    ArrayFromZeroHeader(elements.size());
    for (qint64 element : elements)
        Int32(static_cast<qint32>(
            std::clamp<qint64>(element, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max())));
}

void RecordWriter::DateVariantArray(const QVector<std::optional<double>> &elements)
{
    ArrayFromZeroHeader(elements.size());
    for (const std::optional<double> &element : elements) {
        if (!element) {
            // An empty element is just its 2-byte type code; a date is the code 7 plus 8 bytes, 10
            // in all.
            Int16(VariantEmpty);
            continue;
        }
        Int16(VariantDate);
        Float64(*element);
    }
}

bool RecordReader::Take(qsizetype size, const char *&data)
{
    // The size is compared with what remains, not added to position, so a huge size cannot
    // overflow. Once ok is false, every later Take fails, even one that would fit.
    if (!ok || size < 0 || bytes.size() - position < size) {
        ok = false;
        return false;
    }
    data = bytes.constData() + position;
    position += size;
    return true;
}

qint16 RecordReader::Int16()
{
    const char *data;
    return Take(2, data) ? qFromLittleEndian<qint16>(data) : 0;
}

qint32 RecordReader::Int32()
{
    const char *data;
    return Take(4, data) ? qFromLittleEndian<qint32>(data) : 0;
}

quint32 RecordReader::Raw32()
{
    const char *data;
    return Take(4, data) ? qFromLittleEndian<quint32>(data) : 0;
}

float RecordReader::Float32()
{
    // Going through Raw32 gives Float32 the same end-of-data handling, and it yields 0.0 on
    // failure.
    return FloatOf<float>(Raw32());
}

double RecordReader::Float64()
{
    const char *data;
    return Take(8, data) ? FloatOf<double>(qFromLittleEndian<quint64>(data)) : 0;
}

QString RecordReader::Text()
{
    const char *data;
    const quint16 length = Take(2, data) ? qFromLittleEndian<quint16>(data) : 0;
    // A count above the reader's limit is refused even when the bytes are there. Because ok is now
    // false, the Take below fails and an empty text is returned.
    if (length > longestText)
        ok = false;
    if (!Take(length, data))
        return QString();
    return DecodeOwnText(QByteArray(data, length));
}

RecordArrayHeader RecordReader::ArrayHeader()
{
    RecordArrayHeader header;
    header.dimensions = Int16();
    // An array never dimensioned has no count or lower bound in the data, so both stay 0 and
    // nothing more is read.
    if (ok && header.dimensions != 0) {
        header.count = Int32();
        header.lowerBound = Int32();
    }
    return header;
}

qsizetype RecordReader::ArrayFromZeroCount()
{
    const RecordArrayHeader header = ArrayHeader();
    if (!ok || header.dimensions == 0)
        return 0;
    // Only one-dimensional arrays from 0 are written; each element takes at least two bytes.
    if (header.dimensions != 1 || header.lowerBound != 0 || header.count < 0 || header.count > Remaining() / 2) {
        ok = false;
        return 0;
    }
    return header.count;
}

QVector<QString> RecordReader::TextArray()
{
    // The vector is sized before the elements are read. Any failure part way returns an empty
    // vector rather than a partial one.
    QVector<QString> elements(ArrayFromZeroCount());
    for (QString &element : elements)
        element = Text();
    return ok ? elements : QVector<QString>();
}

QVector<qint64> RecordReader::Int32Array()
{
    QVector<qint64> elements(ArrayFromZeroCount());
    for (qint64 &element : elements)
        element = Int32();
    return ok ? elements : QVector<qint64>();
}

QVector<std::optional<double>> RecordReader::DateVariantArray()
{
    QVector<std::optional<double>> elements(ArrayFromZeroCount());
    for (std::optional<double> &element : elements) {
        const qint16 type = Int16();
        // An empty element leaves the slot unset and reads no value bytes.
        if (type == VariantEmpty)
            continue;
        if (type != VariantDate) {
            ok = false;
            break;
        }
        const double value = Float64();
        if (!ok)
            break;
        element = value;
    }
    return ok ? elements : QVector<std::optional<double>>();
}
