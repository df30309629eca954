#include "platform/codepage/CodePage.h"

#include "platform/files/SafeFileWrite.h"

#include <QFile>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <memory>
#include <mutex>

namespace {

constexpr char16_t ReplacementCharacter = 0xFFFD;
constexpr char UnmappableByte = '?';

struct CodePageInfo
{
    int number;
    const char *iconvName;
    bool singleByte;
};

constexpr std::array<CodePageInfo, 16> CodePages = {{
    {CodePageWindows1250, "WINDOWS-1250", true},
    {CodePageWindows1251, "WINDOWS-1251", true},
    {CodePageWindows1252, "WINDOWS-1252", true},
    {CodePageKoi8R, "KOI8-R", true},
    {CodePageIso8859_5, "ISO-8859-5", true},
    {CodePageCp866, "CP866", true},
    {CodePageMacCyrillic, "MACCYRILLIC", true},
    {CodePageWindows1257, "WINDOWS-1257", true},
    {CodePageIso8859_1, "ISO-8859-1", true},
    {CodePageIso8859_2, "ISO-8859-2", true},
    {CodePageIso8859_4, "ISO-8859-4", true},
    {CodePageIbm852, "IBM852", true},
    {CodePageKoi8U, "KOI8-U", true},
    {CodePageUtf8, "UTF-8", false},
    {CodePageUtf16LE, "UTF-16LE", false},
    {CodePageUtf16BE, "UTF-16BE", false},
}};

int codePageIndex(int codePage)
{
    for (size_t i = 0; i < CodePages.size(); ++i) {
        if (CodePages[i].number == codePage)
            return int(i);
    }
    return -1;
}

void setOk(bool *ok, bool value)
{
    if (ok)
        *ok = value;
}

// A single-byte code page as two lookup tables, built once through iconv.
struct SingleByteTable
{
    std::array<char16_t, 256> toUnicode {};
    std::array<qint16, 65536> fromUnicode {}; // -1: no byte for this UTF-16 unit
};

void buildTable(SingleByteTable &table, const char *iconvName)
{
    table.fromUnicode.fill(-1);
    iconv_t cd = iconv_open("UTF-16LE", iconvName);
    for (int b = 0; b < 256; ++b) {
        // A byte iconv leaves undefined stands for itself as a C1 control
        // (or Latin-1) character, which keeps the table one-to-one.
        char16_t unit = char16_t(b);
        if (cd != iconv_t(-1)) {
            char in = char(b);
            unsigned char out[4];
            char *inPtr = &in;
            char *outPtr = reinterpret_cast<char *>(out);
            size_t inLeft = 1;
            size_t outLeft = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1) && outLeft == 2)
                unit = char16_t(out[0] | (out[1] << 8));
        }
        table.toUnicode[b] = unit;
    }
    if (cd != iconv_t(-1))
        iconv_close(cd);
    // Fill the reverse table from the top down so that, should two bytes decode
    // to the same character, the lower byte wins.
    for (int b = 255; b >= 0; --b)
        table.fromUnicode[table.toUnicode[b]] = qint16(b);
}

const SingleByteTable &singleByteTable(int index)
{
    static std::array<std::once_flag, CodePages.size()> built;
    static std::array<std::unique_ptr<SingleByteTable>, CodePages.size()> tables;
    std::call_once(built[index], [index] {
        tables[index] = std::make_unique<SingleByteTable>();
        buildTable(*tables[index], CodePages[index].iconvName);
    });
    return *tables[index];
}

const SingleByteTable &systemTable()
{
    static const SingleByteTable &table = singleByteTable(codePageIndex(SystemCodePage));
    return table;
}

// Decodes `size` bytes onto the end of `text`.
void appendSingleByte(const SingleByteTable &table, const char *bytes, qsizetype size, QString &text)
{
    const qsizetype at = text.size();
    text.resize(at + size);
    char16_t *out = reinterpret_cast<char16_t *>(text.data()) + at;
    for (qsizetype i = 0; i < size; ++i)
        *out++ = table.toUnicode[uchar(bytes[i])];
}

QString decodeSingleByte(const SingleByteTable &table, const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    appendSingleByte(table, bytes.constData(), bytes.size(), text);
    return text;
}

QByteArray encodeSingleByte(const SingleByteTable &table, const QString &text, bool *ok)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    bool allMapped = true;
    for (QChar c : text) {
        const qint16 b = table.fromUnicode[c.unicode()];
        if (b < 0) {
            allMapped = false;
            *out++ = UnmappableByte;
        } else {
            *out++ = char(b);
        }
    }
    setOk(ok, allMapped);
    return bytes;
}

