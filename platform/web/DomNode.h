#pragma once

// The node tree behind the document object model: elements, text and comments
// under one document node. Parents own their children; handles (HtmlElement,
// collections, ranges) hold shared pointers, so a removed subtree stays valid
// and simply has no parent any more.

#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

class HtmlDocument;
class Node;
using NodePtr = std::shared_ptr<Node>;

enum class NodeType { Document, Element, Text, Comment };

struct Attribute
{
    QString name; // lower case
    QString value;
    bool bare = false; // written without "=value" (<INPUT CHECKED>)
};

class Node : public std::enable_shared_from_this<Node>
{
public:
    explicit Node(NodeType type)
        : type(type)
    {
    }
    ~Node();
    Node(const Node &) = delete;
    Node &operator=(const Node &) = delete;

    static NodePtr createElement(const QString &tagName);
    static NodePtr createText(const QString &text);
    static NodePtr createComment(const QString &text);

    bool isElement() const { return type == NodeType::Element; }
    bool isText() const { return type == NodeType::Text; }
    bool is(QStringView upperTag) const { return type == NodeType::Element && nameOrText == upperTag; }

    // An element's name in upper case ("DIV", "BASEFONT", "PAGEMOOR"); "" for other nodes.
    const QString &tag() const { return type == NodeType::Element ? nameOrText : NoText; }
    void setTag(QString upperName) { nameOrText = std::move(upperName); }
    // A text or comment node's content; "" for other nodes.
    const QString &data() const { return type == NodeType::Element ? NoText : nameOrText; }
    void setData(QString text) { nameOrText = std::move(text); }
    // The content of a text or comment node, to change in place.
    QString &dataRef() { return nameOrText; }

    // Attributes, looked up case-insensitively (names are stored lower case).
    const Attribute *attribute(QStringView name) const;
    int attributeIndex(QStringView name) const;
    QString attributeValue(QStringView name) const; // "" when absent

    int indexInParent() const;
    Node *parentElement() const; // null above HTML
    bool isInclusiveAncestorOf(const Node *other) const;
    Node *root(); // the topmost ancestor (the document node when connected)
    HtmlDocument *ownerDocument(); // null when detached

    // Deep copy without parent (form state and attributes included).
    NodePtr clone() const;

    // The fields the document-order walk touches come first, close together.
    // sourceIndex and lastDescendantIndex are kept by the document (HtmlDocument::indexOf).
    NodeType type;
    mutable int sourceIndex = -1;
    mutable int lastDescendantIndex = -1; // sourceIndex of the last element below, or sourceIndex
    mutable int parentSlotHint = -1;
    std::vector<NodePtr> children;
    Node *parent = nullptr;

    std::vector<Attribute> attributes;
    HtmlDocument *document = nullptr; // set on the document node only

private:
    // A node is an element or holds text, never both: one string serves as either,
    // which a page of a million nodes feels.
    QString nameOrText;
    static inline const QString NoText;
};

// Tag classes the parser, the serialiser and the text walk share.
namespace HtmlTags {
bool isVoid(QStringView tag); // no end tag: BR, IMG, INPUT...
bool isBlock(QStringView tag); // starts a block box (and a CR LF in the serialised form)
bool keepsWhitespace(QStringView tag); // PRE, TEXTAREA, STYLE, SCRIPT
bool isRawText(QStringView tag); // STYLE, SCRIPT: content written as is
bool isReplaced(QStringView tag); // IMG, INPUT...: shown as one object, content not walked
bool isUnrendered(QStringView tag); // SCRIPT, STYLE, HEAD...: never shown
bool isUrlAttribute(QStringView name); // href, src, ...: always in double quotes
} // namespace HtmlTags
