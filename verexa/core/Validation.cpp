#include "verexa/core/Validation.h"

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlSchema.h"
#include "quillery/core/DuredirBookNamespace.h"
#include "verexa/core/FileLines.h"
#include "verexa/core/VerexaDefinition.h"
#include "verexa/core/ViewAmpersands.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstring>

namespace verexa {

namespace {

QString cleanedReason(QString reason)
{
    reason.remove(QStringLiteral("\r\n"));
    reason.remove(u'\n');
    if (!DuredirBookNamespace.isEmpty()) {
        reason.remove(u'{' + DuredirBookNamespace + u'}', Qt::CaseInsensitive);
        reason.remove(DuredirBookNamespace, Qt::CaseInsensitive);
    }
    return reason;
}

const XmlSchema &noSchema()
{
    static const XmlSchema none;
    return none;
}

// The schema compiled once and kept while its file stays as it was: each validation only parses the book.
const XmlSchema &compiledSchema(const QString &path)
{
    static XmlSchema schema;
    static QString compiledPath;
    static QDateTime compiledTime;
    const QDateTime modified = QFileInfo(path).lastModified();
    if (path != compiledPath || modified != compiledTime || !schema.IsLoaded()) {
        (void)schema.Load(path);
        compiledPath = path;
        compiledTime = modified;
    }
    return schema;
}

QString namespaceText(const QString &uri)
{
    return uri.isEmpty() ? QStringLiteral("in no namespace") : QStringLiteral("in the namespace \"") + uri + u'"';
}

// A root the schema does not declare, said plainly: what the book has and what the schema takes.
QString rootMismatchReason(const QString &reason, const XmlSchema &schema)
{
    static const QRegularExpression refusedRoot(
        QStringLiteral("^Element '(?:\\{([^}]*)\\})?([^']+)': No matching global declaration available for the "
                       "validation root"));
    const QRegularExpressionMatch found = refusedRoot.match(reason);
    if (!found.hasMatch() || !schema.IsLoaded())
        return {};
    QStringList expected = schema.GlobalElementNames();
    for (QString &name : expected)
        name = u'<' + name + u'>';
    const QString names = expected.size() > 1 ? expected.mid(0, expected.size() - 1).join(QLatin1String(", "))
                                                    + QStringLiteral(" or ") + expected.constLast()
                                              : expected.join(QString());
    return QStringLiteral("The root element is <") + found.captured(2) + QStringLiteral("> ")
           + namespaceText(found.captured(1)) + QStringLiteral("; the schema expects ") + names + u' '
           + namespaceText(schema.TargetNamespace());
}

// A plain text, or blanks only: the parser's words for it ("Document is empty", "Extra content
// at the end of the document") depend on how it is cut, and say nothing to the user.
const QString NoXmlReason = QStringLiteral("the text does not begin with a tag: it is no XML, no Duredir Book");

bool beginsWithTag(const QByteArray &utf8)
{
    const QByteArrayView text = utf8.startsWith("\xEF\xBB\xBF") ? QByteArrayView(utf8).sliced(3) : QByteArrayView(utf8);
    for (const char byte : text) {
        if (!std::strchr(" \t\r\n", byte) || byte == 0)
            return byte == '<';
    }
    return false;
}

const QRegularExpression &tagMismatch()
{
    static const QRegularExpression pattern(
        QStringLiteral("^Opening and ending tag mismatch: (\\S+) line (\\d+) and (\\S+)"));
    return pattern;
}

const QRegularExpression &unclosedAtEnd()
{
    static const QRegularExpression pattern(QStringLiteral("^Premature end of data in tag (\\S+) line (\\d+)"));
    return pattern;
}

struct NamedTag {
    QString name;
    qsizetype line = 0; // in the parsed text; 0 when the reason names no tag
};

// The unclosed start tag a parser's reason names, with its line.
NamedTag unclosedTagOf(const QString &reason)
{
    for (const QRegularExpression *pattern : {&tagMismatch(), &unclosedAtEnd()}) {
        if (const QRegularExpressionMatch m = pattern->match(reason); m.hasMatch())
            return {m.captured(1), m.captured(2).toLongLong()};
    }
    return {};
}

// The parser's words for the faults a hand makes most, in ours; an unclosed tag is said to
// stand on `tagLine`.
QString readableParseReason(const QString &reason, qsizetype tagLine)
{
    static const QRegularExpression undefinedEntity(QStringLiteral("^Entity '([^']*)' not defined"));
    if (const QRegularExpressionMatch m = tagMismatch().match(reason); m.hasMatch())
        return QStringLiteral("the element <") + m.captured(1) + QStringLiteral("> of line ") + QString::number(tagLine)
               + QStringLiteral(" is not closed: </") + m.captured(3) + QStringLiteral("> comes first");
    if (const QRegularExpressionMatch m = unclosedAtEnd().match(reason); m.hasMatch())
        return QStringLiteral("the element <") + m.captured(1) + QStringLiteral("> of line ") + QString::number(tagLine)
               + QStringLiteral(" is not closed before the end of the book");
    if (reason.startsWith(QLatin1String("xmlParseEntityRef: no name")))
        return QStringLiteral("an \"&\" that begins no entity: write \"&amp;\" for the character itself");
    if (reason.startsWith(QLatin1String("EntityRef: expecting ';'")))
        return QStringLiteral("an \"&\" whose entity does not end with \";\": write \"&amp;\" for the character "
                              "itself");
    if (const QRegularExpressionMatch m = undefinedEntity.match(reason); m.hasMatch())
        return QStringLiteral("the entity \"&") + m.captured(1)
               + QStringLiteral(";\" is not defined: write \"&amp;\" for an \"&\" of the text");
    // The text begins with a tag (a text that does not is said so before), but no element follows the
    // declaration, comments and instructions: text an instruction closed early leaves, or the end of the book.
    if (reason.startsWith(QLatin1String("Document is empty")) || reason.startsWith(QLatin1String("Start tag expected")))
        return QStringLiteral("no root element begins here: before it only the declaration, comments and "
                              "instructions may stand");
    if (reason.startsWith(QLatin1String("StartTag: invalid element name")))
        return QStringLiteral("a \"<\" that begins no tag: write \"&lt;\" for the character itself");
    return reason;
}

// libxml2 counts lines by their LF alone: a CR that ends a line by itself (an old Mac file, or
// mixed line ends) becomes an LF, one byte for one, so that positions stay and every line end counts.
QByteArray withLineFeeds(const QByteArray &utf8)
{
    qsizetype cr = utf8.indexOf('\r');
    while (cr >= 0 && cr + 1 < utf8.size() && utf8.at(cr + 1) == '\n')
        cr = utf8.indexOf('\r', cr + 2);
    if (cr < 0)
        return utf8; // no copy of a book whose lines all end in LF or CR LF
    QByteArray fed = utf8;
    char *bytes = fed.data();
    for (qsizetype i = cr; i < fed.size(); ++i) {
        if (bytes[i] == '\r' && (i + 1 == fed.size() || bytes[i + 1] != '\n'))
            bytes[i] = '\n';
    }
    return fed;
}

// UTF-16 units of a run of UTF-8: one per character, two for those beyond the BMP.
qsizetype utf16Length(const char *utf8, qsizetype bytes)
{
    qsizetype units = 0;
    for (qsizetype i = 0; i < bytes; ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if ((byte & 0xC0) != 0x80)
            units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

// The byte of the text where a position (in UTF-16 units) stands.
qsizetype byteOfPosition(const QByteArray &utf8, qsizetype position)
{
    qsizetype units = 0;
    qsizetype i = 0;
    for (; i < utf8.size() && units < position; ++i) {
        const auto byte = static_cast<unsigned char>(utf8.at(i));
        if ((byte & 0xC0) != 0x80)
            units += byte >= 0xF0 ? 2 : 1;
    }
    while (i < utf8.size() && (static_cast<unsigned char>(utf8.at(i)) & 0xC0) == 0x80)
        ++i;
    return i;
}

// Whether `<tag` at `at` is a whole name ("<p>" and "<p " are, "<pre" is not).
bool namesTag(const QByteArray &utf8, qsizetype at, qsizetype nameSize)
{
    const qsizetype after = at + nameSize;
    return after >= utf8.size() || (utf8.at(after) != 0 && std::strchr(" \t\r\n/>", utf8.at(after)));
}

// Whether the element whose start tag begins at `at` is still open at byte `end`: its own end
// tag has not come by then (elements of its name opened in between close first).
bool openUntil(const QByteArray &utf8, qsizetype at, qsizetype end, const QByteArray &name)
{
    const QByteArray start = '<' + name;
    const QByteArray close = "</" + name;
    int depth = 0;
    for (qsizetype i = at; i < end;) {
        const qsizetype tag = utf8.indexOf('<', i);
        if (tag < 0 || tag >= end)
            break;
        const qsizetype tagEnd = utf8.indexOf('>', tag);
        const QByteArrayView rest = QByteArrayView(utf8).sliced(tag); // a view: the book is not copied per tag
        if (rest.startsWith(close) && namesTag(utf8, tag, close.size())) {
            if (--depth == 0)
                return false;
        } else if (rest.startsWith(start) && namesTag(utf8, tag, start.size())
                   && !(tagEnd > 0 && utf8.at(tagEnd - 1) == '/')) {
            ++depth;
        }
        i = tag + 1;
    }
    return depth > 0;
}

// Just after the "<" of the last `<tag` on line `line` (from 1) whose element is still open at
// `errorPosition`, as a position in the text; the line's start when there is none; -1 when
// there is no such line. Another element of that name opened and closed later on the same line
// is not the one the parser names.
qsizetype startTagOnLine(const QByteArray &utf8, qsizetype line, const QString &tag, qsizetype errorPosition)
{
    qsizetype start = 0;
    for (qsizetype n = 1; n < line; ++n) {
        const qsizetype lineFeed = utf8.indexOf('\n', start);
        if (lineFeed < 0)
            return -1;
        start = lineFeed + 1;
    }
    const qsizetype lineFeed = utf8.indexOf('\n', start);
    const qsizetype end = lineFeed < 0 ? utf8.size() : lineFeed;
    const qsizetype errorByte = errorPosition < 0 ? utf8.size() : byteOfPosition(utf8, errorPosition);
    const QByteArray name = tag.toUtf8();
    const QByteArray needle = '<' + name;
    for (qsizetype at = utf8.lastIndexOf(needle, end - 1); at >= start; at = utf8.lastIndexOf(needle, at - 1)) {
        if (namesTag(utf8, at, needle.size()) && openUntil(utf8, at, errorByte > at ? errorByte : end, name))
            return utf16Length(utf8.constData(), at + 1);
        if (at == 0)
            break;
    }
    return utf16Length(utf8.constData(), start);
}

// The line, from 1, of a position in the text.
qsizetype lineOfPosition(const QByteArray &utf8, qsizetype position)
{
    qsizetype units = 0;
    qsizetype line = 1;
    for (qsizetype i = 0; i < utf8.size() && units < position; ++i) {
        const auto byte = static_cast<unsigned char>(utf8.at(i));
        if ((byte & 0xC0) != 0x80)
            units += byte >= 0xF0 ? 2 : 1;
        if (byte == '\n')
            ++line;
    }
    return line;
}

} // namespace

ValidationResult ValidateFb2Text(const QString &text, bool againstSchema, const QString &schemaPath,
                                 const FileLineMap *fileLines)
{
    return ValidateFb2Utf8(text.toUtf8(), againstSchema, schemaPath, fileLines);
}

ValidationResult ValidateFb2Utf8(const QByteArray &bookUtf8, bool againstSchema, const QString &schemaPath,
                                 const FileLineMap *fileLines)
{
    const QByteArray utf8 = withLineFeeds(bookUtf8);
    ValidationResult result;
    XmlDocument document;
    const XmlSchema &schema = againstSchema ? compiledSchema(schemaPath) : noSchema();
    if (againstSchema)
        DuredirBookNamespace = DuredirBookNamespaceUri;
    const bool parsed = document.ParseUtf8(utf8);
    const bool valid = parsed && (!againstSchema || document.Validate(schema));
    if (!valid) {
        const auto lineOf = [&](qsizetype position) {
            const std::optional<FilePlace> place = fileLines ? fileLines->PlaceOf(position) : std::nullopt;
            return place ? place->line : lineOfPosition(utf8, position);
        };
        const QString reason = document.Error().reason;
        result.position = document.Error().position;
        const NamedTag named = parsed ? NamedTag() : unclosedTagOf(reason);
        qsizetype namedLine = named.line;
        if (named.line > 0) {
            if (const qsizetype tag = startTagOnLine(utf8, named.line, named.name, result.position); tag >= 0) {
                result.position = tag;
                namedLine = lineOf(tag);
            }
        }
        result.reason = parsed ? rootMismatchReason(reason, schema) : QString();
        if (!parsed && !beginsWithTag(utf8)) {
            result.reason = NoXmlReason;
            result.position = 0;
        }
        if (result.reason.isEmpty())
            result.reason = cleanedReason(parsed ? reason : readableParseReason(reason, namedLine));
        if (result.position >= 0) {
            const std::optional<FilePlace> place = fileLines ? fileLines->PlaceOf(result.position) : std::nullopt;
            result.line = place ? place->line : lineOfPosition(utf8, result.position);
            result.shownPosition = place ? place->position : result.position;
        }
    }
    const QString mode = againstSchema ? QStringLiteral("schema") : QStringLiteral("namespace");
    if (result.reason.isEmpty())
        result.resultText = QStringLiteral("No errors (against ") + mode + u')';
    else if (parsed)
        result.resultText = QStringLiteral("Error against schema. ") + result.reason;
    else if (document.Error().namespaceRule)
        result.resultText = QStringLiteral("Error against namespace. ") + result.reason;
    else // a fault of the XML form, whichever check was asked for
        result.resultText = QStringLiteral("XML error. ") + result.reason;
    result.genreError = result.resultText.contains(QLatin1String("'genre'"));
    return result;
}

bool HasXmlParseError(const QString &text)
{
    XmlDocument document;
    return !document.Parse(text);
}

qsizetype ViewCaretDistance(const QString &text, qsizetype position)
{
    if (position < 0)
        return 0;
    return ViewLengthOfText(QStringView(text).left(position));
}

} // namespace verexa
