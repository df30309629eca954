/*
 * Decides how a DuredirBook file's bytes are decoded and finds its root element.
 * DecideBookEncoding settles a DocumentEncoding from the bytes and the input-encoding setting, and
 * DecodeBookBytes decodes once by the charset name it chose. rootStartTagAt skips the prologue for
 * RootElementName and XLinkPrefixOfRoot. CutBinaryParts uses RootElementName to close the text it
 * shortens.
 */
#include "verexa/core/FbLoading.h"

#include "platform/codepage/CodePage.h"
#include "platform/web/HtmlCharset.h"
#include "quillery/core/DuredirBookNamespace.h"
#include "quillery/core/FileOperations.h"
#include "quillery/text/HtmlTextReaders.h"
#include "quillery/text/UnicodeFunctions.h"

#include <QRegularExpression>

namespace verexa {

bool CheckFbFileName(const QString &path)
{
    return FileOperation(FoExtension, path).toLower().startsWith(QLatin1String("fb"));
}

int CodePageOfCharset(const QString &charset)
{
    if (charset == QLatin1String("windows-1252"))
        return 1252;
    if (charset == QLatin1String("windows-1250"))
        return 1250;
    if (charset == QLatin1String("utf-8"))
        return 65001;
    if (charset == QLatin1String("unicode"))
        return 1200;
    return 1251;
}

QString XmlDeclarationFor(const QString &charset)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"") + charset + QStringLiteral("\"?>");
}

QString CharsetMetaTagFor(const QString &charset)
{
    return QStringLiteral("<meta content=\"text/html; charset=") + charset
           + QStringLiteral("\" http-equiv=\"Content-Type\">");
}

DocumentEncoding EncodingFor(const QString &charset)
{
    return {charset, CodePageOfCharset(charset), XmlDeclarationFor(charset), CharsetMetaTagFor(charset)};
}

void MakeXmlDeclaration(QString &charset, QString &declaration, int &codePage)
{
    // "UTF-8" becomes "utf-8" with code page 65001; a name outside the four, "unicode" among them,
    // is written as utf-8.
    charset = charset.toLower();
    static const QStringList kept{QStringLiteral("windows-1251"), QStringLiteral("windows-1252"),
                                  QStringLiteral("windows-1250"), QStringLiteral("utf-8")};
    if (!kept.contains(charset))
        charset = QStringLiteral("utf-8");
    codePage = CodePageOfCharset(charset);
    declaration = XmlDeclarationFor(charset);
}

void SetDefaultIfNotInList(const QStringList &list, QString &value, const QString &defaultValue)
{
    if (!list.contains(value))
        value = defaultValue;
}

namespace {

// The code page a charset name is decoded with: any name the code pages know.
int decodingCodePage(const QString &charset, bool &known)
{
    known = true;
    // "unicode" is answered here, before HtmlCharset is asked. Any other name for which
    // HtmlCharset gives no positive code page is read as windows-1251 and reported through known.
    if (charset == QLatin1String("unicode"))
        return CodePageUtf16LE;
    const int codePage = HtmlCharset::codePageOf(charset);
    if (codePage > 0)
        return codePage;
    known = false;
    return CodePageWindows1251;
}

} // namespace

DecodedBook DecideBookEncoding(const QByteArray &bytes, const QString &inputEncoding)
{
    DecodedBook book;
    const QString byteText = BytesToByteText(bytes.left(4096));
    if (IsUnicodeText(byteText)) {
        // A file that passes the UTF-16 test ignores the input-encoding setting: both the decoding
        // and the declared encoding are "unicode".
        book.encoding = book.declared = EncodingFor(QStringLiteral("unicode"));
    } else {
        DocumentEncoding found = EncodingFor(QStringLiteral("windows-1251"));
        if (bytes.startsWith("\xEF\xBB\xBF"))
            found = EncodingFor(QStringLiteral("utf-8"));
        const qsizetype start = bytes.indexOf("<?xml");
        const qsizetype end = start < 0 ? -1 : bytes.indexOf('>', start);
        // Both positions are -1 when there is no "<?xml", and end stays -1 without a later ">", so
        // only a complete declaration is read.
        if (end > start) {
            const QString declaration = QString::fromLatin1(bytes.mid(start, end - start + 1)).toLower();
            // The file's declaration, lower-cased, is kept even when it names no encoding; then
            // the BOM's choice or windows-1251 stands.
            found.xmlDeclaration = declaration;
            const QString charset = GetAttributeValue(declaration, QStringLiteral("encoding"), false).toLower();
            if (!charset.isEmpty()) {
                found.charset = charset;
                // The name is kept as written rather than limited to the five, so codePage may be
                // 1251 here while DecodeBookBytes decodes by the code page HtmlCharset gives for
                // the name.
                found.codePage = CodePageOfCharset(charset);
                found.metaTag = CharsetMetaTagFor(charset);
            }
        }
        book.declared = found;
        book.encoding = found;
        if (inputEncoding != QLatin1String("original"))
            book.encoding = EncodingFor(inputEncoding.toLower());
    }
    return book;
}

