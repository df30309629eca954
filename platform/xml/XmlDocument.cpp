#include "platform/xml/XmlDocument.h"

#include "platform/xml/XmlSafety.h"
#include "platform/xml/XmlSchema.h"
#include "platform/xml/XmlTreeWriter.h"

#include <QByteArray>

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/SAX2.h>
#include <libxml/xmlschemas.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

constexpr int MaxNesting = 256;
constexpr qsizetype MaxTextBytes = 10 * 1000 * 1000;
// libxml2 checks every attribute of a start tag against all those before it, so
// one element with 100,000 attributes keeps it busy for minutes; a start tag with
// more than this many is refused before parsing (a book's elements have a handful).
constexpr int MaxAttributes = 1000;

// Where an element's tags stand in the UTF-8 text: the "<" of its start tag
// and the "<" of its end tag (-1 for an empty element).
struct TagOffsets {
    qsizetype start = -1;
    qsizetype end = -1;
};

// The byte offset of the first start tag with more than MaxAttributes
// attributes, or -1. One pass: text is skipped to the next "<"; comments,
// CDATA sections and processing instructions are skipped whole.
qsizetype crowdedStartTag(const QByteArray &utf8)
{
    const char *const begin = utf8.constData();
    const char *const end = begin + utf8.size();
    const auto skipPast = [end](const char *from, const char *close) {
        const size_t length = strlen(close);
        const char *found = std::search(from, end, close, close + length);
        return found == end ? end : found + length;
    };
    const char *at = begin;
    while (at < end && (at = static_cast<const char *>(memchr(at, '<', size_t(end - at))))) {
        const std::string_view rest(at, size_t(end - at));
        if (rest.starts_with("<!--")) {
            at = skipPast(at + 4, "-->");
            continue;
        }
        if (rest.starts_with("<![CDATA[")) {
            at = skipPast(at + 9, "]]>");
            continue;
        }
        if (rest.starts_with("<?")) {
            at = skipPast(at + 2, "?>");
            continue;
        }
        const char *const tag = at;
        int attributes = 0;
        char quote = 0;
        for (++at; at < end; ++at) {
            const char c = *at;
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '=') {
                if (++attributes > MaxAttributes)
                    return tag - begin;
            } else if (c == '>' || c == '<') {
                break;
            }
        }
    }
    return -1;
}

} // namespace

struct XmlDocument::Impl {
    QByteArray utf8;
    xmlDocPtr doc = nullptr;
    XmlError error;
    qsizetype errorByte = -1; // byte offset of the error in utf8
    // One entry an element, found through the element's _private (its index + 1):
    // cheaper than a map from node to offsets in both time and memory.
    std::vector<TagOffsets> offsets;
    xmlParserCtxtPtr parser = nullptr; // only while parsing
    int depth = 0;
    qsizetype textRun = 0; // bytes of text since the last tag

    ~Impl() { xmlFreeDoc(doc); }

    void reset()
    {
        xmlFreeDoc(doc);
        doc = nullptr;
        error = {};
        errorByte = -1;
        offsets.clear();
        depth = 0;
        textRun = 0;
    }

    qsizetype consumed() const { return qsizetype(xmlByteConsumed(parser)); }

    void fail(const QString &reason, qsizetype byteOffset)
    {
        if (!error.reason.isEmpty())
            return;
        error.reason = reason;
        errorByte = byteOffset;
    }

    // Refuses the rest of the document with our own reason.
    void stop(const QString &reason)
    {
        if (error.reason.isEmpty())
            error.refused = true;
        fail(reason, consumed());
        xmlStopParser(parser);
    }

    void recordStart(xmlNode *element, qsizetype start)
    {
        offsets.push_back({start, -1});
        element->_private = reinterpret_cast<void *>(quintptr(offsets.size()));
    }

    TagOffsets *offsetsOf(const xmlNode *element)
    {
        const auto index = quintptr(element->_private);
        return index > 0 && index <= offsets.size() ? &offsets[index - 1] : nullptr;
    }