// Runs a whole buffer through iconv. Where the input is invalid (or ends inside
// a sequence), `replacement` goes to the output, `skip` input bytes are passed
// over and *clean becomes false.
QByteArray convertThroughIconv(const char *to, const char *from, const char *input, size_t inputSize,
                               const QByteArray &replacement, size_t skip, bool *clean)
{
    *clean = true;
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1)) {
        *clean = false;
        return {};
    }
    QByteArray output;
    output.resize(qsizetype(inputSize * 2 + 16));
    char *in = const_cast<char *>(input);
    size_t inLeft = inputSize;
    size_t used = 0;
    while (inLeft > 0) {
        char *out = output.data() + used;
        size_t outLeft = size_t(output.size()) - used;
        const size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
        used = size_t(out - output.data());
        if (result != size_t(-1))
            break;
        if (errno == E2BIG) {
            output.resize(output.size() * 2);
            continue;
        }
        *clean = false;
        if (size_t(output.size()) - used < size_t(replacement.size()))
            output.resize(output.size() * 2);
        memcpy(output.data() + used, replacement.constData(), size_t(replacement.size()));
        used += size_t(replacement.size());
        if (errno == EILSEQ && inLeft > skip) {
            in += skip;
            inLeft -= skip;
        } else {
            break; // an incomplete sequence at the end, or an error iconv cannot get past
        }
    }
    iconv_close(cd);
    output.resize(qsizetype(used));
    return output;
}

QString fromUtf16LEBytes(const QByteArray &bytes)
{
    QString text(bytes.size() / 2, Qt::Uninitialized);
    qFromLittleEndian<char16_t>(bytes.constData(), text.size(), text.data());
    return text;
}

QByteArray toUtf16LEBytes(const QString &text)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    qToLittleEndian<char16_t>(text.constData(), text.size(), bytes.data());
    return bytes;
}

QString decodeUnicode(const QByteArray &bytes, int codePage, bool *ok)
{
    const char *from = "UTF-8";
    qsizetype start = 0;
    size_t unit = 1;
    if (codePage == CodePageUtf8) {
        if (bytes.startsWith("\xEF\xBB\xBF"))
            start = 3;
        // Well-formed UTF-8 (nearly every file) takes Qt's fast decoder; iconv keeps the
        // replacement rules for broken bytes.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(QByteArrayView(bytes).sliced(start));
        if (!utf8.hasError()) {
            setOk(ok, true);
            return text;
        }
    } else {
        unit = 2;
        from = codePage == CodePageUtf16LE ? "UTF-16LE" : "UTF-16BE";
        if (bytes.startsWith("\xFF\xFE")) {
            from = "UTF-16LE";
            start = 2;
        } else if (bytes.startsWith("\xFE\xFF")) {
            from = "UTF-16BE";
            start = 2;
        }
    }
    const QByteArray replacement("\xFD\xFF", 2); // U+FFFD in UTF-16LE
    bool clean = true;
    const QByteArray utf16 = convertThroughIconv("UTF-16LE", from, bytes.constData() + start,
                                                 size_t(bytes.size() - start), replacement, unit, &clean);
    setOk(ok, clean);
    return fromUtf16LEBytes(utf16);
}

QByteArray encodeUnicode(const QString &text, int codePage, bool *ok)
{
    const char *to = codePage == CodePageUtf8 ? "UTF-8" : codePage == CodePageUtf16LE ? "UTF-16LE" : "UTF-16BE";
    QByteArray replacement(1, UnmappableByte);
    if (codePage == CodePageUtf16LE)
        replacement = QByteArray("?\0", 2);
    else if (codePage == CodePageUtf16BE)
        replacement = QByteArray("\0?", 2);
    const QByteArray utf16 = toUtf16LEBytes(text);
    bool clean = true;
    QByteArray bytes
        = convertThroughIconv(to, "UTF-16LE", utf16.constData(), size_t(utf16.size()), replacement, 2, &clean);
    setOk(ok, clean);
    return bytes;
}

} // namespace

bool IsSupportedCodePage(int codePage)
{
    return codePageIndex(codePage) >= 0;
}

int CodePageFromCharsetName(QStringView name)
{
    const QByteArray wanted = name.trimmed().toString().toUpper().toLatin1();
    for (const CodePageInfo &info : CodePages) {
        if (wanted == info.iconvName)
            return info.number;
    }
    // The names pages use where iconv's differ.
    if (wanted == "X-MAC-CYRILLIC")
        return CodePageMacCyrillic;
    if (wanted == "IBM866")
        return CodePageCp866;
    return -1;
}

QString BytesToByteText(const QByteArray &bytes)
{
    return decodeSingleByte(systemTable(), bytes);
}

QByteArray ByteTextToBytes(const QString &text, bool *ok)
{
    return encodeSingleByte(systemTable(), text, ok);
}

