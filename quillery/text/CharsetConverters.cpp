/*
 * Guesses the charset of a byte text and converts it: Unicode input goes to the input code page,
 * and Cyrillic single-byte input goes to Windows-1251. DetectAndConvertFileCharset reads a file
 * into the shared InputFileText and records the guess in DefaultTextEncoding. Depending on
 * BookLanguage and CurrentBookExt, it then converts; DetectAndConvertTextCharset does the same on
 * a string. Both Windows-1251 converters try ConvertCodePageTextTo1251 first. Only when that fails
 * do they fall back on a byte table built by BuildCharsetTo1251Table from fillRanges and
 * fillKoi8rLetters and applied by convertByTable. The names "Koi8r", "iso", "CP866" and "MacCyr"
 * tie these steps together through CharsetToCodePage.
 */
#include "quillery/text/CharsetConverters.h"

#include "platform/codepage/CodePage.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/text/CharsetDetection.h"
#include "quillery/text/CharsetLanguageFunctions.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/UnicodeFunctions.h"

#include <QString>
#include <algorithm>
#include <initializer_list>

namespace {

// Bytes first..last of a charset become `target` (constant) or, with `shift`,
// target, target + 1, ... in order.
struct TableRange
{
    int first;
    int last;
    int target;
    bool shift;
};

// Ranges are applied in order, so a later one overwrites an earlier one on shared bytes, and bytes
// in no range keep what the table held. For example, {0x10, 0x12, 0x40, true} sets 0x10, 0x11 and
// 0x12 to 0x40, 0x41 and 0x42; with shift false, all three become 0x40.
void fillRanges(ByteTable &table, std::initializer_list<TableRange> ranges)
{
    for (const TableRange &r : ranges) {
        for (int b = r.first; b <= r.last; ++b)
            table[b] = uchar(r.shift ? r.target + (b - r.first) : r.target);
    }
}

// Windows-1251 byte of each KOI8-R letter (C0..FF), found through the code pages themselves.
void fillKoi8rLetters(ByteTable &table)
{
    // Each byte is decoded alone as KOI8-R and encoded again as Windows-1251; a letter that does
    // not come back as exactly one byte becomes a blank. Because this runs after fillRanges, it
    // decides the bytes C0..FF.
    for (int b = 0xC0; b <= 0xFF; ++b) {
        const QString letter = DecodeBytes(QByteArray(1, char(b)), CodePageKoi8R);
        const QByteArray win = EncodeText(letter, CodePageWindows1251);
        table[b] = win.size() == 1 ? uchar(win.at(0)) : uchar(0x20);
    }
}

QString convertByTable(const QString &byteText, const ByteTable &table)
{
    QString result;
    result.reserve(byteText.size());
    for (QChar c : byteText) {
        const int code = ByteTextCode(c);
        // A character for which ByteTextCode gives a code below zero is copied unchanged; every
        // other character goes through the table.
        result += code < 0 ? c : ByteTextChar(table[code]);
    }
    return result;
}

} // namespace

QString CodePageToCharsetName(int codePage)
{
    // Inverts CharsetToCodePage by trying its four names, so the two stay in step without a second
    // list. Any other code page gives a null string, and the callers shown here then skip the
    // table conversion.
    for (const char16_t *name : {u"Koi8r", u"iso", u"CP866", u"MacCyr"}) {
        if (CharsetToCodePage(QString::fromUtf16(name)) == codePage)
            return QString::fromUtf16(name);
    }
    return QString();
}

int CharsetToCodePage(const QString &charsetName)
{
    // Names are compared exactly and case-sensitively, so "koi8r" or "KOI8R" gives 0.
    if (charsetName == u"Koi8r")
        return CodePageKoi8R;
    if (charsetName == u"iso")
        return CodePageIso8859_5;
    if (charsetName == u"CP866")
        return CodePageCp866;
    if (charsetName == u"MacCyr")
        return CodePageMacCyrillic;
    return 0;
}

