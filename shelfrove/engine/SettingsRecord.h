#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>
#include <optional>

// The binary layout of Shelfrove's settings record files: fields in order without padding, numbers
// little-endian, a text as a 16-bit length and that many system code-page bytes, a dynamic array as a 16-bit
// dimension count (0 for an undimensioned array, else 1), a 32-bit element count and a 32-bit lower bound (0),
// then the elements. A variant is a 16-bit type code and its value: 0 empty, 7 a date as an 8-byte double.

class RecordWriter
{
public:
    void Int16(qint16 value);
    void Int32(qint32 value);
    void Text(const QString &text);
    void TextArray(const QVector<QString> &elements);
    void Int32Array(const QVector<qint64> &elements); // values beyond 32 bits are held at the limit
    void DateVariantArray(const QVector<std::optional<double>> &elements);
    const QByteArray &Bytes() const { return bytes; }

private:
    void ArrayHeader(qsizetype count);
    QByteArray bytes;
};

// Reads the same layout; any read past the end, or a value the layout cannot hold, makes Ok() false and every
// later read return an empty value.
class RecordReader
{
public:
    explicit RecordReader(QByteArray bytes)
        : bytes(std::move(bytes))
    {
    }
    qint16 Int16();
    qint32 Int32();
    QString Text();
    QVector<QString> TextArray();
    QVector<qint64> Int32Array();
    QVector<std::optional<double>> DateVariantArray();
    bool Ok() const { return ok; }
    bool AtEnd() const { return position == bytes.size(); }

private:
    bool Take(qsizetype size, const char *&data);
    qsizetype ArrayCount();
    QByteArray bytes;
    qsizetype position = 0;
    bool ok = true;
};
