#include "quillery/text/CharsetDetection.h"

#include "platform/codepage/CodePage.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/text/CharsetLanguageFunctions.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/UnicodeFunctions.h"

#include <QString>
#include <array>
#include <cmath>

namespace {

constexpr int DetectionSampleLength = 10000;

// The start of the text that the byte shares look at, without head, style,
// tags and entities.
QString cleanedSample(const QString &text)
{
    QString sample = text;
    if (text.size() > DetectionSampleLength) {
        const qsizetype close = text.indexOf(u'>', DetectionSampleLength - 1);
        sample = close >= 0 ? text.left(close + 2) : text.left(DetectionSampleLength);
    }
    RemoveEnclosedText(sample, u"<HEAD"_qs, u"</HEAD>"_qs, false);
    RemoveEnclosedText(sample, u"<STYLE"_qs, u"</STYLE>"_qs, false);
    sample = RegExpReplace(sample, u"<[^>]*>"_qs, QString(), false);
    sample = RegExpReplace(sample, u"&[^;]{0,8};"_qs, QString(), false);
    return sample;
}

// The bytes a byte text stands for, read in place: a long book is not copied.
class ByteView
{
public:
    explicit ByteView(const QString &text)
        : text_(text)
    {
    }
    size_t size() const { return size_t(text_.size()); }
    uchar operator[](size_t i) const { return uchar(ByteTextCode(text_.at(qsizetype(i)))); }

private:
    const QString &text_;
};

// Whether the byte at `i` stands in a run of at least `length` of itself.
bool inRunOf(const ByteView &bytes, size_t i, size_t length)
{
    const uchar b = bytes[i];
    size_t count = 1;
    for (size_t k = i; k > 0 && count < length && bytes[k - 1] == b; --k)
        ++count;
    for (size_t k = i + 1; k < bytes.size() && count < length && bytes[k] == b; ++k)
        ++count;
    return count >= length;
}

constexpr uchar NoBreakSpaceByte = 0xA0;

// Two or more no-break spaces in a row (byte A0 of the Windows and ISO code
// pages) are an indent or padding, not letters: the same byte is the
// commonest letter of CP866, yet no Russian word holds "аа".
bool isFiller(const ByteView &bytes, size_t i)
{
    return bytes[i] == NoBreakSpaceByte && inRunOf(bytes, i, 2);
}

// For each byte, whether `codePage` reads it as no letter.
using ByteMarks = std::array<bool, 256>;

ByteMarks marksOfCodePage(int codePage)
{
    ByteMarks marks {};
    for (int b = 0; b < 0x100; ++b) {
        const QString c = DecodeBytes(QByteArray(1, char(b)), codePage);
        marks[b] = c.isEmpty() || !c.at(0).isLetter();
    }
    return marks;
}

// Whether the byte `b` at `i` may be a letter: above 127, no filler, and no
// mark three times in a row, which is a row of dots or a rule ("……",
// "———"): a verse that marks its left-out stanzas so would read as the
// capitals of another code page.
bool mayBeLetter(const ByteView &bytes, size_t i, uchar b, const ByteMarks &marks)
{
    return b >= 0x80 && !(b == NoBreakSpaceByte ? isFiller(bytes, i) : marks[b] && inRunOf(bytes, i, 3));
}

// The charset name the byte shares of the sample point to; "Win1251" when no test holds.
QString charsetOfSample(const QString &sample)
{
    std::array<qsizetype, 256> counts {};
    const ByteView bytes(sample);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const int code = ByteTextCode(sample.at(qsizetype(i)));
        if (code >= 0 && !isFiller(bytes, i))
            ++counts[code];
    }
    const double length = double(sample.size());
    const auto share = [&](int byte) { return 100.0 * double(counts[byte]) / length; };
    if (share(0xE0) > 4 && share(0xFF) > 1)
        return u"Win1251"_qs;
    if (share(0xC1) > 4 && share(0xCF) > 4)
        return u"Koi8r"_qs;
    if (share(0xA0) > 4 && share(0xCF) < 0.1)
        return u"CP866"_qs;
    if (share(0x61) > 4)
        return u"Win1252"_qs;
    if (share(0xD0) > 4)
        return u"iso"_qs;
    if (share(0xE0) > 3 && share(0xFF) < 0.001)
        return u"MacCyr"_qs;
    return u"Win1251"_qs;
}