void BuildCharsetTo1251Table(const QString &charsetName, ByteTable &table)
{
    // The table starts as identity, so bytes below 0x80, bytes that no range lists and every byte
    // of an unknown name pass through unchanged.
    for (int b = 0; b < 256; ++b)
        table[b] = uchar(b);
    if (charsetName == u"Koi8r") {
        fillRanges(table,
                   {{0x80, 0x80, 0x97, false},
                    {0x81, 0x81, 0x7C, false},
                    {0x82, 0x99, 0x20, false},
                    {0x9A, 0x9A, 0xA0, false},
                    {0x9B, 0xA2, 0x20, false},
                    {0xA3, 0xA3, 0xB8, false},
                    {0xA4, 0xB2, 0x20, false},
                    {0xB3, 0xB3, 0xA8, false},
                    {0xB4, 0xBE, 0x20, false},
                    {0xBF, 0xBF, 0xA9, false}});
        fillKoi8rLetters(table);
    } else if (charsetName == u"iso") {
        fillRanges(table,
                   {{0xA1, 0xA1, 0xA8, false},
                    {0xA2, 0xAC, 0x20, false},
                    {0xAE, 0xAF, 0x20, false},
                    {0xB0, 0xEF, 0xC0, true},
                    {0xF0, 0xF0, 0xB9, false},
                    {0xF1, 0xF1, 0xB8, false},
                    {0xF2, 0xFC, 0x20, false},
                    {0xFD, 0xFD, 0xA7, false},
                    {0xFE, 0xFF, 0x20, false}});
    } else if (charsetName == u"CP866") {
        fillRanges(table,
                   {{0x80, 0xAF, 0xC0, true},
                    {0xB0, 0xC3, 0x20, false},
                    {0xC4, 0xC4, 0x97, false},
                    {0xC5, 0xDF, 0x20, false},
                    {0xE0, 0xEF, 0xF0, true},
                    {0xF0, 0xF0, 0xA8, false},
                    {0xF1, 0xF1, 0xB8, false},
                    {0xF2, 0xF7, 0x20, false},
                    {0xF8, 0xF8, 0xB0, false},
                    {0xF9, 0xF9, 0x95, false},
                    {0xFA, 0xFA, 0xB7, false},
                    {0xFB, 0xFB, 0x20, false},
                    {0xFC, 0xFC, 0xB9, false},
                    {0xFD, 0xFD, 0xA4, false},
                    {0xFE, 0xFE, 0x20, false},
                    {0xFF, 0xFF, 0xA0, false}});
    } else if (charsetName == u"MacCyr") {
        fillRanges(table, {{0x80, 0x9F, 0xC0, true},  {0xA0, 0xA0, 0x20, false}, {0xA1, 0xA1, 0xB0, false},
                           {0xA2, 0xA3, 0x20, false}, {0xA4, 0xA4, 0xA7, false}, {0xA5, 0xA5, 0x95, false},
                           {0xA6, 0xA7, 0x20, false}, {0xA8, 0xA8, 0xAE, false}, {0xAA, 0xAA, 0x99, false},
                           {0xAB, 0xB0, 0x20, false}, {0xB2, 0xC6, 0x20, false}, {0xC7, 0xC7, 0xAB, false},
                           {0xC8, 0xC8, 0xBB, false}, {0xC9, 0xC9, 0x85, false}, {0xCA, 0xCA, 0xA0, false},
                           {0xCB, 0xCF, 0x20, false}, {0xD0, 0xD0, 0x96, false}, {0xD1, 0xD1, 0x97, false},
                           {0xD2, 0xD2, 0x93, false}, {0xD3, 0xD3, 0x94, false}, {0xD4, 0xD4, 0x91, false},
                           {0xD5, 0xD5, 0x92, false}, {0xD6, 0xD6, 0x20, false}, {0xD7, 0xD7, 0x84, false},
                           {0xD8, 0xDB, 0x20, false}, {0xDC, 0xDC, 0xB9, false}, {0xDD, 0xDD, 0xA8, false},
                           {0xDE, 0xDE, 0xB8, false}, {0xDF, 0xDF, 0xFF, false}, {0xFF, 0xFF, 0xA4, false}});
    }
}