    qsizetype characterIndex(qsizetype byteOffset) const
    {
        if (byteOffset < 0)
            return -1;
        byteOffset = std::min(byteOffset, utf8.size());
        return QString::fromUtf8(utf8.constData(), byteOffset).size();
    }
};

namespace {

XmlDocument::Impl *implOf(void *context)
{
    return static_cast<XmlDocument::Impl *>(static_cast<xmlParserCtxtPtr>(context)->_private);
}

bool isBlankByte(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Just past the first `close` from `from` on; the text's end when there is none.
qsizetype pastFirst(const QByteArray &utf8, qsizetype from, const char *close)
{
    const qsizetype found = utf8.indexOf(close, from);
    return found < 0 ? utf8.size() : found + qsizetype(strlen(close));
}

// Just past the ">" of the start tag whose "<" is at `lt`. The parser took the tag, so a quote in it
// only ever opens or closes an attribute's value.
qsizetype startTagEnd(const QByteArray &utf8, qsizetype lt)
{
    char quote = 0;
    for (qsizetype at = lt + 1; at < utf8.size(); ++at) {
        const char c = utf8.at(at);
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return at + 1;
        }
    }
    return utf8.size();
}

// Where a node of the parsed tree stands in the text: its bytes [start, end).
struct Extent {
    const xmlNode *node = nullptr;
    qsizetype start = 0;
    qsizetype end = 0;
};

// The children from `child` on, with where each stands, read in step with the text from `from`
// (where their parent's content begins). Text never holds a "<", so every other child begins at
// the next "<"; sections of CDATA that follow one another are one node. `whole` turns false at a
// child this reading does not know (a DOCTYPE): the list stops before it.
std::vector<Extent> childExtents(XmlDocument::Impl &d, const xmlNode *child, qsizetype from, bool &whole)
{
    const QByteArray &utf8 = d.utf8;
    std::vector<Extent> extents;
    whole = true;
    for (qsizetype at = from; child; child = child->next) {
        Extent extent{child, utf8.indexOf('<', at), 0};
        switch (child->type) {
        case XML_ELEMENT_NODE:
            if (const TagOffsets *tags = d.offsetsOf(child)) {
                extent.start = tags->start;
                extent.end = tags->end >= 0 ? pastFirst(utf8, tags->end, ">") : startTagEnd(utf8, tags->start);
            } else {
                whole = false;
            }
            break;
        case XML_TEXT_NODE:
            extent.start = at;
            extent.end = extent.start;
            break;
        case XML_COMMENT_NODE: extent.end = pastFirst(utf8, extent.start + 4, "-->"); break;
        case XML_PI_NODE: extent.end = pastFirst(utf8, extent.start + 2, "?>"); break;
        case XML_CDATA_SECTION_NODE:
            extent.end = pastFirst(utf8, extent.start + 9, "]]>");
            while (QByteArrayView(utf8).sliced(extent.end).startsWith("<![CDATA["))
                extent.end = pastFirst(utf8, extent.end + 9, "]]>");
            break;
        default: whole = false; break;
        }
        if (extent.start < 0 || !whole) {
            whole = false;
            break;
        }
        if (child->type == XML_TEXT_NODE) { // up to the next markup
            const qsizetype lt = utf8.indexOf('<', extent.start);
            extent.end = lt < 0 ? utf8.size() : lt;
        }
        extents.push_back(extent);
        at = extent.end;
    }
    return extents;
}

// Where the content of an element begins, or of the document (after its XML declaration).
qsizetype contentStart(XmlDocument::Impl &d, const xmlNode *parent)
{
    if (parent->type == XML_ELEMENT_NODE) {
        const TagOffsets *tags = d.offsetsOf(parent);
        return tags ? startTagEnd(d.utf8, tags->start) : -1;
    }
    const bool declared = d.utf8.startsWith("<?xml") && d.utf8.size() > 5 && isBlankByte(d.utf8.at(5));
    return declared ? pastFirst(d.utf8, 5, "?>") : 0;
}

// Just after the "<" of the comment the parser found unclosed, or -1. The parser stops at the end of
// the text; the comment opens at the first markup after the last whole child of the element it is in.
qsizetype unclosedCommentByte(XmlDocument::Impl &d)
{
    const xmlNode *parent = d.parser->node ? d.parser->node : reinterpret_cast<const xmlNode *>(d.parser->myDoc);
    const qsizetype from = parent ? contentStart(d, parent) : -1;
    if (from < 0)
        return -1;
    bool whole = true;
    const std::vector<Extent> extents = childExtents(d, parent->children, from, whole);
    const qsizetype lt = whole ? d.utf8.indexOf('<', extents.empty() ? from : extents.back().end) : -1;
    return lt >= 0 && QByteArrayView(d.utf8).sliced(lt).startsWith("<!--") ? lt + 1 : -1;
}

// libxml2's own limits, in our words; empty for any other message.
QString boundReason(const QString &message)
{
    if (message.contains(QLatin1String("Excessive depth")))
        return QStringLiteral("elements are nested deeper than %1 levels").arg(MaxNesting);
    if (message.contains(QLatin1String("huge text node")) || message.contains(QLatin1String("huge input"))
        || message.contains(QLatin1String("too long")))
        return QStringLiteral("a text of the document is longer than 10 MB: ") + message;
    return {};
}

void onParserError(void *data, xmlErrorPtr error)
{
    auto *d = static_cast<XmlDocument::Impl *>(data);
    if (!error || error->level < XML_ERR_ERROR)
        return;
    QString message = QString::fromUtf8(error->message ? error->message : "parse error").trimmed();
    // Fed in pieces, libxml2 calls a text that ends inside an element "extra content"; name the open element,
    // as it does for a text read whole.
    if (error->code == XML_ERR_DOCUMENT_END && d->parser && d->parser->node
        && d->parser->node->type == XML_ELEMENT_NODE)
        message = QStringLiteral("Premature end of data in tag %1 line %2")
                      .arg(QString::fromUtf8(reinterpret_cast<const char *>(d->parser->node->name)))
                      .arg(xmlGetLineNo(d->parser->node));
    const QString bound = boundReason(message);
    if (!bound.isEmpty() && d->error.reason.isEmpty())
        d->error.refused = true;
    if (d->error.reason.isEmpty())
        d->error.namespaceRule = error->domain == XML_FROM_NAMESPACE;
    qsizetype at = d->consumed();
    if (error->code == XML_ERR_COMMENT_NOT_FINISHED && d->error.reason.isEmpty())
        if (const qsizetype comment = unclosedCommentByte(*d); comment >= 0)
            at = comment;
    d->fail(bound.isEmpty() ? message : bound, at);
}

void onInternalSubset(void *context, const xmlChar *name, const xmlChar *externalId, const xmlChar *systemId)
{
    if (externalId || systemId) {
        implOf(context)->stop(QStringLiteral("the DOCTYPE names an external subset, which is never read"));
        return;
    }
    xmlSAX2InternalSubset(context, name, externalId, systemId);
}

void onEntityDecl(void *context, const xmlChar *, int, const xmlChar *, const xmlChar *, xmlChar *)
{
    implOf(context)->stop(QStringLiteral("the DOCTYPE declares entities, which are not allowed"));
}

qsizetype lastIndexBefore(const QByteArray &text, char c, qsizetype before)
{
    return before <= 0 ? -1 : text.lastIndexOf(c, before - 1);
}

void onStartElement(void *context, const xmlChar *localName, const xmlChar *prefix, const xmlChar *uri,
                    int namespaceCount, const xmlChar **namespaces, int attributeCount, int defaulted,
                    const xmlChar **attributes)
{
    auto *d = implOf(context);
    d->textRun = 0;
    if (++d->depth > MaxNesting) {
        d->stop(QStringLiteral("elements are nested deeper than %1 levels").arg(MaxNesting));
        return;
    }
    xmlSAX2StartElementNs(context, localName, prefix, uri, namespaceCount, namespaces, attributeCount, defaulted,
                          attributes);
    if (xmlNode *node = d->parser->node)
        d->recordStart(node, lastIndexBefore(d->utf8, '<', d->consumed()));
}

void onEndElement(void *context, const xmlChar *localName, const xmlChar *prefix, const xmlChar *uri)
{
    auto *d = implOf(context);
    --d->depth;
    d->textRun = 0;
    if (const xmlNode *node = d->parser->node) {
        if (TagOffsets *offsets = d->offsetsOf(node)) {
            const qsizetype lt = lastIndexBefore(d->utf8, '<', d->consumed());
            offsets->end = lt > offsets->start ? lt : -1;
        }
    }
    xmlSAX2EndElementNs(context, localName, prefix, uri);
}

void onCharacters(void *context, const xmlChar *text, int length)
{
    auto *d = implOf(context);
    d->textRun += length;
    if (d->textRun > MaxTextBytes) {
        d->stop(QStringLiteral("a text of the document is longer than 10 MB"));
        return;
    }
    xmlSAX2Characters(context, text, length);
}

// Where the text stands that an element of elements only (or of none) may not hold: its first
// character other than a blank, or just after the "<" of a CDATA section; -1 when none is found.
qsizetype strayTextByte(XmlDocument::Impl &d, const xmlNode *element)
{
    bool whole = true;
    const qsizetype from = contentStart(d, element);
    if (from < 0)
        return -1;
    for (const Extent &child : childExtents(d, element->children, from, whole)) {
        if (child.node->type == XML_CDATA_SECTION_NODE)
            return child.start + 1;
        if (child.node->type == XML_TEXT_NODE && !xmlIsBlankNode(child.node)) {
            qsizetype at = child.start;
            while (at < child.end && isBlankByte(d.utf8.at(at)))
                ++at;
            return at;
        }
    }
    return -1;
}

// A schema error's place: after "<" of the start tag for an unexpected element
// or an attribute, at the text an element may not hold, after "</" of the end tag
// for the element's value or children.
qsizetype schemaErrorByte(XmlDocument::Impl &d, const xmlError &error)
{
    const auto *node = static_cast<const xmlNode *>(error.node);
    if (!node)
        return -1;
    bool atStart = false;
    if (node->type == XML_ATTRIBUTE_NODE) {
        node = node->parent;
        atStart = true;
    }
    const QString message = QString::fromUtf8(error.message ? error.message : "");
    if (message.contains(QLatin1String("not expected")) || message.contains(QLatin1String("validation root"))
        || message.contains(QLatin1String("attribute"), Qt::CaseInsensitive))
        atStart = true;
    const TagOffsets *found = d.offsetsOf(node);
    if (!found)
        return -1;
    if (message.contains(QLatin1String("Character content")))
        if (const qsizetype text = strayTextByte(d, node); text >= 0)
            return text;
    if (atStart || found->end < 0)
        return found->start + 1;
    return found->end + 2;
}

struct SchemaErrorSink {
    XmlDocument::Impl *d;
};

void onSchemaError(void *data, xmlErrorPtr error)
{
    auto *d = static_cast<SchemaErrorSink *>(data)->d;
    if (!error || error->level < XML_ERR_ERROR || !d->error.reason.isEmpty())
        return;
    d->fail(QString::fromUtf8(error->message ? error->message : "not valid").trimmed(), schemaErrorByte(*d, *error));
}

} // namespace