bool startsWith(const ByteView &bytes, std::initializer_list<uchar> mark)
{
    if (bytes.size() < mark.size())
        return false;
    size_t i = 0;
    for (uchar b : mark) {
        if (bytes[i++] != b)
            return false;
    }
    return true;
}

// A valid multibyte sequence at its start, or 0.
int utf8SequenceLength(const ByteView &bytes, size_t i)
{
    const uchar b = bytes[i];
    int length = 0;
    char32_t least = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
        least = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        least = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        least = 0x10000;
    } else {
        return 0;
    }
    if (i + size_t(length) > bytes.size())
        return 0;
    char32_t code = b & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const uchar next = bytes[i + size_t(k)];
        if ((next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

// UTF-8 with a multibyte sequence, where the valid sequences outnumber the
// bytes that start none at least twice over. Stray bytes (cuts, bad copies)
// do not make a UTF-8 text single-byte even at one for every few letters,
// while in Cyrillic or Western text of a single-byte code page most letters
// start no valid sequence: CP866, whose letters pair into valid sequences
// most often, shows about one for seven or eight stray bytes, the other code
// pages next to none. The bound sits far from both.
constexpr qsizetype ValidSequencesPerStrayByte = 2;

bool isUtf8(const ByteView &bytes)
{
    qsizetype sequences = 0;
    qsizetype strayBytes = 0;
    const size_t n = bytes.size();
    for (size_t i = 0; i < n;) {
        if (bytes[i] < 0x80) {
            ++i;
        } else if (const int length = utf8SequenceLength(bytes, i)) {
            ++sequences;
            i += size_t(length);
        } else {
            ++strayBytes;
            ++i;
        }
    }
    return sequences > 0 && strayBytes * ValidSequencesPerStrayByte <= sequences;
}

// UTF-16 without a mark: the half of each pair that takes fewer values is the high byte.
int utf16Order(const ByteView &bytes)
{
    std::array<bool, 256> even {};
    std::array<bool, 256> odd {};
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        even[bytes[i]] = true;
        odd[bytes[i + 1]] = true;
    }
    const auto distinct = [](const std::array<bool, 256> &seen) { return std::count(seen.begin(), seen.end(), true); };
    return distinct(odd) <= distinct(even) ? CodePageUtf16LE : CodePageUtf16BE;
}

// Frequencies of the Russian small letters а..я in thousandths of a text.
constexpr double RussianLetterFrequency[32] = {80.1, 15.9, 45.4, 17.0, 29.8, 84.5, 9.4, 16.5, 73.5, 12.1, 34.9,
                                               44.0, 32.1, 67.0, 109.7, 28.1, 47.3, 54.7, 62.6, 26.2, 2.6,  9.7,
                                               4.8,  14.4, 7.3,  3.6,  0.4,  19.0, 17.4, 3.2,  6.4,  20.1};

// How well a byte, read in a code page, fits Russian text: the logarithm of
// the letter's frequency; capitals are rarer than small letters, and anything
// but a Russian letter counts as very unlikely.
double letterWeight(char16_t c)
{
    if (c == u'ё')
        c = u'е';
    else if (c == u'Ё')
        c = u'Е';
    if (c >= u'а' && c <= u'я')
        return std::log(RussianLetterFrequency[c - u'а']);
    if (c >= u'А' && c <= u'Я')
        return std::log(RussianLetterFrequency[c - u'А']) + std::log(0.08);
    return std::log(0.001);
}

struct CyrillicCandidate
{
    const char16_t *name;
    int codePage;
};

// Windows-1251 first: it wins a tie.
constexpr CyrillicCandidate CyrillicCodePages[] = {{u"Win1251", CodePageWindows1251},
                                                   {u"Koi8r", CodePageKoi8R},
                                                   {u"iso", CodePageIso8859_5},
                                                   {u"CP866", CodePageCp866},
                                                   {u"MacCyr", CodePageMacCyrillic}};

// Counts of the bytes above 127 that stand in words of such bytes (a run of
// two or more, filler and rows of one mark left out): in Russian text these
// are its letters, while a Western text has its accented letters one by one
// among Latin ones.
struct CyrillicEvidence
{
    std::array<qsizetype, 256> wordBytes {};
    qsizetype wordByteCount = 0;
    bool hasLongRun = false; // a run of three or more: a Cyrillic word, not a stray pair
    qsizetype latinLetters = 0;
};

// `marks`: the marks of the code page the byte shares point to.
CyrillicEvidence gatherEvidence(const ByteView &bytes, const ByteMarks &marks)
{
    CyrillicEvidence evidence;
    const size_t n = bytes.size();
    for (size_t i = 0; i < n;) {
        const uchar b = bytes[i];
        if (!mayBeLetter(bytes, i, b, marks)) {
            if ((b | 0x20) >= 'a' && (b | 0x20) <= 'z')
                ++evidence.latinLetters;
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < n && mayBeLetter(bytes, end, bytes[end], marks))
            ++end;
        if (end - i >= 2) {
            for (size_t k = i; k < end; ++k)
                ++evidence.wordBytes[bytes[k]];
            evidence.wordByteCount += qsizetype(end - i);
            evidence.hasLongRun = evidence.hasLongRun || end - i >= 3;
        }
        i = end;
    }
    return evidence;
}

double fitOfCodePage(const CyrillicEvidence &evidence, int codePage)
{
    double fit = 0;
    for (int b = 0x80; b < 0x100; ++b) {
        if (evidence.wordBytes[b] == 0)
            continue;
        const QString c = DecodeBytes(QByteArray(1, char(b)), codePage);
        fit += double(evidence.wordBytes[b]) * letterWeight(c.isEmpty() ? u'?' : c.at(0).unicode());
    }
    return fit;
}

// The Cyrillic code page whose reading of the word bytes fits Russian best;
// `preferred` keeps its place when it fits as well as the best.
const CyrillicCandidate &bestCyrillicCodePage(const CyrillicEvidence &evidence, const QString &preferred)
{
    const CyrillicCandidate *best = nullptr;
    double bestFit = 0;
    for (const CyrillicCandidate &candidate : CyrillicCodePages) {
        const double fit = fitOfCodePage(evidence, candidate.codePage);
        if (!best || fit > bestFit || (fit == bestFit && preferred == QStringView(candidate.name))) {
            best = &candidate;
            bestFit = fit;
        }
    }
    return *best;
}

int codePageOfName(const QString &name)
{
    for (const CyrillicCandidate &candidate : CyrillicCodePages) {
        if (name == QStringView(candidate.name))
            return candidate.codePage;
    }
    return name == u"Win1250" ? CodePageWindows1250 : CodePageWindows1252;
}

// The book language's own name; empty when the counting decides.
QString nameOfLanguage()
{
    if (BookLanguage == u"Polish" || BookLanguage == u"Czech")
        return u"Win1250"_qs;
    if (BookLanguage == u"Russian" || BookLanguage == u"auto")
        return QString();
    return u"Win1252"_qs;
}

TextCharset singleByteCharset(const QString &byteText, const ByteView &bytes)
{
    const QString languageName = nameOfLanguage();
    if (!languageName.isEmpty())
        return {codePageOfName(languageName), languageName};
    if (byteText.size() < 10)
        return {CodePageWindows1251, u"Win1251"_qs};
    const QString sample = cleanedSample(byteText);
    if (sample.size() < 10)
        return {CodePageWindows1251, u"Win1251"_qs};

    const QString shareName = charsetOfSample(sample);
    const CyrillicEvidence evidence = gatherEvidence(bytes, marksOfCodePage(codePageOfName(shareName)));
    // Without a word of Cyrillic letters there is nothing to read in another
    // Cyrillic code page: a stray no-break space is no CP866 "а".
    if (evidence.wordByteCount < 2)
        return shareName == u"Win1252" ? TextCharset {CodePageWindows1252, shareName}
                                       : TextCharset {CodePageWindows1251, u"Win1251"_qs};
    const CyrillicCandidate &letters = bestCyrillicCodePage(evidence, shareName);
    if (shareName != u"Win1252")
        return {letters.codePage, QString::fromUtf16(letters.name)};
    // Shares that point to a Western text: a Russian text under an English
    // head is still Russian when its Cyrillic letters are at least half as
    // many as the Latin ones; an English text keeps its name, but a Cyrillic
    // word in it is read in its own code page.
    if (2 * evidence.wordByteCount >= evidence.latinLetters)
        return {letters.codePage, QString::fromUtf16(letters.name)};
    return {evidence.hasLongRun ? letters.codePage : CodePageWindows1252, shareName};
}

} // namespace

