#include "UnicodeFunctions.h"

#include "CharsetLanguageFunctions.h"
#include "CodePage.h"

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

QString convertBetween(const QString &byteText, int fromCodePage, int toCodePage)
{
    QByteArray bytes = EncodeText(DecodeBytes(ByteTextToBytes(byteText), fromCodePage), toCodePage);
    bytes.replace('\0', QByteArray());
    return BytesToByteText(bytes);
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
    QString result;
    result.reserve(text.size() + text.size() / 2);
    for (QChar c : text) {
        const int code = ByteTextCode(c);
        if (code >= 128)
            result += Win1251Utf8Table.at(code);
        else
            result += c;
    }
    return result;
}

bool IsUnicodeText(const QString &text)
{
    const QByteArray bytes = ByteTextToBytes(text);
    const qsizetype units = bytes.size() / 2;
    if (units < 1)
        return false;
    const auto byteAt = [&](qsizetype i) { return uchar(bytes.at(i)); };
    if ((byteAt(0) == 0xFF && byteAt(1) == 0xFE) || (byteAt(0) == 0xFE && byteAt(1) == 0xFF))
        return true;
    if (units < 4)
        return false;
    // In UTF-16 text of one script the high bytes take one or two values (0 and
    // the script's block) while the low bytes spread over many; in a single-byte
    // text both halves of a pair look alike.
    for (int highOffset : {1, 0}) {
        std::array<qsizetype, 256> high {};
        std::array<bool, 256> lowSeen {};
        for (qsizetype u = 0; u < units; ++u) {
            ++high[byteAt(2 * u + highOffset)];
            lowSeen[byteAt(2 * u + 1 - highOffset)] = true;
        }
        std::array<qsizetype, 256> sorted = high;
        std::sort(sorted.begin(), sorted.end(), std::greater<>());
        const int distinctHigh = int(std::count_if(high.begin(), high.end(), [](qsizetype n) { return n > 0; }));
        const int distinctLow = int(std::count(lowSeen.begin(), lowSeen.end(), true));
        if ((sorted[0] + sorted[1]) * 10 >= units * 9 && distinctLow > 2 * distinctHigh)
            return true;
    }
    return false;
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
    QString sample = lastBlank >= 0 ? text.left(lastBlank + 1) : text;
    const qsizetype length = sample.size();
    const int inputCodePage = GetInputCodePage1();
    ConvertUtf8ToCodePage(sample, inputCodePage);
    ConvertCodePageToUtf8(sample, inputCodePage);
    return sample.size() == length && holdsUtf8MarkerByte(sample);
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