DecodedBook DecodeBookBytes(const QByteArray &bytes, const QString &inputEncoding)
{
    DecodedBook book = DecideBookEncoding(bytes, inputEncoding);
    bool known = true;
    // Decoding goes by the charset name, not by encoding.codePage, which is 1251 for any name
    // outside the five.
    const int codePage = decodingCodePage(book.encoding.charset, known);
    if (!known)
        book.unknownCharset = book.encoding.charset;
    book.text = DecodeBytes(bytes, codePage);
    book.hasCharRefs = book.encoding.codePage != 65001 && HasNumericCharRefs(book.text);
    return book;
}

namespace {

// Where the root's start tag begins ("<"), after the declaration, comments, processing
// instructions and a DOCTYPE; -1 when there is none.
qsizetype rootStartTagAt(const QString &text)
{
    qsizetype at = 0;
    const auto skipPast = [&](QLatin1StringView end) {
        const qsizetype found = text.indexOf(end, at);
        at = found < 0 ? text.size() : found + end.size();
    };
    // When skipPast finds no end, it sets at to the text's size, so an unclosed comment or
    // instruction ends the walk with -1, as does a "<" that is the last character.
    while ((at = text.indexOf(u'<', at)) >= 0 && at + 1 < text.size()) {
        const QChar next = text.at(at + 1);
        if (QStringView(text).mid(at).startsWith(QLatin1StringView("<!--"))) {
            skipPast(QLatin1StringView("-->"));
        } else if (next == u'?') {
            skipPast(QLatin1StringView("?>"));
        } else if (next == u'!') {
            // A DOCTYPE; its internal subset in brackets may hold ">".
            const qsizetype bracket = text.indexOf(u'[', at);
            const qsizetype close = text.indexOf(u'>', at);
            // A "[" before the first ">" opens an internal subset: "<!DOCTYPE r [<!ENTITY e
            // '>'>]>" is skipped past "]" and then past the ">" after it.
            if (bracket >= 0 && (close < 0 || bracket < close))
                skipPast(QLatin1StringView("]"));
            skipPast(QLatin1StringView(">"));
        } else {
            return at;
        }
    }
    return -1;
}

} // namespace

QString RootElementName(const QString &text)
{
    const qsizetype at = rootStartTagAt(text);
    if (at < 0)
        return {};
    qsizetype end = at + 1;
    // The name ends at a blank, ">" or "/": "<r/>" gives "r", and a prefix stays, so "<p:r a='1'>"
    // gives "p:r".
    while (end < text.size() && !text.at(end).isSpace() && text.at(end) != u'>' && text.at(end) != u'/')
        ++end;
    return text.mid(at + 1, end - at - 1);
}

std::optional<QString> XLinkPrefixOfRoot(const QString &text)
{
    const qsizetype at = rootStartTagAt(text);
    const qsizetype end = at < 0 ? -1 : text.indexOf(u'>', at);
    if (end < 0)
        return std::nullopt;
    static const QRegularExpression declaration(
        QStringLiteral("\\sxmlns:([A-Za-z_][\\w.-]*)\\s*=\\s*(['\"])([^'\"]*)\\2"));
    const QString tag = text.mid(at, end - at);
    for (const QRegularExpressionMatch &m : declaration.globalMatch(tag)) {
        if (m.captured(3) == XLinkNamespaceUri)
            return m.captured(1);
    }
    return QString();
}

bool CutBinaryParts(QString &text, QString &binaries)
{
    binaries.clear();
    const qsizetype first = text.indexOf(QLatin1String("<binary"));
    if (first < 0)
        return true;
    const qsizetype last = text.lastIndexOf(QLatin1String("</binary>"));
    if (last < first)
        return false;
    // "</binary>" is 9 characters, so the cut takes in the last end tag.
    const qsizetype end = last + 9;
    binaries = text.mid(first, end - first);
    QString root = RootElementName(text.left(first));
    if (root.isEmpty())
        root = QStringLiteral("DuredirBook");
    // Whatever followed the last "</binary>" is dropped, the root's own end tag included, and one
    // end tag replaces it: "<r><a/><binary>x</binary></r>" leaves "<r><a/></r>".
    text = text.left(first) + QStringLiteral("</") + root + u'>';
    return true;
}

} // namespace verexa
