// Shared pieces of the book-file tests: the bodies and pictures that the
// fixture script lwformat.py also generates, and file helpers.
#pragma once

#include "quillery/book/LwBookFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

inline QString LwFixture(const QString &name)
{
    return QStringLiteral(LW_TEST_DATA "/lwfile/") + name;
}

inline QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// Numbered paragraphs cut to n bytes (test_body in lwformat.py).
inline QByteArray LwTestBody(int n)
{
    QByteArray out;
    for (int i = 0; out.size() < n; ++i)
        out += "<DIV>" + QByteArray::number(i) + "</DIV>\r\n";
    return out.left(n);
}

// 700 bytes of every value (test_picture in lwformat.py).
inline QByteArray TestPicture(int seed)
{
    QByteArray out(700, Qt::Uninitialized);
    for (int i = 0; i < out.size(); ++i)
        out[i] = char((i * 31 + seed) % 256);
    return out;
}

// The fields FULL of lwformat.py.
inline LwHeaderFields FullFields()
{
    return {QStringLiteral("  Иван Петров\r\nAnna Lee "),
            QStringLiteral(" The <Best> Book "),
            QStringLiteral("sf_history"),
            QStringLiteral("Russian"),
            QStringLiteral(" 7 "),
            QStringLiteral(" Аннотация: \x03 a <b>bold</b> word "),
            QStringLiteral("Series - 5")};
}
