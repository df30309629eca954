#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>
#include <limits>
#include <optional>

// The binary records the programs keep their settings in: fields in order without padding, numbers
// little-endian (16- and 32-bit integers, 32- and 64-bit floating point), a text as a 16-bit byte count
// and that many bytes of own text (the system code page, or UTF-8 behind its byte-order mark: see
// platform/codepage/OwnText.h), a dynamic array as a 16-bit dimension count (0 for an array never
// dimensioned, else 1), a 32-bit element count and a 32-bit lower bound, then the elements. A variant
// is a 16-bit type code and its value: 0 empty, 7 a date as an 8-byte double.
//
// A program whose texts count their bytes in a signed number says so with the longest text it writes
// and reads; a longer text is cut when written and refused when read.
constexpr qsizetype LongestRecordText = std::numeric_limits<quint16>::max();

class RecordWriter
{
public:
    explicit RecordWriter(qsizetype longestText = LongestRecordText)
        : longestText(longestText)
    {
    }
    void Int16(qint16 value);
    void Int32(qint32 value);
    void Raw32(quint32 value); // four bytes kept as they are
    void Float32(float value);
    void Float64(double value);
    void Text(const QString &text);
    // A dimensioned array of `count` elements from `lowerBound`; the caller writes the elements.
    void ArrayHeader(qsizetype count, qint32 lowerBound);
    // Arrays from 0, an empty one written as never dimensioned.
    void TextArray(const QVector<QString> &elements);
    void Int32Array(const QVector<qint64> &elements); // values beyond 32 bits are held at the limit
    void DateVariantArray(const QVector<std::optional<double>> &elements);
    const QByteArray &Bytes() const { return bytes; }

private:
    void ArrayFromZeroHeader(qsizetype count);
    QByteArray bytes;
    qsizetype longestText;
};

struct RecordArrayHeader
{
    qint16 dimensions = 0;
    qint32 count = 0; // 0 and lowerBound 0 for an array never dimensioned
    qint32 lowerBound = 0;
};

// Reads the same layout; any read past the end, or a value the layout cannot hold, makes Ok() false and every
// later read return an empty value.
class RecordReader
{
public:
    explicit RecordReader(QByteArray bytes, qsizetype longestText = LongestRecordText)
        : bytes(std::move(bytes))
        , longestText(longestText)
    {
    }
    qint16 Int16();
    qint32 Int32();
    quint32 Raw32();
    float Float32();
    double Float64();
    QString Text();
    // The header as it stands; the caller judges it and reads the elements.
    RecordArrayHeader ArrayHeader();
    // Arrays from 0 as RecordWriter writes them; anything else makes Ok() false.
    QVector<QString> TextArray();
    QVector<qint64> Int32Array();
    QVector<std::optional<double>> DateVariantArray();
    bool Ok() const { return ok; }
    bool AtEnd() const { return position == bytes.size(); }
    qsizetype Remaining() const { return bytes.size() - position; }

private:
    bool Take(qsizetype size, const char *&data);
    qsizetype ArrayFromZeroCount();
    QByteArray bytes;
    qsizetype position = 0;
    qsizetype longestText;
    bool ok = true;
};
