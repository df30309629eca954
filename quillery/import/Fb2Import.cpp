/*
 * Turns an fb2 file into an html0 page in the work folder and returns that page's path, or an
 * empty string with a reason in `failure`. The file is read as byte text (one character per byte)
 * and decoded to UTF-8 byte text. It is then checked: hostile markup and a file with no body are
 * refused, and the user is asked whether to keep a damaged file. Images are restored from the
 * binary elements, the description block is built, and the body is converted. A head, cover and
 * description link go in front and the notes go at the end before the page is tidied and written.
 * BuildFb2DescriptionBlock fills the shared book globals, which bookHead and
 * RemoveRepeatedBookTitle read later, so the clearing, building and reading must keep this order.
 */
#include "quillery/import/Fb2Import.h"

#include "platform/codepage/CodePage.h"
#include "platform/image/ImageService.h"
#include "platform/web/HtmlCharset.h"
#include "quillery/book/Html0Functions.h"
#include "quillery/cleaner/CleanerRun.h"
#include "quillery/core/Base64.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/FontSizeTables.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/core/TextConstants.h"
#include "quillery/import/ContentsFromTitles.h"
#include "quillery/import/EReaderImportSupport.h"
#include "quillery/import/Fb2BodyToHtml0.h"
#include "quillery/import/Fb2Description.h"
#include "quillery/import/Fb2ImportState.h"
#include "quillery/import/Fb2Notes.h"
#include "quillery/import/TxtImportState.h"
#include "quillery/import/XmlTextSections.h"
#include "quillery/text/BookPageHead.h"
#include "quillery/text/BookSignature.h"
#include "quillery/text/CharsetDetection.h"
#include "quillery/text/CharsetLanguageFunctions.h"
#include "quillery/text/HtmlTextReaders.h"
#include "quillery/text/ReplaceEvery.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/TypographicReferences.h"
#include "quillery/text/UnicodeFunctions.h"
#include "quillery/text/Utf8TextVariants.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>

#include <QString>
#include <QStringList>

