/*
 * Maps the chooser's encoding names to charsets and rewrites pages for it. The two lists match
 * index for index, and indexIn finds a value without case, so a name and a charset convert both
 * ways through a shared index. An unlisted value gives index -1, and QStringList::value then
 * returns an empty string. The meta-tag helpers find the page's first "<meta content=" tag for the
 * preview and for the charset rewrite. CharsetKeepsEveryByte checks a byte round trip through a
 * code page.
 */
#include "quillery/import/EncodingChoice.h"

#include "platform/codepage/CodePage.h"
#include "platform/web/HtmlCharset.h"
#include "quillery/text/HtmlTextReaders.h"
#include "quillery/text/StringOperations.h"

namespace {

// Files of this many bytes or more are previewed only up to a paragraph after it.
constexpr int PreviewCutAt = 4001;

// The first "<meta content=" through its ">", or "".
QString firstMetaTag(const QString &text)
{
    const qsizetype start = text.indexOf(QLatin1String("<meta content="), 0, Qt::CaseInsensitive);
    const qsizetype end = start >= 0 ? text.indexOf(QLatin1Char('>'), start) : -1;
    // end > start holds only when both were found; with start at -1, end is -1 too.
    return end > start ? text.mid(start, end - start + 1) : QString();
}

qsizetype indexIn(const QStringList &list, const QString &value)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].compare(value, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

const QStringList &EncodingNames()
{
    static const QStringList names = {
        "Western European (Windows)", "Western European (ISO)", "Central European (Windows)",
        "Central European (ISO)",     "Central European (DOS)", "Cyrillic (Windows)",
        "Cyrillic (KOI8-R)",          "Cyrillic (KOI8-U)",      "Cyrillic (ISO)",
        "Cyrillic (DOS)",             "Baltic (Windows)",       "Baltic (ISO)",
        "Unicode (UTF-8)"};
    return names;
}

const QStringList &EncodingCharsets()
{
    static const QStringList charsets = {"windows-1252", "iso-8859-1", "windows-1250", "iso-8859-2", "ibm852",
                                         "windows-1251", "koi8-r",     "koi8-u",       "iso-8859-5", "cp866",
                                         "windows-1257", "iso-8859-4", "utf-8"};
    return charsets;
}

QString GetEncodingNameFromCharset(const QString &charset)
{
    // For example, "KOI8-R" matches "koi8-r" at index 6 and gives "Cyrillic (KOI8-R)".
    return EncodingNames().value(indexIn(EncodingCharsets(), charset));
}

QString GetEncodingCharsetFromName(const QString &name)
{
    return EncodingCharsets().value(indexIn(EncodingNames(), name));
}

QString MakeEncodingMetaTag(const QString &charset)
{
    return "<meta content=\"text/html; charset=" + charset + "\" http-equiv=\"Content-Type\">";
}

QString EncodingPreviewText(const QString &fileText, const QString &charset)
{
    QString text = fileText;
    if (text.size() >= PreviewCutAt) {
        // The search for "<DIV " starts at index 4000. A 5000-character file with "<DIV " at 4200
        // keeps its first 4200 characters; without one there, it stays whole.
        const qsizetype cut = text.indexOf(QLatin1String("<DIV "), PreviewCutAt - 1, Qt::CaseInsensitive);
        if (cut >= 0)
            text.truncate(cut);
        // Link tags become blanks only in a file this large; a smaller one keeps its links.
        text = RegExpReplace(text, QStringLiteral("<A[^>]*>"), QStringLiteral(" "), false);
        text.replace(QLatin1String("</A>"), QLatin1String(" "), Qt::CaseInsensitive);
    }
    const QString meta = firstMetaTag(text);
    if (!meta.isEmpty())
        text.remove(meta, Qt::CaseSensitive);
    return MakeEncodingMetaTag(charset) + text;
}

bool RewriteBookCharset(QString &fileText, const QString &charset)
{
    const QString newTag = MakeEncodingMetaTag(charset);
    const QString oldTag = firstMetaTag(fileText);
    const QString oldCharset = oldTag.isEmpty() ? QString() : GetAttributeValue(oldTag, QStringLiteral("charset"), false);
    // Compared without case, so a page declaring "UTF-8" already counts as "utf-8" and is left
    // unchanged.
    if (oldCharset.compare(charset, Qt::CaseInsensitive) == 0)
        return false;
    if (!oldTag.isEmpty()) {
        // Every copy of the old tag text is replaced.
        fileText.replace(oldTag, newTag, Qt::CaseSensitive);
        return true;
    }
    const qsizetype html = fileText.indexOf(QLatin1String("<html"), 0, Qt::CaseInsensitive);
    if (html >= 0) {
        const qsizetype close = fileText.indexOf(QLatin1Char('>'), html);
        // An "<html" with no ">" after it leaves the text unchanged and returns false.
        if (close < 0)
            return false;
        fileText.insert(close + 1, newTag);
        return true;
    }
    // With neither a meta tag nor "<html", a new "<HTML>" line and the tag go in front.
    fileText = "<HTML>\r\n" + newTag + fileText;
    return true;
}

bool CharsetKeepsEveryByte(const QString &fileText, const QString &charset)
{
    const int codePage = HtmlCharset::codePageOf(charset);
    if (codePage < 0)
        return false;
    bool mapped = false;
    // The text is turned back into the bytes it was read from; `mapped` reports whether that
    // worked.
    const QByteArray bytes = ByteTextToBytes(fileText, &mapped);
    bool decoded = false;
    const QString shown = DecodeBytes(bytes, codePage, &decoded);
    bool encoded = false;
    // The bytes are decoded in the code page and encoded again. Any byte the code page cannot
    // carry back makes the arrays differ, and every step must also report success.
    return mapped && decoded && EncodeText(shown, codePage, &encoded) == bytes && encoded;
}
