/*
 * Maps charset names to code pages and converts HTML pages between bytes and text. A static table
 * lists each known charset with its canonical name, code page and aliases, and find resolves any
 * name against it. Decoding takes the charset from a byte-order mark, else from the first <meta>
 * that declares one in the page's first 4 KB, else windows-1251. It then decodes through the
 * code-page library or Qt's decoders. Encoding builds a reverse byte table once per charset and
 * writes characters outside it as numeric character references.
 */
#include "platform/web/HtmlCharset.h"

#include "platform/codepage/CodePage.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

#include <map>

namespace HtmlCharset {

namespace {

// One known charset: the canonical lower-case name reported to callers, its code page, and other
// names that resolve to it.
struct CharsetInfo
{
    const char *name; // canonical
    int codePage;
    std::vector<const char *> aliases;
};

const std::vector<CharsetInfo> &charsets()
{
    // find returns the first entry whose name or alias matches, so a name listed twice would
    // resolve to the earlier entry; "utf-16" is the little-endian code page.
    static const std::vector<CharsetInfo> list = {
        {"utf-8", CodePageUtf8, {"utf8", "unicode-1-1-utf-8"}},
        {"utf-16", CodePageUtf16LE, {"unicode", "utf-16le", "ucs-2"}},
        {"utf-16be", CodePageUtf16BE, {"unicodefffe"}},
        {"windows-1251", CodePageWindows1251, {"cp1251", "x-cp1251"}},
        {"windows-1252", CodePageWindows1252, {"cp1252", "us-ascii", "ascii"}},
        {"windows-1250", CodePageWindows1250, {"cp1250", "x-cp1250"}},
        {"windows-1257", CodePageWindows1257, {"cp1257"}},
        {"iso-8859-1", CodePageIso8859_1, {"latin1", "iso8859-1", "l1"}},
        {"iso-8859-2", CodePageIso8859_2, {"latin2", "iso8859-2", "l2"}},
        {"iso-8859-4", CodePageIso8859_4, {"latin4", "iso8859-4", "l4"}},
        {"iso-8859-5", CodePageIso8859_5, {"cyrillic", "iso8859-5"}},
        {"ibm852", CodePageIbm852, {"cp852"}},
        {"cp866", CodePageCp866, {"ibm866", "866"}},
        {"koi8-r", CodePageKoi8R, {"koi8", "csKOI8R"}},
        {"koi8-u", CodePageKoi8U, {}},
        {"x-mac-cyrillic", CodePageMacCyrillic, {"mac-cyrillic", "maccyrillic"}},
    };
    return list;
}

const CharsetInfo *find(const QString &charsetName)
{
    // Both sides are compared trimmed and in lower case, so " KOI8-R " and "csKOI8R" both resolve
    // to the koi8-r entry.
    QString key = charsetName.trimmed().toLower();
    for (const CharsetInfo &info : charsets()) {
        if (key == QLatin1String(info.name))
            return &info;
        for (const char *alias : info.aliases) {
            if (key == QString::fromLatin1(alias).toLower())
                return &info;
        }
    }
    return nullptr;
}

bool isUnicode(int codePage)
{
    return codePage == CodePageUtf8 || codePage == CodePageUtf16LE || codePage == CodePageUtf16BE;
}

// The code-page library covers the suite's own code pages; the remaining
// charsets of the encoding chooser are decoded by Qt's converters.
QString decodeWith(const CharsetInfo &info, const QByteArray &bytes, bool *clean = nullptr)
{
    // Only the code-page library reports `clean`; the Qt path leaves it untouched. So does the
    // fallback to the system code page, used when Qt has no converter for the name.
    if (IsSupportedCodePage(info.codePage))
        return DecodeBytes(bytes, info.codePage, clean);
    QStringDecoder decoder(info.name);
    if (!decoder.isValid())
        return DecodeBytes(bytes, SystemCodePage);
    return decoder.decode(bytes);
}

// Character -> byte for a single-byte charset, built once per charset.
const QHash<char16_t, char> &byteTable(const CharsetInfo &info)
{
    // std::map keeps the tables in place while others are added.
    static std::map<int, QHash<char16_t, char>> tables;
    auto it = tables.find(info.codePage);
    if (it != tables.end())
        return it->second;
    // Every byte 0..255 is decoded once to learn which character it stands for.
    QByteArray all(256, 0);
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    QString decoded = decodeWith(info, all);
    QHash<char16_t, char> table;
    // The table is built only when each byte decoded to exactly one character. Otherwise it stays
    // empty, and encodePage writes every non-ASCII character as a reference.
    if (decoded.size() == 256) {
        // Walking down from 255 makes the lowest byte win when two bytes decode to the same
        // character, since the later insert replaces the earlier one. Bytes that decode to the
        // replacement character are left out.
        for (int i = 255; i >= 0; --i) {
            if (decoded[i] != QChar::ReplacementCharacter)
                table.insert(decoded[i].unicode(), char(i));
        }
    }
    // An empty table is cached as well, so it is not rebuilt on the next call.
    return tables.emplace(info.codePage, std::move(table)).first->second;
}

// The charset a page without a byte-order mark is read in.
const CharsetInfo &declaredOrDefault(const QByteArray &bytes)
{
    // Example: charset=cp1251 resolves to the windows-1251 entry; an unknown name or no
    // declaration at all falls back to windows-1251 too.
    const CharsetInfo *declared = find(declaredCharset(bytes));
    // A UTF-16 declaration in bytes without a byte-order mark cannot be true
    // (the declaration itself was readable as ASCII): read such a page as UTF-8.
    if (declared && (declared->codePage == CodePageUtf16LE || declared->codePage == CodePageUtf16BE))
        declared = find(QStringLiteral("utf-8"));
    if (!declared)
        declared = find(QStringLiteral("windows-1251"));
    return *declared;
}

} // namespace

int codePageOf(const QString &charsetName)
{
    const CharsetInfo *info = find(charsetName);
    return info ? info->codePage : -1;
}

QString canonicalName(const QString &charsetName)
{
    const CharsetInfo *info = find(charsetName);
    return info ? QString::fromLatin1(info->name) : QString();
}

QString declaredCharset(const QByteArray &bytes)
{
    // A page declares its charset in its head; 4 KB covers every head the suite writes.
    static const QRegularExpression meta(QStringLiteral("<meta\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*[\"']?\\s*([A-Za-z0-9._:-]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Latin-1 maps each byte to one character, so the ASCII markup of the head stays readable
    // whatever charset the page is in.
    QString head = QString::fromLatin1(bytes.left(4096));
    auto metas = meta.globalMatch(head);
    while (metas.hasNext()) {
        // Each <meta> tag is searched for charset=, quoted or not, and the first hit wins.
        // Example: content="text/html; charset=KOI8-R" gives "koi8-r".
        auto m = charset.match(metas.next().captured(0));
        if (m.hasMatch())
            return m.captured(1).toLower();
    }
    return QString();
}

QString decodePage(const QByteArray &bytes, QString *charset)
{
    // Hands back the decoded text and, when the caller asked for it, the canonical name it was
    // decoded with.
    auto result = [&](const char *name, const QString &text) {
        if (charset)
            *charset = QString::fromLatin1(name);
        return text;
    };
    // A byte-order mark overrides any <meta> declaration.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return result("utf-8", DecodeBytes(bytes, CodePageUtf8));
    if (bytes.startsWith("\xFF\xFE"))
        return result("utf-16", DecodeBytes(bytes, CodePageUtf16LE));
    if (bytes.startsWith("\xFE\xFF"))
        return result("utf-16be", DecodeBytes(bytes, CodePageUtf16BE));
    const CharsetInfo &declared = declaredOrDefault(bytes);
    return result(declared.name, decodeWith(declared, bytes));
}

bool isUtf8Page(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return false;
    // True only for well-formed bytes of a page declaring UTF-8, or UTF-16, which is read as
    // UTF-8. An undeclared page defaults to windows-1251 and gives false.
    return declaredOrDefault(bytes).codePage == CodePageUtf8 && IsWellFormedUtf8(bytes);
}

QByteArray encodePage(const QString &text, const QString &charsetName, Reference form)
{
    const CharsetInfo *info = find(charsetName);
    // An unknown charset name encodes as windows-1251.
    if (!info)
        info = find(QStringLiteral("windows-1251"));
    if (isUnicode(info->codePage))
        return EncodeText(text, info->codePage);
    const QHash<char16_t, char> &table = byteTable(*info);
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        // Code units below 0x80 are written as their own byte, without a table lookup.
        if (c < 0x80) {
            out.append(char(c));
            continue;
        }
        auto hit = table.constFind(c);
        if (hit != table.constEnd()) {
            out.append(*hit);
            continue;
        }
        // A character the charset lacks becomes a reference. A surrogate pair is joined first, so
        // U+1F600 becomes "&#128512;" or "&#x1F600;" rather than two references. A lone surrogate
        // is written as its own code unit.
        char32_t code = c;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(c, text[++i].unicode());
        out.append(form == Reference::Hexadecimal ? "&#x" + QByteArray::number(uint(code), 16).toUpper() + ';'
                                                  : "&#" + QByteArray::number(uint(code)) + ';');
    }
    return out;
}

} // namespace HtmlCharset