namespace {

// Quotes the attribute values of the tags this file writes, such as an IMG's src or the
// description link's href.
const QString ImportQuote = QStringLiteral("\"");

// Where one binary element's base64 content lies in the book text, used to decode it into an image
// file.
struct BinaryData
{
    qsizetype start = 0; // just after the start tag's ">"
    qsizetype end = 0; // at "</binary>"
};

// Every binary element by its whole id; the first of two equal ids wins.
QHash<QString, BinaryData> indexBinaries(const QString &text)
{
    // Maps each id to its content span, so that each image tag's href finds its binary element
    // without searching the text again.
    QHash<QString, BinaryData> binaries;
    qsizetype from = 0;
    for (;;) {
        const qsizetype tag = FindExact(text, u"<binary", from);
        if (tag < 0)
            break;
        // A "<binary" with no ">" or no end tag after it ends the scan, and the binaries before it
        // are kept.
        const qsizetype close = text.indexOf(QLatin1Char('>'), tag);
        const qsizetype end = close < 0 ? -1 : FindExact(text, u"</binary>", close);
        if (end < 0)
            break;
        const QString id = GetAttributeValue(text.mid(tag, close - tag + 1), QStringLiteral("id"), true);
        if (!id.isEmpty() && !binaries.contains(id))
            binaries.insert(id, {close + 1, end});
        // The 9 skips "</binary>", so the next search starts after this element.
        from = end + 9;
    }
    return binaries;
}

// The deepest nesting of elements, counted on start and end tags alone.
int nestingDepth(QStringView text)
{
    // Example: "<a><b/><c></c></a>" gives 2, because the self-closing "<b/>" and any "<?" or "<!"
    // tag leave the depth unchanged.
    int depth = 0;
    int deepest = 0;
    qsizetype at = 0;
    while ((at = text.indexOf(QLatin1Char('<'), at)) >= 0) {
        const qsizetype close = text.indexOf(QLatin1Char('>'), at);
        if (close < 0)
            break;
        const QChar next = at + 1 < text.size() ? text[at + 1] : QChar();
        if (next == QLatin1Char('/'))
            depth = qMax(0, depth - 1);
        else if (next != QLatin1Char('?') && next != QLatin1Char('!') && text[close - 1] != QLatin1Char('/'))
            deepest = qMax(deepest, ++depth);
        at = close + 1;
    }
    return deepest;
}

// The book's head (author, title, annotation) is shown when it names both.
bool headShown()
{
    // Both bookHead and the annotation dedup in ImportFb2File use this test, so they agree on
    // whether the head's annotation is shown.
    return !IsEmptyTextUtf8(CurrentBookAuthor, true) && !IsEmptyTextUtf8(CurrentBookTitle, true);
}

// Builds the author and title headings, then the sequence subtitle and annotation when they are
// set; it is empty unless headShown.
QString bookHead(const QString &body)
{
    if (!headShown())
        return QString();
    QString head = "<H2 id=BookAuthor align=center><FONT color=" + BookAuthorColor + ">" + CurrentBookAuthor
        + "</FONT></H2><H2 id=BookTitle align=center><FONT color=" + BookTitleColor + ">" + CurrentBookTitle
        + "</FONT></H2>";
    bool subtitleAdded = false;
    if (!Fb2SequenceSubtitle.isEmpty()) {
        // The subtitle's words with tags removed are compared against the body, because the body
        // holds them as plain text.
        const QString words = TrimAsciiBlanks(RegExpReplace(Fb2SequenceSubtitle, QStringLiteral("<[^>]*>"), QString(), true));
        const qsizetype at = body.indexOf(words);
        // The subtitle is added only when its words are not found in the body's first 200
        // characters (index 0 to 199), so a body that opens with it does not show it twice.
        if (at < 0 || at > 199) {
            head += Fb2SequenceSubtitle;
            subtitleAdded = true;
        }
    }
    if (!Fb2AnnotationHtml.isEmpty()) {
        if (subtitleAdded)
            Fb2AnnotationHtml = "<BR>" + Fb2AnnotationHtml;
        head += Fb2AnnotationHtml;
        const qsizetype firstBreak = body.indexOf(QLatin1String("<BR>"));
        // A closing break is added unless the body already opens with "<BR>" within its first
        // three characters.
        if (firstBreak < 0 || firstBreak > 2)
            head += "<BR>";
    }
    return head;
}

// The letters and digits of an HTML fragment (UTF-8 byte text): what two
// writings of one text have in common.
QString wordCharacters(const QString &html)
{
    // Tags and entities of up to 8 characters are removed before decoding. Example: "<p>Hi, &amp;
    // 2</p>" gives "Hi2".
    const QString wide = DecodeByteText(RegExpReplace(html, QStringLiteral("<[^>]*>|&[^;]{0,8};"), QString(), true),
                                        CodePageUtf8);
    QString letters;
    for (const QChar c : wide) {
        if (c.isLetterOrNumber())
            letters += c;
    }
    return letters;
}

// Files made before the export left the head's annotation out of the body
// hold it twice, in the description and as the body's first annotation: the
// head shows it once, so the body's copy goes.
void dropAnnotationCopy(QString &body, const QString &headAnnotation)
{
    const QLatin1String endTag("</annotation>");
    // Only the body's first annotation is compared. When nothing is set to show, the early return
    // leaves the body untouched.
    const qsizetype start = body.indexOf(QLatin1String("<annotation"));
    const qsizetype close = start < 0 ? -1 : body.indexOf(endTag, start);
    if (close < 0 || headAnnotation.isEmpty())
        return;
    const qsizetype length = close + endTag.size() - start;
    // Comparing letters and digits alone lets the two copies differ in markup, spacing and
    // punctuation and still count as one text.
    if (wordCharacters(body.mid(start, length)) == wordCharacters(headAnnotation))
        body.remove(start, length);
}

// Whether `head` followed by `body` holds `what`, in any case, without joining them.
bool containsInJoined(const QString &head, const QString &body, const QString &what)
{
    if (head.contains(what, Qt::CaseInsensitive) || body.contains(what, Qt::CaseInsensitive))
        return true;
    // A match across the seam needs at most what.size() - 1 characters from each side. Example:
    // head ending "<IM" and body starting "G src" join to find "<IMG src".
    const qsizetype overlap = what.size() - 1;
    QString seam = QStringView(head).last(qMin(overlap, head.size())).toString();
    seam += QStringView(body).first(qMin(overlap, body.size()));
    return seam.contains(what, Qt::CaseInsensitive);
}

// The tidying of line ends and breaks before the book is written.
void tidyBreaks(QString &text)
{
    // The blanks around line ends go first, and each "<BR>" is joined to the line end after it.
    // Breaks once split by line ends are then next to each other for the "<BR>" pass, before each
    // break gets a single line end again.
    CollapseRepeated(text, QStringLiteral(" "), QString(), true);
    ReplaceEvery(text, CrLf + " ", CrLf);
    ReplaceEvery(text, " " + CrLf, CrLf);
    ReplaceEvery(text, "<BR>" + CrLf, QStringLiteral("<BR>"));
    CollapseRepeated(text, QStringLiteral("<BR>"), QString(), true);
    ReplaceEvery(text, QStringLiteral("<BR>"), "<BR>" + CrLf);
    // A heading's closing DIV is not followed by a break, so a title does not get an empty line
    // under it.
    ReplaceEvery(text, "</H2></DIV>" + CrLf + "<BR>", QStringLiteral("</H2></DIV>"));
    CollapseRepeated(text, QStringLiteral(" "), QString(), true);
    CollapseRepeated(text, CrLf, QString(), true);
}

// Line ends after the starts of the structure spans, after "</SPAN>" and after "<BR>".
void breakSourceAtElementSpans(QString &text)
{
    // All the rules are handed to ReplaceEveryOf in one list, so text that one rule inserts is not
    // matched by another.
    QList<TextReplacement> rules;
    for (const char *id : {"title", "subtitle", "epigraph", "cite", "verse", "txtaut"}) {
        const QString start = QStringLiteral("<SPAN id=%1>").arg(QLatin1String(id));
        rules.append({start, start + CrLf});
    }
    rules.append({QStringLiteral("</SPAN>"), "</SPAN>" + CrLf});
    rules.append({QStringLiteral("<BR>"), "<BR>" + CrLf});
    ReplaceEveryOf(text, rules);
    // A span end followed by a break gets two line ends from the rules, and this pass runs
    // afterwards on the result.
    CollapseRepeated(text, CrLf, QString(), true);
}

// The file's bytes as byte text in a buffer with room to grow, so that the
// lengthening passes of an import keep the book where it was read.
bool readByteTextWithRoom(const QString &path, QString &text)
{
    // Cleared first, so a file that cannot be opened leaves an empty text; a read error returns
    // false with the pieces read so far.
    text.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The byte-to-character table is built once, so the per-byte loop only looks values up.
    char16_t byteChars[256];
    for (int code = 0; code < 256; ++code)
        byteChars[code] = ByteTextChar(code).unicode();
    // Room for half again the file's size is reserved for the later passes that lengthen the text.
    text.reserve(file.size() + file.size() / 2);
    // Read in pieces: the bytes are never held whole beside their text.
    QByteArray piece(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 read = file.read(piece.data(), piece.size());
        if (read < 0)
            return false;
        if (read == 0)
            return true;
        const qsizetype at = text.size();
        text.resize(at + read);
        char16_t *out = reinterpret_cast<char16_t *>(text.data()) + at;
        for (qint64 i = 0; i < read; ++i)
            out[i] = byteChars[uchar(piece[i])];
    }
}

// Returns an empty string, so a caller can return it directly as a failed import. An empty reason
// marks an import the user declined.
QString importFailure(QString *failure, const QString &reason)
{
    if (failure)
        *failure = reason;
    return QString();
}

} // namespace