XmlDocument::XmlDocument() : d(std::make_unique<Impl>()) {}
XmlDocument::~XmlDocument() = default;

bool XmlDocument::Parse(const QString &text, bool dropBlanks)
{
    return ParseUtf8(text.toUtf8(), dropBlanks);
}

bool XmlDocument::ParseUtf8(const QByteArray &utf8, bool dropBlanks)
{
    InstallXmlEntityGuard();
    d->reset();
    d->utf8 = utf8;
    if (const qsizetype crowded = crowdedStartTag(d->utf8); crowded >= 0) {
        d->fail(QStringLiteral("an element has more than %1 attributes").arg(MaxAttributes), crowded + 1);
        d->error.refused = true;
        d->error.position = d->characterIndex(d->errorByte);
        return false;
    }
    if (d->utf8.isEmpty()) {
        d->error.reason = QStringLiteral("the document is empty");
        d->error.position = 0;
        return false;
    }
    // Fed in pieces, libxml2 keeps only the part it has not read yet, never a second copy of the whole text.
    xmlParserCtxtPtr parser = xmlCreatePushParserCtxt(nullptr, nullptr, nullptr, 0, nullptr);
    if (!parser) {
        d->error.reason = QStringLiteral("the XML parser cannot start");
        d->error.position = 0;
        return false;
    }
    int options = XML_PARSE_NONET | XML_PARSE_BIG_LINES | XML_PARSE_IGNORE_ENC | XML_PARSE_NOWARNING;
    if (dropBlanks)
        options |= XML_PARSE_NOBLANKS;
    xmlCtxtUseOptions(parser, options);
    parser->_private = d.get();
    d->parser = parser;
    xmlSAXHandler *sax = parser->sax;
    sax->internalSubset = onInternalSubset;
    sax->entityDecl = onEntityDecl;
    sax->startElementNs = onStartElement;
    sax->endElementNs = onEndElement;
    sax->characters = onCharacters;
    if (!dropBlanks)
        sax->ignorableWhitespace = onCharacters;
    xmlSetStructuredErrorFunc(d.get(), onParserError);
    constexpr qsizetype Piece = 256 * 1024;
    for (qsizetype at = 0; at < d->utf8.size() && parser->instate != XML_PARSER_EOF; at += Piece) {
        const qsizetype length = std::min(Piece, d->utf8.size() - at);
        xmlParseChunk(parser, d->utf8.constData() + at, int(length), at + length >= d->utf8.size());
    }
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    xmlDocPtr doc = parser->myDoc;
    parser->myDoc = nullptr;
    const bool wellFormed = parser->wellFormed && parser->nsWellFormed;
    d->parser = nullptr;
    xmlFreeParserCtxt(parser);
    if (d->error.reason.isEmpty() && (!doc || !wellFormed))
        d->fail(QStringLiteral("the document is not well-formed"), qsizetype(d->utf8.size()));
    if (!d->error.reason.isEmpty()) {
        xmlFreeDoc(doc);
        d->offsets.clear();
        d->error.position = d->characterIndex(d->errorByte);
        return false;
    }
    d->doc = doc;
    return true;
}

