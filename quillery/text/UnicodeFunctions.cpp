#include "quillery/text/UnicodeFunctions.h"

#include "quillery/text/CharsetLanguageFunctions.h"
#include "platform/codepage/CodePage.h"

#include <algorithm>
#include <array>

namespace {

QStringList makeWin1251Utf8Table()
{
    QStringList table;
    BuildWin1251Utf8Table(table);
    return table;
}

// The bytes 80, C0, E0 and F0: UTF-8 lead and continuation bytes frequent in Cyrillic UTF-8.
bool holdsUtf8MarkerByte(const QString &text)
{
    for (int code : {0x80, 0xC0, 0xE0, 0xF0}) {
        if (text.contains(ByteTextChar(code)))
            return true;
    }
    return false;
}

// Calls `convert` on pieces of a long byte text, each cut between two ASCII
// characters: no multibyte sequence or byte-order mark straddles a cut, so every
// piece converts as it would inside the whole text, while the converter's
// buffers stay small however long the book is.
template<typename Convert> void forEachPiece(const QString &byteText, Convert convert)
{
    constexpr qsizetype PieceLength = 1 << 18;
    qsizetype start = 0;
    while (start < byteText.size()) {
        qsizetype end = qMin(byteText.size(), start + PieceLength);
        while (end < byteText.size() && !(byteText[end - 1].unicode() < 0x80 && byteText[end].unicode() < 0x80))
            ++end;
        convert(byteText.mid(start, end - start));
        start = end;
    }
}

// The bytes of `piece` (byte text) decoded from one code page and encoded into
// the other, without NUL bytes.
QByteArray convertPiece(const QString &piece, int fromCodePage, int toCodePage)
{
    QByteArray bytes = EncodeText(DecodeBytes(ByteTextToBytes(piece), fromCodePage), toCodePage);
    bytes.removeIf([](char b) { return b == 0; });
    return bytes;
}

QString convertBetween(const QString &byteText, int fromCodePage, int toCodePage)
{
    QString result;
    result.reserve(byteText.size());
    forEachPiece(byteText, [&](const QString &piece) {
        result += BytesToByteText(convertPiece(piece, fromCodePage, toCodePage));
    });
    return result;
}

} // namespace

QStringList Win1251Utf8Table = makeWin1251Utf8Table();

void BuildWin1251Utf8Table(QStringList &table)
{
    table.clear();
    table.reserve(256);
    for (int i = 0; i < 256; ++i) {
        if (i < 128)
            table.append(QString(QChar(i)));
        else
            table.append(BytesToByteText(QString(ByteTextChar(i)).toUtf8()));
    }
}

QString Win1251ToUtf8ByTable(const QString &text)
{
    // Sized exactly first, so that a long book is written once without regrowing.
    qsizetype length = 0;
    for (QChar c : text) {
        const int code = ByteTextCode(c);
        length += code >= 128 ? Win1251Utf8Table.at(code).size() : 1;
    }
    QString result(length, Qt::Uninitialized);
    QChar *out = result.data();
    for (QChar c : text) {
        const int code = ByteTextCode(c);
        if (code >= 128) {
            const QString &entry = Win1251Utf8Table.at(code);
            out = std::copy(entry.cbegin(), entry.cend(), out);
        } else {
            *out++ = c;
        }
    }
    return result;
}

bool IsUnicodeText(const QString &text)
{
    const qsizetype units = text.size() / 2;
    if (units < 1)
        return false;
    const QByteArray mark = ByteTextToBytes(text.left(2));
    const auto markIs = [&](uchar first, uchar second) { return uchar(mark[0]) == first && uchar(mark[1]) == second; };
    if (markIs(0xFF, 0xFE) || markIs(0xFE, 0xFF))
        return true;
    if (units < 4)
        return false;
    // The bytes at even and at odd offsets counted apart, a piece at a time:
    // a long book is never copied whole into bytes.
    constexpr qsizetype PieceUnits = 1 << 19;
    std::array<qsizetype, 256> evenCount {};
    std::array<qsizetype, 256> oddCount {};
    for (qsizetype at = 0; at < units; at += PieceUnits) {
        const QByteArray bytes = ByteTextToBytes(text.mid(2 * at, 2 * qMin(PieceUnits, units - at)));
        const char *data = bytes.constData();
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
            ++evenCount[uchar(data[i])];
            ++oddCount[uchar(data[i + 1])];
        }
    }
    // In UTF-16 text of one script the high bytes take one or two values (0 and
    // the script's block) while the low bytes spread over many; in a single-byte
    // text both halves of a pair look alike.
    const auto looksWide = [units](const std::array<qsizetype, 256> &high, const std::array<qsizetype, 256> &low) {
        std::array<qsizetype, 256> sorted = high;
        std::partial_sort(sorted.begin(), sorted.begin() + 2, sorted.end(), std::greater<>());
        const auto distinct = [](const std::array<qsizetype, 256> &count) {
            return int(std::count_if(count.begin(), count.end(), [](qsizetype n) { return n > 0; }));
        };
        return (sorted[0] + sorted[1]) * 10 >= units * 9 && distinct(low) > 2 * distinct(high);
    };
    return looksWide(oddCount, evenCount) || looksWide(evenCount, oddCount);
}

