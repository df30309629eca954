#include "CodePage.h"

#include <QFile>
#include <QSaveFile>

// Skeleton: Latin-1 stand-in until the iconv tables land.

bool IsSupportedCodePage(int codePage)
{
    switch (codePage) {
    case CodePageWindows1250:
    case CodePageWindows1251:
    case CodePageWindows1252:
    case CodePageKoi8R:
    case CodePageIso8859_5:
    case CodePageCp866:
    case CodePageMacCyrillic:
    case CodePageUtf8:
    case CodePageUtf16LE:
    case CodePageUtf16BE:
        return true;
    }
    return false;
}

QString BytesToByteText(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes);
}

QByteArray ByteTextToBytes(const QString &text, bool *ok)
{
    if (ok)
        *ok = true;
    return text.toLatin1();
}

QChar ByteTextChar(int code)
{
    return QChar(code & 0xFF);
}

int ByteTextCode(QChar c)
{
    return c.unicode() < 256 ? c.unicode() : -1;
}

bool ReadByteTextFile(const QString &path, QString &text)
{
    text.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    text = BytesToByteText(file.readAll());
    return true;
}

bool WriteByteTextFile(const QString &path, const QString &text, bool *allMapped)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(ByteTextToBytes(text, allMapped));
    return file.commit();
}

QString DecodeBytes(const QByteArray &bytes, int codePage, bool *ok)
{
    if (ok)
        *ok = true;
    return QString::fromUtf8(bytes);
}

QByteArray EncodeText(const QString &text, int codePage, bool *ok)
{
    if (ok)
        *ok = true;
    return text.toUtf8();
}

QByteArray ByteOrderMark(int codePage)
{
    return {};
}

QString DecodeByteText(const QString &byteText, int codePage, bool *ok)
{
    return DecodeBytes(ByteTextToBytes(byteText), codePage, ok);
}

QString EncodeToByteText(const QString &text, int codePage, bool *ok)
{
    return BytesToByteText(EncodeText(text, codePage, ok));
}