void DetectAndConvertFileCharset(const QString &path, bool noConversion, bool keepLineBreaks)
{
    // This is set before reading, so a file that cannot be read leaves the name "Win1251" rather
    // than the guess made for an earlier file.
    DefaultTextEncoding = u"Win1251"_qs;
    QString text;
    if (!ReadByteTextFile(path, text))
        return;
    InputFileText = text;
    const TextCharset charset = DetectTextCharset(InputFileText);
    DefaultTextEncoding = charset.name;
    // Unicode text becomes the input code page here; the file stays as it was.
    if (charset.isUnicode()) {
        ConvertToInputCodePage(InputFileText, charset.codePage);
        return;
    }
    // A Western book language names the charset without any counting.
    if (BookLanguage != u"Russian" && BookLanguage != u"auto")
        return;
    ShowStatusMessage(u"...detecting charset..."_qs, false, false);
    // With fewer than ten characters, the name is recorded but the text is left unchanged.
    if (InputFileText.size() < 10)
        return;
    // Line breaks are normalized only in InputFileText and before the conversion; fb2 books keep
    // theirs.
    if (CurrentBookExt != u"fb2" && !keepLineBreaks)
        NormalizeLineBreaks(InputFileText, false);
    // Only the four Cyrillic charsets are converted; any other guess leaves the text as read.
    if (!noConversion && !CodePageToCharsetName(charset.codePage).isEmpty())
        ConvertFileToWin1251(path, CodePageToCharsetName(charset.codePage));
}

void DetectAndConvertTextCharset(QString &text, bool noConversion)
{
    ShowStatusMessage(u"...detecting charset..."_qs, false, false);
    const TextCharset charset = DetectTextCharset(text);
    DefaultTextEncoding = charset.name;
    // Unicode is converted whatever noConversion says, since noConversion only stops the
    // single-byte conversions below. For example, a Windows-1252 text read while the input code
    // page is Windows-1251 reaches the last branch, and its accented letters become references.
    if (charset.isUnicode()) {
        ConvertToInputCodePage(text, charset.codePage);
    } else if (noConversion) {
        return;
    } else if (!CodePageToCharsetName(charset.codePage).isEmpty()) {
        ConvertTextToWin1251(text, CodePageToCharsetName(charset.codePage));
    } else if (charset.codePage != GetInputCodePage1()) {
        // A Western text read while a Cyrillic code page is the input's: its
        // accented letters are kept as references rather than misread.
        ConvertToInputCodePage(text, charset.codePage);
    }
}

void ConvertToInputCodePage(QString &byteText, int codePage)
{
    // Text of the ASCII range reads the same in UTF-8 and in every single-byte
    // code page; decoded and encoded again it comes back as it was (only a NUL
    // would be dropped), so it is left alone instead of copied twice.
    const bool asciiOnly = std::all_of(byteText.cbegin(), byteText.cend(), [](QChar c) { return c.unicode() - 1u < 0x7Fu; });
    if (asciiOnly && codePage != CodePageUtf16LE && codePage != CodePageUtf16BE)
        return;
    // The text is decoded from codePage to Unicode, then encoded to the input code page, with
    // references for characters that code page lacks.
    byteText = ToCodePageKeepingAll(DecodeByteText(byteText, codePage), GetInputCodePage1());
}

void ConvertFileToWin1251(const QString &path, const QString &charsetName)
{
    // When the system converter succeeds, only InputFileText changes and the file stays as it was.
    // Only the table path below reads the file again and rewrites it.
    if (ConvertCodePageTextTo1251(InputFileText, CharsetToCodePage(charsetName)))
        return;
    ByteTable table;
    BuildCharsetTo1251Table(charsetName, table);
    ShowStatusMessage(QStringLiteral("...converting from ") + charsetName + QStringLiteral(" to win-1251..."), false,
                      false);
    QString fileText;
    if (!ReadByteTextFile(path, fileText))
        return;
    const QString converted = convertByTable(fileText, table);
    // The file is replaced only by a complete copy; a failed write leaves it as it was.
    if (WriteByteTextFile(path, converted))
        InputFileText = converted;
}

void ConvertTextToWin1251(QString &text, const QString &charsetName)
{
    // Uses the same two stages as ConvertFileToWin1251, but only the string changes.
    if (ConvertCodePageTextTo1251(text, CharsetToCodePage(charsetName)))
        return;
    ByteTable table;
    BuildCharsetTo1251Table(charsetName, table);
    text = convertByTable(text, table);
}