qsizetype LongestTextRun(QStringView text)
{
    // The longest stretch between a ">" and the next "<". Example: "ab<x>cde" gives 3.
    qsizetype longest = 0;
    qsizetype runStart = 0;
    for (qsizetype at = 0; (at = text.indexOf(QLatin1Char('<'), at)) >= 0;) {
        longest = qMax(longest, at - runStart);
        const qsizetype close = text.indexOf(QLatin1Char('>'), at);
        // A "<" with no ">" ends the count without the text after it being measured.
        if (close < 0)
            return longest;
        runStart = at = close + 1;
    }
    return qMax(longest, text.size() - runStart);
}

QString HostileXmlReason(QStringView text)
{
    // Each check gives its own reason. The first match wins, and an empty string means the text
    // passed every check.
    if (FindExact(text, u"<!ENTITY") >= 0)
        return QStringLiteral("the file declares entities of its own, which are not expanded");
    if (nestingDepth(text) > MaxFb2NestingDepth)
        return QStringLiteral("the file's elements are nested deeper than %1 levels").arg(MaxFb2NestingDepth);
    if (LongestTextRun(text) > MaxFb2TextRun)
        return QStringLiteral("the file holds a text of more than %1 characters without markup").arg(MaxFb2TextRun);
    return QString();
}

