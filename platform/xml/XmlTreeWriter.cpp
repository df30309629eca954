#include "platform/xml/XmlTreeWriter.h"

#include <libxml/tree.h>

#include <string>

namespace {

void appendEscaped(std::string &out, const xmlChar *text, bool attribute)
{
    if (!text)
        return;
    for (const xmlChar *c = text; *c; ++c) {
        switch (*c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += attribute ? ">" : "&gt;"; break;
        case '"': out += attribute ? "&quot;" : "\""; break;
        case '\t': out += attribute ? "&#9;" : "\t"; break;
        case '\n': out += attribute ? "&#10;" : "\n"; break;
        case '\r': out += attribute ? "&#13;" : "&#13;"; break;
        default: out += char(*c);
        }
    }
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
    if (!element->children)
        return false;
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

void writeNode(std::string &out, const xmlNode *node, int level);

void writeElement(std::string &out, const xmlNode *element, int level)
{
    out += '<';
    appendName(out, element->ns, element->name);
    for (const xmlNs *ns = element->nsDef; ns; ns = ns->next) {
        out += " xmlns";
        if (ns->prefix) {
            out += ':';
            out += reinterpret_cast<const char *>(ns->prefix);
        }
        out += "=\"";
        appendEscaped(out, ns->href, true);
        out += '"';
    }
    for (const xmlAttr *attribute = element->properties; attribute; attribute = attribute->next) {
        out += ' ';
        appendName(out, attribute->ns, attribute->name);
        out += "=\"";
        for (const xmlNode *part = attribute->children; part; part = part->next)
            appendEscaped(out, part->content, true);
        out += '"';
    }
    if (!element->children) {
        out += "/>";
        return;
    }
    out += '>';
    const bool block = hasElementOnlyContent(element);
    for (const xmlNode *child = element->children; child; child = child->next) {
        if (block)
            newLine(out, level + 1);
        writeNode(out, child, level + 1);
    }
    if (block)
        newLine(out, level);
    out += "</";
    appendName(out, element->ns, element->name);
    out += '>';
}

void writeNode(std::string &out, const xmlNode *node, int level)
{
    const char *content = reinterpret_cast<const char *>(node->content);
    switch (node->type) {
    case XML_ELEMENT_NODE: writeElement(out, node, level); break;
    case XML_TEXT_NODE: appendEscaped(out, node->content, false); break;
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
    default: break;
    }
}

} // namespace

QString WriteXmlTree(_xmlDoc *document)
{
    std::string out;
    if (!document)
        return {};
    out += "<?xml version=\"1.0\"?>";
    for (const xmlNode *node = document->children; node; node = node->next) {
        if (node->type == XML_DTD_NODE)
            continue;
        out += "\r\n";
        writeNode(out, node, 0);
    }
    out += "\r\n";
    return QString::fromUtf8(out.data(), qsizetype(out.size()));
}