// As for a single-byte text, a Western name when the Cyrillic letters are
// fewer than half the Latin ones, so that an English book is not taken for a
// Russian one (its contents caption, language code and quote rule) for a
// curly quote.
QString UnicodeTextCharsetName(const QString &text)
{
    const QString languageName = nameOfLanguage();
    if (!languageName.isEmpty())
        return languageName;
    const QString sample = cleanedSample(text);
    qsizetype cyrillic = 0;
    qsizetype latin = 0;
    for (const QChar c : sample) {
        if (c.script() == QChar::Script_Cyrillic)
            cyrillic += c.isLetter();
        else if (c.script() == QChar::Script_Latin)
            latin += c.isLetter();
    }
    return latin > 0 && 2 * cyrillic < latin ? u"Win1252"_qs : u"Win1251"_qs;
}

bool ReadsAsUtf8(const QString &byteText)
{
    return isUtf8(ByteView(byteText));
}

bool TextCharset::isUnicode() const
{
    return codePage == CodePageUtf8 || codePage == CodePageUtf16LE || codePage == CodePageUtf16BE;
}

TextCharset DetectTextCharset(const QString &byteText)
{
    const ByteView bytes(byteText);
    int unicode = 0;
    if (startsWith(bytes, {0xEF, 0xBB, 0xBF}))
        unicode = CodePageUtf8;
    else if (startsWith(bytes, {0xFF, 0xFE}))
        unicode = CodePageUtf16LE;
    else if (startsWith(bytes, {0xFE, 0xFF}))
        unicode = CodePageUtf16BE;
    else if (isUtf8(bytes))
        unicode = CodePageUtf8;
    else if (IsUnicodeText(byteText))
        unicode = utf16Order(bytes);
    if (unicode == 0)
        return singleByteCharset(byteText, bytes);
    // Decoded before the tags go, so that no cut falls inside a character.
    return {unicode, UnicodeTextCharsetName(DecodeByteText(byteText.left(4 * DetectionSampleLength), unicode))};
}