namespace {

// One fault report in both languages, passed together to KeepDamagedBookText.
struct XmlDamage
{
    QString english;
    QString russian;
};

// Why a text lacks its root element's end tag, or nothing when it has it.
XmlDamage missingRootEnd(const QString &path, QStringView text)
{
    // The root is the first element; a file cut short lacks its end tag near the end.
    qsizetype start = text.indexOf(QLatin1Char('<'));
    // Any "<" not followed by a letter, such as "<?" or "<!", is skipped, so the root is the first
    // real start tag.
    while (start >= 0 && start + 1 < text.size() && !text[start + 1].isLetter())
        start = text.indexOf(QLatin1Char('<'), start + 1);
    if (start < 0)
        return {};
    qsizetype nameEnd = start + 1;
    while (nameEnd < text.size() && !text[nameEnd].isSpace() && text[nameEnd] != QLatin1Char('>')
           && text[nameEnd] != QLatin1Char('/'))
        ++nameEnd;
    // A root that closes itself ("<book/>") is whole; quoted attribute values may hold ">".
    QChar quote;
    qsizetype tagEnd = nameEnd;
    // While a quote is open, a ">" inside it does not end the tag; the same quote character closes
    // it.
    for (; tagEnd < text.size(); ++tagEnd) {
        const QChar c = text[tagEnd];
        if (!quote.isNull())
            quote = c == quote ? QChar() : quote;
        else if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            quote = c;
        else if (c == QLatin1Char('>'))
            break;
    }
    if (tagEnd < text.size() && text[tagEnd - 1] == QLatin1Char('/'))
        return {};
    const QString endTag = QStringLiteral("</") + text.mid(start + 1, nameEnd - start - 1).toString() + QLatin1Char('>');
    // What may follow it (blanks, a comment, an end-of-file mark) is short.
    if (text.last(qMin(text.size(), endTag.size() + 1024)).contains(endTag))
        return {};
    // The byte count comes from the file on disk, so the user can see how much of it arrived.
    const QString read = QString::number(QFileInfo(path).size());
    return {QStringLiteral("it ends before %1; %2 bytes were read").arg(endTag, read),
            QStringLiteral("он обрывается до %1; прочитано %2 байт").arg(endTag, read)};
}

// The damage a section never closed names, in English and Russian.
XmlDamage unclosedSectionDamage(XmlSectionKind kind)
{
    switch (kind) {
    case XmlSectionKind::Comment:
        return {QStringLiteral("a comment is never closed"), QStringLiteral("комментарий не закрыт")};
    case XmlSectionKind::Cdata:
        return {QStringLiteral("a CDATA section is never closed"), QStringLiteral("раздел CDATA не закрыт")};
    case XmlSectionKind::Instruction:
        // An instruction breaks out to the closing return, which also serves any other kind.
        break;
    }
    return {QStringLiteral("a processing instruction is never closed"),
            QStringLiteral("инструкция обработки не закрыта")};
}

} // namespace