bool XmlDocument::Validate(const XmlSchema &schema)
{
    if (!d->doc) {
        if (d->error.reason.isEmpty())
            d->error.reason = QStringLiteral("nothing to validate");
        return false;
    }
    if (!schema.IsLoaded()) {
        d->fail(schema.Reason().isEmpty() ? QStringLiteral("no schema") : schema.Reason(), -1);
        return false;
    }
    xmlSchemaValidCtxtPtr validator = xmlSchemaNewValidCtxt(static_cast<xmlSchemaPtr>(schema.Handle()));
    SchemaErrorSink sink{d.get()};
    xmlSchemaSetValidStructuredErrors(validator, onSchemaError, &sink);
    const int result = xmlSchemaValidateDoc(validator, d->doc);
    xmlSchemaFreeValidCtxt(validator);
    // A negative result is libxml2's own failure: an error too.
    if (result != 0 && d->error.reason.isEmpty())
        d->fail(QStringLiteral("the document could not be validated (%1)").arg(result), -1);
    if (d->error.reason.isEmpty())
        return true;
    d->error.position = d->characterIndex(d->errorByte);
    return false;
}

const XmlError &XmlDocument::Error() const
{
    return d->error;
}

bool XmlDocument::IsParsed() const
{
    return d->doc != nullptr;
}

QString XmlDocument::TreeText(const QString &asReferences) const
{
    return WriteXmlTree(d->doc, asReferences);
}
