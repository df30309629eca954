#include "platform/web/DomNode.h"

Node::~Node()
{
    // Children outlive us when a handle holds them; they become detached roots.
    // Subtrees nobody else holds are torn down with an explicit stack, so a
    // deeply nested page cannot exhaust the call stack.
    std::vector<NodePtr> pending;
    pending.swap(children);
    while (!pending.empty()) {
        NodePtr child = std::move(pending.back());
        pending.pop_back();
        if (!child)
            continue;
        child->parent = nullptr;
        if (child.use_count() == 1) {
            for (auto &grandChild : child->children)
                pending.push_back(std::move(grandChild));
            child->children.clear();
        }
    }
}

NodePtr Node::createElement(const QString &tagName)
{
    auto node = std::make_shared<Node>(NodeType::Element);
    node->setTag(tagName.toUpper());
    return node;
}

NodePtr Node::createText(const QString &text)
{
    auto node = std::make_shared<Node>(NodeType::Text);
    node->setData(text);
    return node;
}

NodePtr Node::createComment(const QString &text)
{
    auto node = std::make_shared<Node>(NodeType::Comment);
    node->setData(text);
    return node;
}

int Node::attributeIndex(QStringView name) const
{
    // Names are kept in lower case and asked for in lower case nearly always:
    // the exact test answers those; the case-blind one (which folds one
    // character at a time, so only names of one length can match) the rest.
    // Scans of every element of a large book ask this for each element.
    for (size_t i = 0; i < attributes.size(); ++i) {
        const QString &own = attributes[i].name;
        if (own.size() == name.size() && (own == name || own.compare(name, Qt::CaseInsensitive) == 0))
            return int(i);
    }
    return -1;
}

const Attribute *Node::attribute(QStringView name) const
{
    int i = attributeIndex(name);
    return i < 0 ? nullptr : &attributes[size_t(i)];
}

QString Node::attributeValue(QStringView name) const
{
    const Attribute *a = attribute(name);
    return a ? a->value : QString();
}

int Node::indexInParent() const
{
    if (!parent)
        return -1;
    const auto &siblings = parent->children;
    int hint = parentSlotHint;
    if (hint >= 0 && hint < int(siblings.size()) && siblings[size_t(hint)].get() == this)
        return hint;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            parentSlotHint = int(i);
            return int(i);
        }
    }
    return -1;
}

Node *Node::parentElement() const
{
    return parent && parent->type == NodeType::Element ? parent : nullptr;
}

bool Node::isInclusiveAncestorOf(const Node *other) const
{
    for (const Node *n = other; n; n = n->parent) {
        if (n == this)
            return true;
    }
    return false;
}

Node *Node::root()
{
    Node *n = this;
    while (n->parent)
        n = n->parent;
    return n;
}

HtmlDocument *Node::ownerDocument()
{
    Node *top = root();
    return top->type == NodeType::Document ? top->document : nullptr;
}

NodePtr Node::clone() const
{
    auto copy = std::make_shared<Node>(type);
    copy->nameOrText = nameOrText;
    copy->attributes = attributes;
    copy->children.reserve(children.size());
    for (const auto &child : children) {
        NodePtr c = child->clone();
        c->parent = copy.get();
        copy->children.push_back(std::move(c));
    }
    return copy;
}

namespace HtmlTags {

namespace {
// The lists are constant views, so their lengths are known at compile time and most
// comparisons end at the length: the text walks ask these for every element.
template<std::size_t N> bool inList(QStringView tag, const QStringView (&list)[N])
{
    for (QStringView item : list) {
        if (tag == item)
            return true;
    }
    return false;
}
} // namespace

bool isVoid(QStringView tag)
{
    static constexpr QStringView list[]
        = {u"BR",   u"HR",  u"IMG",   u"INPUT",  u"META",  u"LINK",   u"AREA",  u"COL",    u"PARAM",
           u"BASE", u"WBR", u"EMBED", u"SOURCE", u"TRACK", u"KEYGEN", u"FRAME", u"ISINDEX"};
    return inList(tag, list);
}

bool isBlock(QStringView tag)
{
    static constexpr QStringView list[]
        = {u"P",          u"DIV", u"H1", u"H2", u"H3",      u"H4",     u"H5",      u"H6",   u"UL",    u"OL",
           u"LI",         u"DL",  u"DT", u"DD", u"PRE",     u"CENTER", u"ADDRESS", u"FORM", u"TABLE", u"TBODY",
           u"BLOCKQUOTE", u"TR",  u"TD", u"TH", u"CAPTION", u"THEAD",  u"TFOOT",   u"HR"};
    return inList(tag, list);
}

bool isReplaced(QStringView tag)
{
    static constexpr QStringView list[]
        = {u"IMG", u"INPUT", u"TEXTAREA", u"SELECT", u"BUTTON", u"OBJECT", u"EMBED", u"IFRAME"};
    return inList(tag, list);
}

bool isUnrendered(QStringView tag)
{
    static constexpr QStringView list[] = {u"SCRIPT", u"STYLE", u"HEAD", u"TITLE", u"NOSCRIPT"};
    return inList(tag, list);
}

bool keepsWhitespace(QStringView tag)
{
    static constexpr QStringView list[] = {u"PRE", u"TEXTAREA", u"STYLE", u"SCRIPT", u"XMP", u"LISTING", u"PLAINTEXT"};
    return inList(tag, list);
}

bool isRawText(QStringView tag)
{
    static constexpr QStringView list[]
        = {u"STYLE", u"SCRIPT", u"XMP", u"PLAINTEXT", u"NOSCRIPT", u"NOFRAMES", u"IFRAME", u"NOEMBED"};
    return inList(tag, list);
}

bool isUrlAttribute(QStringView name)
{
    static constexpr QStringView list[] = {u"href",   u"src",    u"background", u"action",   u"cite", u"longdesc",
                                           u"usemap", u"lowsrc", u"dynsrc",     u"codebase", u"data"};
    return inList(name, list);
}

} // namespace HtmlTags