bool AcceptDamagedXmlBook(const QString &path, QString &text)
{
    // A missing root end tag alone is reported, but no text is edited for it.
    XmlDamage damage = missingRootEnd(path, text);
    // Every opener never closed goes when the book is kept, so that the text
    // after it stays the book's; each kind of fault is named once.
    QList<TextEdit> openers;
    QList<XmlSectionKind> named;
    for (const XmlSection &section : FindXmlSections(text)) {
        if (section.end >= 0)
            continue;
        // Only the opener's characters are removed, so the section's content stays in the book as
        // text.
        openers.append({section.start, XmlSectionOpenerLength(section.kind), QString()});
        if (named.contains(section.kind))
            continue;
        named.append(section.kind);
        const XmlDamage fault = unclosedSectionDamage(section.kind);
        const QString separator = damage.english.isEmpty() ? QString() : QStringLiteral("; ");
        damage.english += separator + fault.english;
        damage.russian += separator + fault.russian;
    }
    // An undamaged text returns true without asking or editing.
    if (damage.english.isEmpty())
        return true;
    // One question for all that is wrong: a file cut inside a comment is one fault.
    if (!KeepDamagedBookText(path, damage.english, damage.russian))
        return false;
    // The openers are removed only after the user chose to keep the book; a refusal leaves the
    // text as read.
    ApplyTextEdits(text, openers);
    return true;
}