namespace {

// For each UTF-16 unit, the byte of `codePage` that stands for it (-1: none
// but ASCII, which stands for itself). Made once for the last code page asked.
const std::array<qint16, 65536> &bytesOfCodePage(int codePage)
{
    thread_local int madeFor = -1;
    thread_local std::array<qint16, 65536> byteOf;
    if (madeFor != codePage) {
        byteOf.fill(-1);
        for (int b = 0xFF; b >= 0x80; --b) {
            const QString c = DecodeBytes(QByteArray(1, char(b)), codePage);
            if (c.size() == 1 && !c.at(0).isSurrogate())
                byteOf[c.at(0).unicode()] = qint16(b);
        }
        madeFor = codePage;
    }
    return byteOf;
}

} // namespace

char32_t ReferencedCharacter(qint64 code)
{
    if (code >= 0x80 && code <= 0x9F) {
        const QString c = DecodeBytes(QByteArray(1, char(code)), CodePageWindows1252);
        if (c.size() == 1)
            return c.at(0).unicode();
    }
    return char32_t(code);
}

QString CodePageCharacter(char32_t character, int codePage)
{
    if (character < 0x80)
        return QString(QChar(char16_t(character)));
    if (character > 0xFFFF)
        return QString();
    const qint16 byte = bytesOfCodePage(codePage)[character];
    return byte < 0 ? QString() : QString(ByteTextChar(byte));
}

QString ToCodePageKeepingAll(const QString &text, int codePage)
{
    const std::array<qint16, 65536> &byteOf = bytesOfCodePage(codePage);
    QString result;
    result.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text.at(i).unicode();
        if (u == 0 || u == 0xFEFF)
            continue;
        if (u < 0x80) {
            result += QChar(u);
        } else if (byteOf[u] >= 0) {
            result += ByteTextChar(byteOf[u]);
        } else {
            char32_t code = u;
            if (QChar::isHighSurrogate(u) && i + 1 < n && text.at(i + 1).isLowSurrogate())
                code = QChar::surrogateToUcs4(u, text.at(++i).unicode());
            result += QStringLiteral("&#") + QString::number(uint(code)) + u';';
        }
    }
    return result;
}