bool HasNumericCharRefs(const QString &text)
{
    qsizetype pos = 0;
    while ((pos = text.indexOf(u"&#"_qs, pos)) >= 0) {
        pos += 2;
        if (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9')
            return true;
    }
    return false;
}

bool IsUtf8Text(const QString &text)
{
    if (!holdsUtf8MarkerByte(text))
        return false;
    const qsizetype lastBlank = text.lastIndexOf(u' ');
    const QString sample = lastBlank >= 0 ? text.left(lastBlank + 1) : text;
    // From UTF-8 into the input code page and back, NUL characters dropped after
    // each step: the text must come back with its length and a marker byte.
    const int inputCodePage = GetInputCodePage1();
    if (!IsCodePageAvailable(inputCodePage))
        return false;
    qsizetype length = 0;
    bool marker = false;
    forEachPiece(sample, [&](const QString &piece) {
        const QByteArray inCodePage = convertPiece(piece, CodePageUtf8, inputCodePage);
        const QByteArray back = convertPiece(BytesToByteText(inCodePage), inputCodePage, CodePageUtf8);
        length += back.size();
        for (char byte : {'\x80', '\xC0', '\xE0', '\xF0'})
            marker = marker || back.contains(byte);
    });
    return length == sample.size() && marker;
}

bool IsCodePageAvailable(int codePage)
{
    return IsSupportedCodePage(codePage);
}

bool ConvertCodePageTextTo1251(QString &text, int codePage)
{
    if (!IsCodePageAvailable(codePage) || text.isEmpty())
        return false;
    const QByteArray bytes = ByteTextToBytes(text);
    QByteArray converted = EncodeText(DecodeBytes(bytes, codePage), CodePageWindows1251);
    if (converted.size() > bytes.size())
        converted.truncate(bytes.size());
    text = BytesToByteText(converted);
    return true;
}

bool ConvertUtf16TextToCodePage(QString &text, int codePage)
{
    if (text.isEmpty() || !IsCodePageAvailable(codePage))
        return false;
    QByteArray bytes = ByteTextToBytes(text);
    if (bytes.startsWith("\xFF\xFE"))
        bytes.remove(0, 2);
    // Read the units ourselves: only a leading FF FE is a byte-order mark here.
    QString wide;
    const qsizetype units = bytes.size() / 2;
    wide.reserve(units);
    for (qsizetype u = 0; u < units; ++u)
        wide += QChar(char16_t(uchar(bytes.at(2 * u)) | (uchar(bytes.at(2 * u + 1)) << 8)));
    QByteArray converted = EncodeText(wide, codePage);
    if (converted.size() > units)
        converted.truncate(units);
    text = BytesToByteText(converted);
    return true;
}

void ConvertUtf8ToCodePage(QString &text, int codePage)
{
    if (text.isEmpty() || !IsCodePageAvailable(codePage))
        return;
    text = convertBetween(text, CodePageUtf8, codePage);
}

void ConvertCodePageToUtf8(QString &text, int codePage)
{
    if (text.isEmpty() || !IsCodePageAvailable(codePage))
        return;
    text = convertBetween(text, codePage, CodePageUtf8);
}

void ConvertStringToUtf8(QString &text)
{
    if (text.isEmpty())
        return;
    text = BytesToByteText(text.toUtf8());
}

bool StringToCodePageBytes(const QString &text, int codePage, QByteArray &bytes)
{
    if (text.isEmpty())
        return false;
    const QByteArray made = EncodeText(text, codePage);
    if (made.isEmpty())
        return false;
    bytes = made;
    return true;
}

void EncodeStringInCodePage(QString &text, int codePage, bool checkCodePage, bool)
{
    if (text.isEmpty())
        return;
    if (checkCodePage && !IsCodePageAvailable(codePage))
        return;
    QByteArray bytes;
    if (StringToCodePageBytes(text, codePage, bytes))
        text = BytesToByteText(bytes);
}
