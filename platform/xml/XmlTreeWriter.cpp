/*
 * Serialises a libxml2 document tree into one UTF-8 string by recursive descent, then returns it
 * as a QString. WriteXmlTree builds the table of characters to write as numeric references, and
 * writeNode and writeElement walk the nodes. Every text run and attribute value passes through
 * appendEscaped, which escapes markup characters and sends the plain runs between them through
 * appendReferences. The Writer carries the output and the reference table through the whole walk.
 */
#include "platform/xml/XmlTreeWriter.h"

#include <libxml/tree.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

struct Writer {
    std::string out;
    // Each pair holds the UTF-8 bytes of one character and its reference, e.g. U+00A0 gives the
    // bytes C2 A0 and "&#160;".
    std::vector<std::pair<std::string, std::string>> references; // UTF-8 of a character, its reference
};

// Replaces the UTF-8 sequences of the characters written as references.
void appendReferences(Writer &w, std::string_view text)
{
    if (w.references.empty()) {
        w.out += text;
        return;
    }
    // Tries every reference at the current byte; with no match one byte is copied as it is, so a
    // character missing from the table passes byte by byte, and its continuation bytes, which no
    // UTF-8 sequence starts with, never match.
    size_t at = 0;
    while (at < text.size()) {
        bool replaced = false;
        for (const auto &[utf8, reference] : w.references) {
            if (text.compare(at, utf8.size(), utf8) == 0) {
                w.out += reference;
                at += utf8.size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            w.out += text[at++];
        // Runs of bytes below 0x7F are copied straight, without trying the table.
        while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x7F)
            w.out += text[at++];
    }
}

void appendEscaped(Writer &w, const xmlChar *text, bool attribute)
{
    if (!text)
        return;
    std::string &out = w.out;
    const char *plainStart = reinterpret_cast<const char *>(text);
    // flush writes the plain run from plainStart up to end, the only place where the reference
    // table applies.
    auto flush = [&](const xmlChar *end) {
        appendReferences(w, std::string_view(plainStart, size_t(reinterpret_cast<const char *>(end) - plainStart)));
    };
    // Only seven bytes need handling and all are ASCII, so testing single bytes never splits a
    // UTF-8 sequence.
    for (const xmlChar *c = text; *c; ++c) {
        if (*c != '&' && *c != '<' && *c != '>' && *c != '"' && *c != '\t' && *c != '\n' && *c != '\r')
            continue;
        flush(c);
        plainStart = reinterpret_cast<const char *>(c + 1);
        switch (*c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        // In attributes '>' stays as it is, while double quotes, TAB and LF become references: the
        // value is written inside double quotes, and a reader turns a raw TAB or LF in an
        // attribute into a space.
        case '>': out += attribute ? ">" : "&gt;"; break;
        case '"': out += attribute ? "&quot;" : "\""; break;
        case '\t': out += attribute ? "&#9;" : "\t"; break;
        case '\n': out += attribute ? "&#10;" : "\n"; break;
        case '\r': out += attribute ? "&#13;" : "&#13;"; break;
        default: break;
        }
    }
    // The last plain run, after the final escaped byte.
    flush(text + xmlStrlen(text));
}

void appendName(std::string &out, const xmlNs *ns, const xmlChar *name)
{
    if (ns && ns->prefix) {
        out += reinterpret_cast<const char *>(ns->prefix);
        out += ':';
    }
    out += reinterpret_cast<const char *>(name);
}

bool hasElementOnlyContent(const xmlNode *element)
{
    // An element without children counts as not element-only; writeElement writes it as "<name/>"
    // before asking.
    if (!element->children)
        return false;
    // Any text, CDATA or entity reference child keeps the whole element inline; comments and
    // processing instructions do not, so <a><!-- x --><b/></a> is laid out one child a line.
    for (const xmlNode *child = element->children; child; child = child->next) {
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE
            || child->type == XML_ENTITY_REF_NODE)
            return false;
    }
    return true;
}

