#include "platform/web/HtmlLongRuns.h"

#include <algorithm>
#include <bitset>
#include <string_view>
#include <unordered_map>

namespace HtmlParser {

bool ShortenLongRuns = true;

namespace {

// Runs shorter than this are left alone: prose with spaces never holds one.
constexpr qsizetype MinRunLetters = 1024;
// More than the longest keyword or character reference name the tokenizer looks ahead for.
constexpr qsizetype KeptLetters = 40;

constexpr char32_t PrivateUseFirst = 0xE000;
constexpr char32_t PrivateUseEnd = 0xF900;

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// The code point of the well-formed two- or three-byte sequence at `p`, or 0.
char32_t multiByteAt(const unsigned char *p, const unsigned char *end)
{
    if (p[0] >= 0xC2 && p[0] <= 0xDF && end - p >= 2 && isContinuation(p[1]))
        return char32_t(p[0] & 0x1F) << 6 | (p[1] & 0x3F);
    if (p[0] >= 0xE0 && p[0] <= 0xEF && end - p >= 3 && isContinuation(p[1]) && isContinuation(p[2])) {
        const char32_t code = char32_t(p[0] & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
        return code >= 0x800 ? code : 0;
    }
    return 0;
}

// Byte length of the run letter at `p`, or 0 when the character there is not one.
int letterAt(const unsigned char *p, const unsigned char *end, char32_t code)
{
    if (p[0] < 0x80)
        return (p[0] >= 'a' && p[0] <= 'z') || (p[0] >= '0' && p[0] <= '9') ? 1 : 0;
    // Not C1 controls, surrogates, private use (the marks) or noncharacters.
    const bool letter = (code >= 0xA0 && code < 0xD800) || (code >= PrivateUseEnd && code < 0xFDD0)
        || (code >= 0xFDF0 && code < 0xFFFE);
    if (!letter)
        return 0;
    return code < 0x800 ? 2 : 3;
}

// A character reference reaches into what follows "&", "#" or its letters.
bool referenceCanReach(unsigned char before)
{
    return before == '&' || before == '#' || (before >= 'A' && before <= 'Z');
}

// UTF-16 units of well-formed UTF-8.
qsizetype utf16SizeOf(const char *utf8, qsizetype size)
{
    qsizetype units = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        units += !isContinuation(c) + (c >= 0xF0);
    }
    return units;
}

// Qt's decoder takes U+FEFF that opens its input for a byte-order mark and
// drops it; in the parser's strings it is a letter of the text, wherever a
// string, a piece or a slice begins.
constexpr QByteArrayView ByteOrderMark("\xEF\xBB\xBF");

// Appends well-formed UTF-8 a slice at a time: Qt's fastest decoder makes a
// string of its own, and a slice of a long run fits memory the heap reuses.
void appendUtf8(QString &out, QByteArrayView utf8)
{
    constexpr qsizetype Slice = 8192;
    while (!utf8.isEmpty()) {
        if (utf8.startsWith(ByteOrderMark)) {
            out.append(QChar(u'\uFEFF'));
            utf8 = utf8.sliced(ByteOrderMark.size());
            continue;
        }
        qsizetype size = std::min(Slice, utf8.size());
        while (size < utf8.size() && isContinuation(static_cast<unsigned char>(utf8[size])))
            --size; // a character stays whole
        out.append(QString::fromUtf8(utf8.first(size)));
        utf8 = utf8.sliced(size);
    }
}

} // namespace

QByteArray LongRuns::shorten(const QByteArray &text)
{
    if (!ShortenLongRuns)
        return text;
    struct Found
    {
        qsizetype start; // of the run
        qsizetype cut; // where the mark begins
        qsizetype end;
        qsizetype cutLetters; // letters from `cut` to `end`
    };
    std::vector<Found> found;
    std::bitset<PrivateUseEnd - PrivateUseFirst> usedPrivate;
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.constData());
    const auto *end = bytes + text.size();
    qsizetype runStart = -1, letters = 0, cut = 0;
    auto closeRun = [&](qsizetype at) {
        if (runStart >= 0 && letters >= MinRunLetters && (runStart == 0 || !referenceCanReach(bytes[runStart - 1])))
            found.push_back({runStart, cut, at, letters - KeptLetters});
        runStart = -1;
    };
    for (const unsigned char *p = bytes; p < end;) {
        const char32_t code = *p < 0x80 ? *p : multiByteAt(p, end);
        if (code >= PrivateUseFirst && code < PrivateUseEnd)
            usedPrivate.set(code - PrivateUseFirst);
        const int length = letterAt(p, end, code);
        if (!length) {
            closeRun(p - bytes);
            ++p;
            continue;
        }
        if (runStart < 0) {
            runStart = p - bytes;
            letters = 0;
        }
        if (++letters == KeptLetters)
            cut = p + length - bytes;
        p += length;
    }
    closeRun(text.size());
    if (found.empty() || usedPrivate.all())
        return text;

