// The little-endian numbers the LIT and Rocket eBook containers of the tests are made of.
#pragma once

#include <QByteArray>
#include <QtEndian>

// Writes `value` little-endian at `at`.
inline void PutU32(QByteArray &bytes, qint64 at, quint32 value)
{
    qToLittleEndian<quint32>(value, bytes.data() + at);
}

// The four bytes of `value`, little-endian.
inline QByteArray U32(quint32 value)
{
    QByteArray bytes(4, '\0');
    PutU32(bytes, 0, value);
    return bytes;
}
