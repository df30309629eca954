/*
 * Turns a node tree into HTML text. Writer walks elements depth first with its own stack: a start
 * tag, then the children, then an end tag unless the element is void. Text goes through
 * appendEscapedText, except under a raw-text element, where it is written as stored. attributeText
 * chooses the quoting with needsQuotes and escapes the value with appendAttributeValue. The append
 * forms build onto text the caller already holds, and Writer records where it began so that the CR
 * LF rule counts from there.
 */
#include "platform/web/HtmlSerializer.h"

namespace HtmlSerializer {

namespace {

// True for an empty value or one holding a blank, a quote, "=", "<", ">" or a backtick: "left"
// stays bare, while "a b" and "" get quotes.
bool needsQuotes(QStringView value)
{
    if (value.isEmpty())
        return true;
    for (QChar c : value) {
        switch (c.unicode()) {
        case u' ':
        case u'\t':
        case u'\r':
        case u'\n':
        case u'"':
        case u'\'':
        case u'=':
        case u'<':
        case u'>':
        case u'`':
            return true;
        default:
            break;
        }
    }
    return false;
}

// "&" is escaped only where it could read as a character reference, so odd
// markers like "&$@&%@GH[[" survive as written.
void appendAttributeValue(QString &out, QStringView value, bool quoted)
{
    for (qsizetype i = 0; i < value.size(); ++i) {
        QChar c = value[i];
        // Only quoted values need "&quot;": needsQuotes forces quotes on any value that holds a
        // double quote.
        if (c == u'&' && i + 1 < value.size() && (value[i + 1].isLetter() || value[i + 1] == u'#'))
            out.append(u"&amp;");
        else if (c == u'"' && quoted)
            out.append(u"&quot;");
        else
            out.append(c);
    }
}

class Writer
{
public:
    // `start` is the string's length when the Writer is made, so only text this Writer writes
    // counts when deciding whether a block tag needs a CR LF.
    Writer(QString &out)
        : out(out)
        , start(out.size())
    {
    }

    // `raw` is true when the parent is a raw-text element, and then text is written unescaped.
    // Comment data goes between the markers unchanged.
    void writeNode(const Node &node, bool raw)
    {
        switch (node.type) {
        case NodeType::Text:
            if (raw)
                out.append(node.data());
            else
                appendEscapedText(out, node.data());
            break;
        case NodeType::Comment:
            out.append(u"<!--");
            out.append(node.data());
            out.append(u"-->");
            break;
        case NodeType::Element:
            writeElement(node);
            break;
        case NodeType::Document:
            writeChildren(node);
            break;
        }
    }

    void writeChildren(const Node &parent)
    {
        bool raw = parent.isElement() && HtmlTags::isRawText(parent.tag());
        for (const auto &child : parent.children)
            writeNode(*child, raw);
    }

private:
    // Depth first with an explicit stack: pages may nest deeply.
    void writeElement(const Node &root)
    {
        struct Frame
        {
            const Node *node;
            size_t next;
            bool raw;
        };
        std::vector<Frame> stack;
        writeStartTag(root);
        if (HtmlTags::isVoid(root.tag()))
            return;
        stack.push_back({&root, 0, HtmlTags::isRawText(root.tag())});
        while (!stack.empty()) {
            Frame &top = stack.back();
            if (top.next >= top.node->children.size()) {
                writeEndTag(*top.node);
                stack.pop_back();
                continue;
            }
            const Node &child = *top.node->children[top.next++];
            if (!child.isElement()) {
                writeNode(child, top.raw);
                continue;
            }
            writeStartTag(child);
            // Void children get a start tag only and are never pushed, so they get no end tag and
            // their children are not written.
            if (!HtmlTags::isVoid(child.tag()))
                stack.push_back({&child, 0, HtmlTags::isRawText(child.tag())});
        }
    }

    void writeStartTag(const Node &e)
    {
        // Example: outerHTML of a P begins "<P>" with no break before it, while a DIV inside that
        // P is written as "\r\n<DIV>".
        if (HtmlTags::isBlock(e.tag()) && out.size() > start)
            out.append(u"\r\n");
        out.append(u'<');
        out.append(e.tag());
        for (const Attribute &a : e.attributes) {
            out.append(u' ');
            out.append(attributeText(a));
        }
        out.append(u'>');
    }

    void writeEndTag(const Node &e)
    {
        out.append(u"</");
        out.append(e.tag());
        out.append(u'>');
    }

    QString &out;
    qsizetype start;
};

} // namespace

QString attributeText(const Attribute &a)
{
    // A bare attribute is written as its name alone, except checked, which is written as
    // "CHECKED".
    if (a.bare)
        return a.name == u"checked" ? QStringLiteral("CHECKED") : a.name;
    QString text = a.name;
    text.append(u'=');
    // Example: align=left stays bare, href=x becomes href="x", and a title of "a b" is quoted
    // because of its blank.
    bool quoted = HtmlTags::isUrlAttribute(a.name) || a.name == u"style" || needsQuotes(a.value);
    if (quoted)
        text.append(u'"');
    appendAttributeValue(text, a.value, quoted);
    if (quoted)
        text.append(u'"');
    return text;
}

void appendEscapedText(QString &out, QStringView text, NoBreakSpace noBreakSpace)
{
    // `plain` marks the start of the run not yet written, so a run of ordinary characters goes out
    // in one append. Example "a<b": at i=1, "a" and "&lt;" are appended and plain becomes 2; the
    // tail "b" is appended after the loop.
    qsizetype plain = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const char16_t *entity = nullptr;
        switch (c) {
        case u'&':
            entity = u"&amp;";
            break;
        case u'<':
            entity = u"&lt;";
            break;
        case u'>':
            entity = u"&gt;";
            break;
        case 0x00A0:
            if (noBreakSpace == NoBreakSpace::Character)
                continue;
            entity = u"&nbsp;";
            break;
        default:
            continue;
        }
        out.append(text.mid(plain, i - plain));
        out.append(QStringView(entity));
        plain = i + 1;
    }
    out.append(text.mid(plain));
}

void appendOuterHTML(QString &out, const Node &node)
{
    Writer(out).writeNode(node, false);
}

void appendInnerHTML(QString &out, const Node &node)
{
    Writer(out).writeChildren(node);
}

QString outerHTML(const Node &node)
{
    QString out;
    appendOuterHTML(out, node);
    return out;
}

QString innerHTML(const Node &node)
{
    QString out;
    appendInnerHTML(out, node);
    return out;
}

} // namespace HtmlSerializer