QChar ByteTextChar(int code)
{
    return QChar(systemTable().toUnicode[uchar(code)]);
}

int ByteTextCode(QChar c)
{
    return systemTable().fromUnicode[c.unicode()];
}

bool ReadByteTextFile(const QString &path, QString &text)
{
    text.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Read in pieces straight into the text: the whole file is never held as
    // bytes beside its text (for a long book that was one more copy of it in
    // fresh memory). The text gets an eighth more room than the file needs,
    // so that edits which lengthen it a little stay where it is: memory grown
    // by moving costs as much as fresh memory on a virtual machine, where the
    // pages are touched again. Room not written to costs nothing.
    constexpr qint64 PieceSize = 1 << 20;
    QByteArray piece(PieceSize, Qt::Uninitialized);
    QString read;
    const qint64 fileSize = qMax<qint64>(file.size(), 0);
    read.reserve(qsizetype(fileSize + fileSize / 8));
    for (;;) {
        const qint64 n = file.read(piece.data(), PieceSize);
        if (n < 0 || file.error() != QFileDevice::NoError)
            return false;
        if (n == 0)
            break;
        appendSingleByte(systemTable(), piece.constData(), qsizetype(n), read);
    }
    text = std::move(read);
    return true;
}

bool WriteByteTextFile(const QString &path, const QString &text, bool *allMapped)
{
    return WriteFileSafely(path, ByteTextToBytes(text, allMapped));
}

QString DecodeBytes(const QByteArray &bytes, int codePage, bool *ok)
{
    const int index = codePageIndex(codePage);
    if (index < 0) {
        setOk(ok, false);
        return {};
    }
    if (!CodePages[index].singleByte)
        return decodeUnicode(bytes, codePage, ok);
    setOk(ok, true);
    return decodeSingleByte(singleByteTable(index), bytes);
}

namespace {

// The length of the well-formed UTF-8 sequence that starts at p (1 for an ASCII byte); 0 when none does.
int Utf8SequenceAt(const unsigned char *p, const unsigned char *end)
{
    const unsigned char c = *p;
    int count = 0;
    if (c < 0x80)
        return 1;
    if (c >= 0xC2 && c <= 0xDF)
        count = 1;
    else if (c >= 0xE0 && c <= 0xEF)
        count = 2;
    else if (c >= 0xF0 && c <= 0xF4)
        count = 3;
    else
        return 0;
    for (int i = 1; i <= count; ++i) {
        if (p + i >= end || (p[i] & 0xC0) != 0x80)
            return 0;
    }
    // No overlong form, surrogate or code point beyond U+10FFFF.
    if ((c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] > 0x9F) || (c == 0xF0 && p[1] < 0x90)
        || (c == 0xF4 && p[1] > 0x8F))
        return 0;
    return count + 1;
}

} // namespace

bool IsWellFormedUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p < end) {
        // Eight ASCII bytes at a time: nearly all of a page.
        if (end - p >= 8) {
            quint64 word;
            std::memcpy(&word, p, 8);
            if (!(word & 0x8080808080808080ULL)) {
                p += 8;
                continue;
            }
        }
        const int length = Utf8SequenceAt(p, end);
        if (length == 0)
            return false;
        p += length;
    }
    return true;
}

Utf8Census CountUtf8Sequences(QByteArrayView bytes)
{
    Utf8Census census;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p < end) {
        const int length = Utf8SequenceAt(p, end);
        if (length == 0)
            ++census.strays;
        else if (length > 1)
            ++census.sequences;
        p += std::max(length, 1);
    }
    return census;
}

QByteArray EncodeText(const QString &text, int codePage, bool *ok)
{
    const int index = codePageIndex(codePage);
    if (index < 0) {
        setOk(ok, false);
        return {};
    }
    if (!CodePages[index].singleByte)
        return encodeUnicode(text, codePage, ok);
    return encodeSingleByte(singleByteTable(index), text, ok);
}

QByteArray ByteOrderMark(int codePage)
{
    switch (codePage) {
    case CodePageUtf8:
        return QByteArray("\xEF\xBB\xBF");
    case CodePageUtf16LE:
        return QByteArray("\xFF\xFE");
    case CodePageUtf16BE:
        return QByteArray("\xFE\xFF");
    }
    return {};
}

QString DecodeByteText(const QString &byteText, int codePage, bool *ok)
{
    bool allBytes = true;
    const QString text = DecodeBytes(ByteTextToBytes(byteText, &allBytes), codePage, ok);
    if (!allBytes)
        setOk(ok, false);
    return text;
}

QString EncodeToByteText(const QString &text, int codePage, bool *ok)
{
    return BytesToByteText(EncodeText(text, codePage, ok));
}