    markCode = char16_t(PrivateUseFirst);
    while (usedPrivate.test(markCode - PrivateUseFirst))
        ++markCode;
    mark = QString(QChar(markCode)).toUtf8();
    page = text.constData();
    runs.clear();

    // Equal runs get one mark: by the part a mark stands for (the kept letters stay in the page).
    std::unordered_map<std::string_view, size_t> numbers;
    qsizetype shortenedSize = text.size();
    for (const Found &f : found)
        shortenedSize -= f.end - f.cut - 2 * mark.size() - 20; // room for the mark's number
    QByteArray shortened;
    shortened.reserve(shortenedSize);
    qsizetype copied = 0;
    for (const Found &f : found) {
        const std::string_view part(text.constData() + f.cut, size_t(f.end - f.cut));
        auto [it, added] = numbers.try_emplace(part, runs.size());
        if (added)
            runs.push_back({f.cut, f.end - f.cut, f.cutLetters});
        shortened.append(text.constData() + copied, f.cut - copied);
        shortened.append(mark).append(QByteArray::number(qulonglong(it->second))).append(mark);
        copied = f.end;
    }
    shortened.append(text.constData() + copied, text.size() - copied);
    return shortened;
}

QString LongRuns::decode(const char *utf8, qsizetype size) const
{
    if (marks(utf8, size))
        return expand(utf8, size);
    const QByteArrayView text(utf8, size);
    if (!text.startsWith(ByteOrderMark))
        return QString::fromUtf8(text);
    QString out;
    out.reserve(utf16SizeOf(utf8, size));
    appendUtf8(out, text);
    return out;
}

bool LongRuns::marks(const char *utf8, qsizetype size) const
{
    return !runs.empty() && QByteArrayView(utf8, size).contains(mark);
}

// At its own size: the tree keeps it.
QString LongRuns::expand(const char *utf8, qsizetype size) const
{
    const QByteArrayView text(utf8, size);
    // Pieces of `text` and of the page, in order.
    std::vector<QByteArrayView> pieces;
    qsizetype units = 0;
    qsizetype from = 0;
    for (qsizetype open = text.indexOf(mark); open >= 0; open = text.indexOf(mark, from)) {
        const qsizetype digits = open + mark.size();
        const qsizetype close = text.indexOf(mark, digits);
        if (close < 0)
            break;
        bool ok = false;
        const qulonglong number = text.sliced(digits, close - digits).toULongLong(&ok);
        if (!ok || number >= runs.size())
            break;
        const Run &run = runs[size_t(number)];
        pieces.push_back(text.sliced(from, open - from));
        units += utf16SizeOf(utf8 + from, open - from);
        pieces.push_back(QByteArrayView(page + run.offset, run.size));
        units += run.utf16Size;
        from = close + mark.size();
    }
    pieces.push_back(text.sliced(from));
    units += utf16SizeOf(utf8 + from, size - from);

    QString out;
    out.reserve(units);
    for (QByteArrayView piece : pieces)
        appendUtf8(out, piece);
    return out;
}

} // namespace HtmlParser