void newLine(std::string &out, int level)
{
    out += "\r\n";
    out.append(size_t(level), '\t');
}

void writeNode(Writer &w, const xmlNode *node, int level);

void writeElement(Writer &w, const xmlNode *element, int level)
{
    std::string &out = w.out;
    out += '<';
    appendName(out, element->ns, element->name);
    // Namespace declarations made on this element come before its attributes, as xmlns or
    // xmlns:prefix.
    for (const xmlNs *ns = element->nsDef; ns; ns = ns->next) {
        out += " xmlns";
        if (ns->prefix) {
            out += ':';
            out += reinterpret_cast<const char *>(ns->prefix);
        }
        out += "=\"";
        appendEscaped(w, ns->href, true);
        out += '"';
    }
    for (const xmlAttr *attribute = element->properties; attribute; attribute = attribute->next) {
        out += ' ';
        appendName(out, attribute->ns, attribute->name);
        out += "=\"";
        // An attribute's value is held as child nodes; the content of each is escaped and joined.
        for (const xmlNode *part = attribute->children; part; part = part->next)
            appendEscaped(w, part->content, true);
        out += '"';
    }
    if (!element->children) {
        out += "/>";
        return;
    }
    out += '>';
    const bool block = hasElementOnlyContent(element);
    // In block layout each child starts its own line one TAB deeper: at level 0 a child follows CR
    // LF and one TAB, and the end tag follows CR LF alone.
    for (const xmlNode *child = element->children; child; child = child->next) {
        if (block)
            newLine(out, level + 1);
        writeNode(w, child, level + 1);
    }
    if (block)
        newLine(out, level);
    out += "</";
    appendName(out, element->ns, element->name);
    out += '>';
}

void writeNode(Writer &w, const xmlNode *node, int level)
{
    std::string &out = w.out;
    const char *content = reinterpret_cast<const char *>(node->content);
    switch (node->type) {
    case XML_ELEMENT_NODE: writeElement(w, node, level); break;
    case XML_TEXT_NODE: appendEscaped(w, node->content, false); break;
    // CDATA and comment content is written raw, as it was read.
    case XML_CDATA_SECTION_NODE:
        out += "<![CDATA[";
        out += content ? content : "";
        out += "]]>";
        break;
    case XML_COMMENT_NODE:
        out += "<!--";
        out += content ? content : "";
        out += "-->";
        break;
    // The space and content are written only when the instruction has content, so <?pi?> comes
    // back without a space.
    case XML_PI_NODE:
        out += "<?";
        out += reinterpret_cast<const char *>(node->name);
        if (content && *content) {
            out += ' ';
            out += content;
        }
        out += "?>";
        break;
    case XML_ENTITY_REF_NODE:
        out += '&';
        out += reinterpret_cast<const char *>(node->name);
        out += ';';
        break;
    // Any other node type writes nothing.
    default: break;
    }
}

} // namespace

QString WriteXmlTree(_xmlDoc *document, const QString &asReferences)
{
    if (!document)
        return {};
    Writer w;
    // One reference per QChar, with its UTF-16 code unit as the decimal number.
    for (const QChar c : asReferences)
        w.references.emplace_back(QString(c).toStdString(), "&#" + std::to_string(c.unicode()) + ';');
    std::string &out = w.out;
    // The declaration carries no encoding, since the result is a QString whatever encoding the
    // document declared.
    out += "<?xml version=\"1.0\"?>";
    // A DOCTYPE is left out; every other top-level node, such as a comment before the root, starts
    // on its own line at level 0.
    for (const xmlNode *node = document->children; node; node = node->next) {
        if (node->type == XML_DTD_NODE)
            continue;
        out += "\r\n";
        writeNode(w, node, 0);
    }
    out += "\r\n";
    return QString::fromUtf8(out.data(), qsizetype(out.size()));
}
