#include "verexa/core/Validation.h"

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlSchema.h"
#include "quillery/core/DuredirBookNamespace.h"
#include "verexa/core/VerexaDefinition.h"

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

// The parser's words for the faults a hand makes most, in ours. `namedLine` gets the line of
// an unclosed start tag that the reason names (0 when it names none), and `namedTag` its name.
QString readableParseReason(const QString &reason, qsizetype &namedLine, QString &namedTag)
{
    static const QRegularExpression mismatch(
        QStringLiteral("^Opening and ending tag mismatch: (\\S+) line (\\d+) and (\\S+)"));
    static const QRegularExpression unclosedAtEnd(QStringLiteral("^Premature end of data in tag (\\S+) line (\\d+)"));
    static const QRegularExpression undefinedEntity(QStringLiteral("^Entity '([^']*)' not defined"));
    namedLine = 0;
    if (const QRegularExpressionMatch m = mismatch.match(reason); m.hasMatch()) {
        namedTag = m.captured(1);
        namedLine = m.captured(2).toLongLong();
        return QStringLiteral("the element <") + namedTag + QStringLiteral("> of line ") + m.captured(2)
               + QStringLiteral(" is not closed: </") + m.captured(3) + QStringLiteral("> comes first");
    }
    if (const QRegularExpressionMatch m = unclosedAtEnd.match(reason); m.hasMatch()) {
        namedTag = m.captured(1);
        namedLine = m.captured(2).toLongLong();
        return QStringLiteral("the element <") + namedTag + QStringLiteral("> of line ") + m.captured(2)
               + QStringLiteral(" is not closed before the end of the book");
    }
    if (reason.startsWith(QLatin1String("xmlParseEntityRef: no name")))
        return QStringLiteral("an \"&\" that begins no entity: write \"&amp;\" for the character itself");
    if (reason.startsWith(QLatin1String("EntityRef: expecting ';'")))
        return QStringLiteral("an \"&\" whose entity does not end with \";\": write \"&amp;\" for the character "
                              "itself");
    if (const QRegularExpressionMatch m = undefinedEntity.match(reason); m.hasMatch())
        return QStringLiteral("the entity \"&") + m.captured(1)
               + QStringLiteral(";\" is not defined: write \"&amp;\" for an \"&\" of the text");
    if (reason.startsWith(QLatin1String("Document is empty")) || reason.startsWith(QLatin1String("Start tag expected")))
        return NoXmlReason;
    if (reason.startsWith(QLatin1String("StartTag: invalid element name")))
        return QStringLiteral("a \"<\" that begins no tag: write \"&lt;\" for the character itself");
    return reason;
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

// Just after the "<" of the last `<tag` on line `line` (from 1), as a position in the text;
// the line's start when the tag is not there; -1 when there is no such line.
qsizetype startTagOnLine(const QByteArray &utf8, qsizetype line, const QString &tag)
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
    const QByteArray needle = '<' + tag.toUtf8();
    for (qsizetype at = utf8.lastIndexOf(needle, end - 1); at >= start; at = utf8.lastIndexOf(needle, at - 1)) {
        const qsizetype after = at + needle.size();
        if (after >= utf8.size() || (utf8.at(after) != 0 && std::strchr(" \t\r\n/>", utf8.at(after))))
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

ValidationResult ValidateFb2Text(const QString &text, bool againstSchema, const QString &schemaPath)
{
    return ValidateFb2Utf8(text.toUtf8(), againstSchema, schemaPath);
}

ValidationResult ValidateFb2Utf8(const QByteArray &utf8, bool againstSchema, const QString &schemaPath)
{
    ValidationResult result;
    XmlDocument document;
    const XmlSchema &schema = againstSchema ? compiledSchema(schemaPath) : noSchema();
    if (againstSchema)
        DuredirBookNamespace = DuredirBookNamespaceUri;
    const bool parsed = document.ParseUtf8(utf8);
    const bool valid = parsed && (!againstSchema || document.Validate(schema));
    if (!valid) {
        const QString reason = document.Error().reason;
        result.position = document.Error().position;
        qsizetype namedLine = 0;
        QString namedTag;
        result.reason = parsed ? rootMismatchReason(reason, schema) : QString();
        if (!parsed && !beginsWithTag(utf8)) {
            result.reason = NoXmlReason;
            result.position = 0;
        }
        if (result.reason.isEmpty())
            result.reason = cleanedReason(parsed ? reason : readableParseReason(reason, namedLine, namedTag));
        if (namedLine > 0) {
            const qsizetype tag = startTagOnLine(utf8, namedLine, namedTag);
            if (tag >= 0)
                result.position = tag;
        }
        if (result.position >= 0)
            result.line = lineOfPosition(utf8, result.position);
    }
    const QString mode = againstSchema ? QStringLiteral("schema") : QStringLiteral("namespace");
    if (result.reason.isEmpty())
        result.resultText = QStringLiteral("No errors (against ") + mode + u')';
    else
        result.resultText = QStringLiteral("Error against ") + mode + QStringLiteral(". ") + result.reason;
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
    return position - QStringView(text).left(position).count(u'\r');
}

} // namespace verexa