bool DecodeXmlText(QString &text, QString &encoding)
{
    // Compares the first n characters' byte codes with the given bytes, so byte-order marks can be
    // found in byte text.
    const auto starts = [&](const char *bytes, int n) {
        if (text.size() < n)
            return false;
        for (int i = 0; i < n; ++i)
            if (ByteTextCode(text[i]) != (unsigned char)bytes[i])
                return false;
        return true;
    };
    int codePage = -1;
    bool declaredByMark = true;
    // The UTF-8 mark is removed. The UTF-16 marks stay in the text that DecodeByteText is given.
    if (starts("\xEF\xBB\xBF", 3)) {
        text.remove(0, 3);
        codePage = CodePageUtf8;
    } else if (starts("\xFF\xFE", 2)) {
        codePage = CodePageUtf16LE;
    } else if (starts("\xFE\xFF", 2)) {
        codePage = CodePageUtf16BE;
    } else {
        declaredByMark = false;
    }
    if (declaredByMark) {
        encoding = codePage == CodePageUtf8 ? QStringLiteral("utf-8") : QStringLiteral("utf-16");
    } else {
        // A caller's non-empty encoding is used in preference to the declaration's, but only when
        // the declaration names an encoding; otherwise the guess below replaces it.
        if (encoding.isEmpty())
            encoding = GetXmlEncoding(text);
        const QString declaration = text.left(text.indexOf(QLatin1Char('>')) + 1);
        const bool named = declaration.startsWith(QLatin1String("<?xml"))
            && !GetAttributeValue(declaration, QStringLiteral("encoding"), false).isEmpty();
        if (!named) {
            // No encoding named: XML's UTF-8, unless the bytes do not read as UTF-8.
            encoding = ReadsAsUtf8(text) ? QStringLiteral("utf-8") : QStringLiteral("windows-1251");
        }
        codePage = HtmlCharset::codePageOf(encoding);
        // On an unsupported code page, `encoding` keeps the name, which ReadXmlFileText puts in
        // its message.
        if (!IsSupportedCodePage(codePage))
            return false;
    }
    if (codePage != CodePageUtf8) {
        // A non-UTF-8 text is decoded and written again as UTF-8 byte text, so every later pass
        // sees one form.
        const QString wide = DecodeByteText(text, codePage);
        QString utf8 = Utf8ByteText(wide);
        // The declaration now names what the text holds.
        const qsizetype end = utf8.indexOf(QLatin1Char('>'));
        if (utf8.startsWith(QLatin1String("<?xml")) && end > 0)
            utf8.replace(0, end + 1, QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
        text = utf8;
    }
    ReplaceFarHtmlCodesByUtf8(text, false);
    return true;
}

bool ReadXmlFileText(const QString &path, QString &text, QString *failure)
{
    // The two failures set different reasons, and `text` may hold partial or raw bytes after
    // either.
    if (!readByteTextWithRoom(path, text)) {
        importFailure(failure, QStringLiteral("cannot read ") + path);
        return false;
    }
    QString encoding;
    if (!DecodeXmlText(text, encoding)) {
        importFailure(failure, QStringLiteral("unknown encoding \"%1\"").arg(encoding));
        return false;
    }
    return true;
}

void RestoreFb2Images(QString &text, const QString &workFolder, QStringList *leftOut)
{
    // A text with no image tag is left as it is, and its binaries are not indexed.
    if (text.isEmpty() || FindExact(text, u"<image ") < 0)
        return;
    const QHash<QString, BinaryData> binaries = indexBinaries(text);
    QList<TextEdit> edits;
    qsizetype from = 0;
    // At most MaxFb2ImageTags tags are handled. Because n counts every tag, including skipped
    // ones, the file numbers can have gaps.
    for (int n = 1; n <= MaxFb2ImageTags; ++n) {
        ShowStatusMessage(QStringLiteral("...restoring images...") + QString::number(n));
        const qsizetype tag = FindExact(text, u"<image ", from);
        if (tag < 0)
            break;
        const qsizetype close = text.indexOf(QLatin1Char('>'), tag);
        if (close < 0)
            break;
        from = close + 1;
        const QString id = GetAttributeValue(text.mid(tag, close - tag + 1), QStringLiteral("href"), true);
        const auto binary = binaries.constFind(id);
        // A tag with no href, or with no matching binary, is left in the text unchanged.
        if (id.isEmpty() || binary == binaries.constEnd())
            continue;
        const QByteArray data = ByteTextToBytes(Base64Decode(text.mid(binary->start, binary->end - binary->start)));
        QImage picture;
        // A file whose data starts with the PNG signature is named .png, and any other is named
        // .jpg.
        const QString name = QStringLiteral("Fb2toLwIm_%1%2").arg(n).arg(data.startsWith("\x89PNG") ? ".png" : ".jpg");
        if (!LoadImageData(data, picture) || !WriteFileBytes(workFolder + QLatin1Char('/') + name, data)) {
            if (leftOut)
                leftOut->append(id);
            // An image that does not load or cannot be written has its tag removed and its id
            // reported in leftOut.
            edits.append({tag, close + 1 - tag, QString()});
            continue;
        }
        const QString line = "<DIV align=center><IMG src=" + ImportQuote + name + ImportQuote + " align=middle></DIV>";
        edits.append({tag, close + 1 - tag, line});
        // Only a first tag that is restored becomes the cover, replacing any cover tag taken from
        // the description.
        if (n == 1)
            Fb2CoverTag = line;
    }
    // Every edit holds offsets into the unedited text, so they are all applied together at the
    // end.
    ApplyTextEdits(text, edits);
}

QString ImportFb2File(const QString &path, const QString &workFolder, QString *failure, QStringList *leftOut)
{
    ShowStatusMessage(QStringLiteral("...converting fb2 to html0..."));
    // These shared results of a previous import are reset before this book sets them.
    TxtContentsMarkerWritten = false;
    DescriptionHtml0File.clear();
    Fb2CoverTag.clear();
    Fb2AnnotationHtml.clear();
    const QString output = workFolder + QLatin1Char('/') + FileOperation(FoNameWithoutExtension, path) + ".html0";

    QString text;
    if (!ReadXmlFileText(path, text, failure))
        return QString();
    const qsizetype firstBinary = FindExact(text, u"<binary");
    // Only the text before the first binary is checked, so the long base64 runs of the images are
    // not measured as text.
    const QString hostile = HostileXmlReason(firstBinary > 0 ? QStringView(text).left(firstBinary) : QStringView(text));
    if (!hostile.isEmpty())
        return importFailure(failure, hostile);
    // Without a body there is no book: bytes that are no DuredirBook would make an empty one.
    if (text.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive) < 0)
        return importFailure(failure, QStringLiteral("the file holds no book"));
    // A declined book returns an empty reason, which separates it from a failure.
    if (!AcceptDamagedXmlBook(path, text))
        return importFailure(failure, QString());
    // The view reads the book by HTML's rules: what XML reads as text stays text.
    MakeXmlTextReadAsHtml(text);
    // Tags given with the "l:" prefix are rewritten so that RestoreFb2Images finds their
    // "xlink:href".
    ReplaceEvery(text, QStringLiteral("l:href"), QStringLiteral("xlink:href"));

    int position = 0;
    int end = -1;
    QString description;
    QString descriptionText;
    GetElementContent1(text, QStringLiteral("<description>"), QStringLiteral("</description>"), position, end,
                       description, descriptionText, true, true, false, true, true);
    if (!IsEmptyText(descriptionText, true)) {
        const qsizetype cover = description.indexOf(QLatin1String("<image xlink:href="));
        const qsizetype coverEnd = cover >= 0 ? description.indexOf(QLatin1Char('>'), cover) : -1;
        // A description cover kept here is the raw FB2 tag. Only a restored IMG line passes the
        // check before it is put in front.
        if (coverEnd > cover)
            Fb2CoverTag = description.mid(cover, coverEnd - cover + 1);
    }
    RestoreFb2Images(text, workFolder, leftOut);
    // After the images are written the binaries are not needed, so the text ends where they began.
    const qsizetype binary = FindExact(text, u"<binary");
    if (binary > 0)
        text.truncate(binary);

    ShowStatusMessage(QStringLiteral("...converting fb2 to html0: restoring line ends..."));
    NormalizeLineBreaks(text, false);
    MarkFb2NotesBody(text);
    // These are cleared just before BuildFb2DescriptionBlock fills them, so a book without an
    // author or title does not keep the previous book's.
    CurrentBookAuthor.clear();
    CurrentBookTitle.clear();
    Fb2SequenceSubtitle.clear();
    BuildFb2DescriptionBlock(text, workFolder);

    const qsizetype descriptionEnd = text.indexOf(QLatin1String("</description>"), 0, Qt::CaseInsensitive);
    // The 14 is the length of "</description>", so everything up to and including the description
    // is removed.
    if (descriptionEnd >= 0)
        text.remove(0, descriptionEnd + 14);
    const qsizetype body = text.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive);
    if (body >= 0) {
        // The body's start tag goes with everything before it, so the body's content comes first.
        const qsizetype close = text.indexOf(QLatin1Char('>'), body);
        if (close >= 0)
            text.remove(0, close + 1);
        while (text.startsWith(QLatin1Char(' ')))
            text.remove(0, 1);
    }
    RemoveFb2Signature(text);
    // The repeated title is removed only when both author and title are known, which is what it is
    // compared against.
    if (!IsEmptyTextUtf8(CurrentBookAuthor, true) && !IsEmptyTextUtf8(CurrentBookTitle, true))
        RemoveRepeatedBookTitle(text);
    DefaultHtmlCharset = GetInputCharsetName();
    int codePage = CodePageUtf8;
    RunCleanerRules(ImportCleanUpRules, text, codePage, true, QString());
    ReplaceNonStandardSymbolsUtf8(text, true);

    // The notes body is taken out before the conversion and added back after the signature is
    // removed.
    const QString notesBlock = Fb2NotesBodyToNoteBlock(text);
    // This runs before bookHead, which may put "<BR>" in front of the annotation.
    if (headShown())
        dropAnnotationCopy(text, Fb2AnnotationHtml);
    ConvertFb2BodyToHtml0(text, false, false);
    // Head, cover and description link go in front in one edit of the book's buffer.
    QString front = bookHead(text);
    // The cover goes in front only when it is a restored image and neither the head nor the body
    // already holds it.
    if (Fb2CoverTag.contains(QLatin1String("<IMG src")) && !containsInJoined(front, text, Fb2CoverTag))
        front.prepend(Fb2CoverTag);
    if (!Fb2DescriptionHtml.isEmpty())
        front.prepend("<DIV align=center><A id=Duredir_Book_Description||link href=" + ImportQuote
                      + "#Duredir_Book_Description_Name_False" + ImportQuote + ">Duredir Book Description</A></DIV>" + CrLf);
    // Description link, cover and head are inserted at offset 0 in one edit, in the order they
    // were prepended.
    ApplyTextEdits(text, {{0, 0, front}});
    Fb2NotesMarksToNoteBlock(text);
    RemoveSignature(text);
    text += notesBlock;
    // This span marks the book's end of text, where InsertFb2DescriptionIntoText puts the
    // description block.
    text += CrLf + "<SPAN id=FB2TEXTEND></SPAN>";
    AppendSignature(text, true);
    tidyBreaks(text);
    AddRulesBeforeTitles(text);
    NormalizeBrLineBreaks(text);
    RunCleanerRules(ImportCleanUpRules2, text, codePage, true, QString());
    breakSourceAtElementSpans(text);
    if (SwitchOn(ImportMakeContents)) {
        // The caption is in this book's language, not in that of the book shown before.
        DefaultTextEncoding = DetectTextCharset(text).name;
        int anchorCounter = 0;
        MakeContentsFromTitles(text, 2000, anchorCounter, Fb2ContentMarker, true, false, false);
    }
    // The contents marker is always removed, whether or not contents were made.
    text.remove(Fb2ContentMarker);

    MakeImportedHtmlPage(text,
                         MakeHtmlHeader(ImportBackColor, ImportTextColor, QStringLiteral("small"), DefaultViewFontFace, false,
                                        true, false, QStringLiteral("normal"), QStringLiteral("245px"),
                                        QStringLiteral("normal"), false),
                         CrLf + CrLf);
    // The page's characters are reused as the bytes, so `text` is emptied whether or not the write
    // succeeds.
    if (!WriteSpentByteText(output, text))
        return importFailure(failure, QStringLiteral("cannot write ") + output);
    return output;
}

void MakeImportedHtmlPage(QString &body, const QString &header, const QString &ending)
{
    // Both offsets refer to the unedited body, so the ending is added after the original last
    // character and the header goes at 0.
    ApplyTextEdits(body, {{0, 0, header}, {body.size(), 0, ending + QLatin1String("</BODY></HTML>")}});
}

bool WriteSpentByteText(const QString &path, QString &page)
{
    // The bytes take the first half of the page's own buffer, so that no second
    // book-sized buffer is mapped: byte i lies before character i from i = 1 on,
    // and character 0 is read before byte 0 is written.
    const qsizetype size = page.size();
    const char16_t *chars = reinterpret_cast<const char16_t *>(page.data());
    char *bytes = reinterpret_cast<char *>(page.data());
    for (qsizetype i = 0; i < size; ++i) {
        const int code = ByteTextCode(QChar(chars[i]));
        // A character with no byte code is written as "?".
        bytes[i] = code < 0 ? '?' : char(code);
    }
    const bool written = WriteFileBytes(path, QByteArray::fromRawData(bytes, size));
    page.clear();
    return written;
}
