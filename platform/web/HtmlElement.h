#pragma once

// A handle to an element, with the members of the old browser object model.
// Handles are reference-counted and stay valid after the element left the
// tree (isConnected() says so). No call throws: on a null or unsuitable
// element a getter gives a neutral value ("", -1, 0, false, a null handle)
// and a mutating call returns false.

#include "platform/web/DomNode.h"

#include <QString>

class ElementCollection;
class HtmlDocument;
class HtmlStyle;

class HtmlElement
{
public:
    HtmlElement() = default;
    explicit HtmlElement(NodePtr node); // null unless `node` is an element
    explicit HtmlElement(Node *node);

    bool isNull() const { return !n; }
    explicit operator bool() const { return bool(n); }
    bool operator==(const HtmlElement &other) const { return n == other.n; }
    Node *node() const { return n.get(); }
    const NodePtr &nodePtr() const { return n; }

    bool isConnected() const;
    HtmlDocument *document() const; // null when detached

    // Identity and tree.
    QString tagName() const;
    QString nodeName() const { return tagName(); }
    QString id() const;
    bool setId(const QString &value);
    QString name() const;
    QString className() const;
    int sourceIndex() const; // position in document.all; -1 when detached
    HtmlElement parentElement() const;
    ElementCollection all() const; // descendants in document order
    ElementCollection children() const; // child elements
    bool contains(const HtmlElement &other) const;

    // Attributes. Names are case-insensitive. getAttribute gives a null
    // QString when the attribute is absent; flag 2 gives the value as
    // written, flag 0 resolves href and src against the document's URL.
    QString getAttribute(const QString &name, int flags = 0) const;
    bool setAttribute(const QString &name, const QString &value, int flags = 1);
    bool removeAttribute(const QString &name, int flags = 1);
    bool hasAttribute(const QString &name) const;

    HtmlStyle style() const;

    // Content as HTML (the serialised form of the editor) and as text.
    QString innerHTML() const;
    bool setInnerHTML(const QString &html);
    QString outerHTML() const;
    bool setOuterHTML(const QString &html); // "" deletes the element
    QString innerText() const;
    bool setInnerText(const QString &text); // CR LF, CR, LF become BR
    QString outerText() const;
    bool setOuterText(const QString &text);
    // "beforeBegin", "afterBegin", "beforeEnd", "afterEnd" (any case).
    bool insertAdjacentHTML(const QString &where, const QString &html);

    // Form state: INPUT value and check box state, TEXTAREA content. Typing
    // into a field goes through setValue, so the serialised form carries it.
    QString value() const;
    bool setValue(const QString &text);
    bool checked() const;
    bool setChecked(bool on);

    // Element properties.
    QString src() const; // resolved like getAttribute("src")
    QString href() const; // resolved like getAttribute("href")
    QString align() const;
    bool setAlign(const QString &value);
    QString width() const; // as written ("80%")
    int border() const;
    ElementCollection rows() const; // TABLE
    ElementCollection cells() const; // TR
    int rowIndex() const; // TR in its table, -1 otherwise
    int cellIndex() const; // TD/TH in its row, -1 otherwise
    QString face() const; // BASEFONT, FONT
    bool setFace(const QString &value);
    int size() const; // BASEFONT/FONT size 1..7 (3 when absent)
    bool setSize(int value);
    QString bgColor() const; // BODY, TABLE, TD
    bool setBgColor(const QString &value);
    QString text() const; // BODY text colour
    bool setText(const QString &value);

    // Geometry, from the document's ElementGeometry (0 without one).
    int offsetLeft() const;
    int offsetTop() const;
    int offsetWidth() const;
    int offsetHeight() const;
    HtmlElement offsetParent() const;
    int clientLeft() const;
    int clientTop() const;
    int clientWidth() const;
    int clientHeight() const;
    int scrollLeft() const;
    int scrollTop() const;
    int scrollWidth() const;
    int scrollHeight() const;
    bool setScrollLeft(int value);
    bool setScrollTop(int value);
    bool scrollIntoView(bool alignTop = true);

private:
    NodePtr n;
};

// Colour text in the document's form: "#rrggbb" in lower case for hex input
// with or without "#" ("FFFFFF" -> "#ffffff"), names lower case.
QString NormalisedColour(const QString &value);
