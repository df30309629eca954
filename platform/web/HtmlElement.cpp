/*
 * Wraps element nodes in HtmlElement handles that offer the old object model's properties:
 * attributes, inner and outer HTML or text, form values, table indexes, legacy colour and font
 * attributes, and layout boxes. Reads go straight to the node's attributes and children. Every
 * write goes through DomEdit, which reports it to the owning document so that its caches,
 * listeners and undo follow. HTML fragments are parsed in the context of the element that will
 * hold them, with whitespace handling set by the neighbouring boundaries. Geometry comes from the
 * ElementGeometry the document has been given and reads as zero without one.
 */
#include "platform/web/HtmlElement.h"

#include "platform/web/DomEdit.h"
#include "platform/web/ElementCollection.h"
#include "platform/web/ElementGeometry.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlParser.h"
#include "platform/web/HtmlSerializer.h"
#include "platform/web/HtmlStyle.h"
#include "platform/web/RenderedText.h"

#include <QColor>
#include <QRegularExpression>

namespace {

// A URL attribute as the browser reports it: resolved against the document's URL.
QString resolveUrl(const QString &value, const QString &base)
{
    // A scheme needs at least two characters before the colon, so a drive letter such as C:/x is
    // not taken for one and is resolved as a relative path.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    // Absolute URLs, empty values and a document without a URL pass through unchanged.
    if (value.isEmpty() || base.isEmpty() || scheme.match(value).hasMatch())
        return value;
    QString plainBase = base.left(base.indexOf(u'#') < 0 ? base.size() : base.indexOf(u'#'));
    if (value.startsWith(u'#'))
        return plainBase + value;
    if (value.startsWith(u'/')) {
        qsizetype afterScheme = plainBase.indexOf(QStringLiteral("://"));
        if (afterScheme < 0)
            return value;
        if (plainBase.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive))
            return QStringLiteral("file://") + value;
        qsizetype hostEnd = plainBase.indexOf(u'/', afterScheme + 3);
        return (hostEnd < 0 ? plainBase : plainBase.left(hostEnd)) + value;
    }
    // Relative paths resolve against the base up to its last slash, with leading ./ and ../
    // consumed.
    QString folder = plainBase.left(plainBase.lastIndexOf(u'/') + 1);
    QString rest = value;
    while (true) {
        if (rest.startsWith(QStringLiteral("./"))) {
            rest.remove(0, 2);
        } else if (rest.startsWith(QStringLiteral("../"))) {
            rest.remove(0, 3);
            qsizetype cut = folder.lastIndexOf(u'/', folder.size() - 2);
            if (cut > folder.indexOf(QStringLiteral("://")) + 2)
                folder.truncate(cut + 1);
        } else {
            break;
        }
    }
    return folder + rest;
}

bool isBoundary(const Node *n)
{
    // A boundary is an element the parser treats as a whitespace boundary; a null or non-element
    // node never is.
    return n && n->isElement() && HtmlParser::isWhitespaceBoundary(n->tag());
}

// The element sibling next to position `index` of `parent`'s children in
// direction `step` (comments skipped), or null.
const Node *neighbour(const Node &parent, int index, int step)
{
    // The search starts at index itself and returns the first node that is not a comment, text
    // nodes included.
    for (int i = index; i >= 0 && i < int(parent.children.size()); i += step) {
        const Node *n = parent.children[size_t(i)].get();
        if (n->type != NodeType::Comment)
            return n;
    }
    return nullptr;
}

bool isFormField(const Node &n)
{
    return n.is(u"INPUT") || n.is(u"TEXTAREA");
}

} // namespace

QString NormalisedColour(const QString &value)
{
    // Six hex digits, with or without a leading #, become #rrggbb in lower case: FF0000 gives
    // #ff0000.
    static const QRegularExpression hex(QStringLiteral("^#?([0-9A-Fa-f]{6})$"));
    QString v = value.trimmed();
    auto m = hex.match(v);
    if (m.hasMatch())
        return u'#' + m.captured(1).toLower();
    // Other forms go through QColor, so Red or #f00 also give #ff0000; anything QColor rejects
    // comes back trimmed and lower-cased.
    QColor named = QColor::fromString(v);
    if (named.isValid())
        return named.name().toLower();
    return v.toLower();
}

HtmlElement::HtmlElement(NodePtr node)
{
    // A null or non-element node leaves the handle empty, so every method can test n alone.
    if (node && node->isElement())
        n = std::move(node);
}

HtmlElement::HtmlElement(Node *node)
{
    // shared_from_this requires the node to be owned by a shared pointer already; the handle then
    // shares that ownership.
    if (node && node->isElement())
        n = node->shared_from_this();
}

bool HtmlElement::isConnected() const
{
    // Connected means the node reaches an owning document, so a detached subtree gives false.
    return n && n->ownerDocument();
}

HtmlDocument *HtmlElement::document() const
{
    return n ? n->ownerDocument() : nullptr;
}

QString HtmlElement::tagName() const
{
    return n ? n->tag() : QString();
}

QString HtmlElement::id() const
{
    return n ? n->attributeValue(u"id") : QString();
}

bool HtmlElement::setId(const QString &value)
{
    return setAttribute(QStringLiteral("id"), value);
}

QString HtmlElement::name() const
{
    return n ? n->attributeValue(u"name") : QString();
}

QString HtmlElement::className() const
{
    return n ? n->attributeValue(u"class") : QString();
}

int HtmlElement::sourceIndex() const
{
    HtmlDocument *doc = document();
    if (!doc)
        return -1;
    // indexOf renumbers the order as far as this element and counts as a look-up for the splice
    // budget.
    return doc->indexOf(*n);
}

HtmlElement HtmlElement::parentElement() const
{
    return n ? HtmlElement(n->parentElement()) : HtmlElement();
}

ElementCollection HtmlElement::all() const
{
    return n ? ElementCollection(n, ElementCollection::Filter::All) : ElementCollection();
}

ElementCollection HtmlElement::children() const
{
    return n ? ElementCollection(n, ElementCollection::Filter::Children) : ElementCollection();
}

bool HtmlElement::contains(const HtmlElement &other) const
{
    return n && other.n && n->isInclusiveAncestorOf(other.n.get());
}

QString HtmlElement::getAttribute(const QString &attributeName, int flags) const
{
    if (!n)
        return QString();
    const Attribute *a = n->attribute(attributeName);
    if (!a)
        return QString();
    // An attribute present without a value reads as an empty string; a missing one gives a null
    // string.
    QString value = a->value.isNull() ? QStringLiteral("") : a->value;
    // Without flag 2, href and src are resolved against the document's URL; a detached element
    // returns the stored text.
    if ((flags & 2) == 0 && (a->name == u"href" || a->name == u"src")) {
        HtmlDocument *doc = document();
        return doc ? resolveUrl(value, doc->URL()) : value;
    }
    return value;
}

bool HtmlElement::setAttribute(const QString &attributeName, const QString &value, int)
{
    if (!n || attributeName.isEmpty())
        return false;
    // checked is a presence flag: an empty value, false in any case, or 0 clears it, and anything
    // else sets it.
    if (attributeName.compare(u"checked", Qt::CaseInsensitive) == 0)
        return setChecked(!value.isEmpty() && value.compare(u"false", Qt::CaseInsensitive) != 0 && value != u"0");
    // Other names are stored as given, and DomEdit reports the change to the document; the third
    // argument is ignored.
    DomEdit::setAttribute(*n, attributeName, value);
    return true;
}

bool HtmlElement::removeAttribute(const QString &attributeName, int)
{
    return n && DomEdit::removeAttribute(*n, attributeName);
}

bool HtmlElement::hasAttribute(const QString &attributeName) const
{
    return n && n->attribute(attributeName);
}

HtmlStyle HtmlElement::style() const
{
    return HtmlStyle(*this);
}

QString HtmlElement::innerHTML() const
{
    return n ? HtmlSerializer::innerHTML(*n) : QString();
}

bool HtmlElement::setInnerHTML(const QString &html)
{
    // Void elements cannot hold children, so they refuse new content.
    if (!n || HtmlTags::isVoid(n->tag()))
        return false;
    // A boundary element is a whitespace boundary at both ends of its content, so both edges of
    // the fragment are parsed alike.
    bool block = isBoundary(n.get());
    auto nodes = HtmlParser::parseFragment(html, n->tag(), {block, block});
    // All current children are replaced in one call, so one child-list change covers them.
    return DomEdit::replaceChildren(*n, 0, int(n->children.size()), std::move(nodes));
}

QString HtmlElement::outerHTML() const
{
    return n ? HtmlSerializer::outerHTML(*n) : QString();
}

bool HtmlElement::setOuterHTML(const QString &html)
{
    // A parent element is needed, so a node directly under the document node, or a detached one,
    // cannot be replaced.
    Node *parent = n ? n->parentElement() : nullptr;
    if (!parent)
        return false;
    int index = n->indexInParent();
    HtmlParser::FragmentEdges edges = HtmlParser::edgesAt(*parent, index);
    // The element itself is going, so the first non-comment node after it decides the end edge;
    // with none, the parent's boundary status counts.
    edges.endIsBoundary = [&] {
        const Node *after = neighbour(*parent, index + 1, +1);
        return after ? isBoundary(after) : isBoundary(parent);
    }();
    auto nodes = HtmlParser::parseFragment(html, parent->tag(), edges);
    return DomEdit::replaceChildren(*parent, index, 1, std::move(nodes));
}

QString HtmlElement::innerText() const
{
    if (!n)
        return QString();
    // INPUT and TEXTAREA report their value rather than rendered text.
    if (isFormField(*n))
        return value();
    return RenderedText::of(*n);
}

bool HtmlElement::setInnerText(const QString &text)
{
    if (!n)
        return false;
    if (isFormField(*n))
        return setValue(text);
    // Void elements other than form fields refuse text.
    if (HtmlTags::isVoid(n->tag()))
        return false;
    return DomEdit::replaceChildren(*n, 0, int(n->children.size()), RenderedText::nodesForText(text));
}

QString HtmlElement::outerText() const
{
    return innerText();
}

bool HtmlElement::setOuterText(const QString &text)
{
    Node *parent = n ? n->parentElement() : nullptr;
    if (!parent)
        return false;
    // The element itself is swapped for the nodes built from the text.
    return DomEdit::replaceChildren(*parent, n->indexInParent(), 1, RenderedText::nodesForText(text));
}

bool HtmlElement::insertAdjacentHTML(const QString &where, const QString &html)
{
    if (!n)
        return false;
    Node *target = nullptr;
    int index = 0;
    // Position names match in any case; an unknown one leaves target null, and false is returned.
    if (where.compare(u"beforeBegin", Qt::CaseInsensitive) == 0) {
        // beforeBegin and afterEnd insert among the parent's children, so they need a parent
        // element.
        target = n->parentElement();
        index = n->indexInParent();
    } else if (where.compare(u"afterEnd", Qt::CaseInsensitive) == 0) {
        target = n->parentElement();
        index = n->indexInParent() + 1;
    } else if (where.compare(u"afterBegin", Qt::CaseInsensitive) == 0) {
        target = n.get();
        index = 0;
    } else if (where.compare(u"beforeEnd", Qt::CaseInsensitive) == 0) {
        target = n.get();
        index = int(n->children.size());
    }
    if (!target || HtmlTags::isVoid(target->tag()))
        return false;
    auto nodes = HtmlParser::parseFragment(html, target->tag(), HtmlParser::edgesAt(*target, index));
    // Removing zero children makes this a pure insertion at index.
    return DomEdit::replaceChildren(*target, index, 0, std::move(nodes));
}

QString HtmlElement::value() const
{
    if (!n)
        return QString();
    if (n->is(u"TEXTAREA")) {
        QString text;
        // Only direct text children count; other children add nothing.
        for (const auto &c : n->children) {
            if (c->isText())
                text += c->data();
        }
        return text;
    }
    if (n->is(u"INPUT") || n->is(u"BUTTON") || n->is(u"OPTION") || n->is(u"PARAM"))
        return n->attributeValue(u"value");
    // Elements that carry no value give a null string.
    return QString();
}

bool HtmlElement::setValue(const QString &text)
{
    if (!n)
        return false;
    if (n->is(u"TEXTAREA")) {
        // A lone text child is edited in place, keeping its node rather than replacing it.
        if (n->children.size() == 1 && n->children[0]->isText()) {
            DomEdit::setCharacterData(*n->children[0], text);
            return true;
        }
        std::vector<NodePtr> content;
        // Empty text leaves the TEXTAREA with no children at all.
        if (!text.isEmpty())
            content.push_back(Node::createText(text));
        return DomEdit::replaceChildren(*n, 0, int(n->children.size()), std::move(content));
    }
    if (n->is(u"INPUT") || n->is(u"BUTTON") || n->is(u"OPTION") || n->is(u"PARAM")) {
        DomEdit::setAttribute(*n, QStringLiteral("value"), text);
        return true;
    }
    return false;
}

bool HtmlElement::checked() const
{
    // Checked means the attribute is present on an INPUT, whatever its value.
    return n && n->is(u"INPUT") && n->attribute(u"checked");
}

bool HtmlElement::setChecked(bool on)
{
    if (!n || !n->is(u"INPUT"))
        return false;
    if (on)
        DomEdit::setAttribute(*n, QStringLiteral("checked"), QStringLiteral(""), true);
    else
        DomEdit::removeAttribute(*n, QStringLiteral("checked"));
    return true;
}

QString HtmlElement::src() const
{
    QString v = getAttribute(QStringLiteral("src"));
    // src and href never return null: a missing attribute reads as an empty string.
    return v.isNull() ? QStringLiteral("") : v;
}

QString HtmlElement::href() const
{
    QString v = getAttribute(QStringLiteral("href"));
    return v.isNull() ? QStringLiteral("") : v;
}

QString HtmlElement::align() const
{
    return n ? n->attributeValue(u"align") : QString();
}

bool HtmlElement::setAlign(const QString &value)
{
    // Alignment is stored in lower case, so Center is written as center.
    return setAttribute(QStringLiteral("align"), value.toLower());
}

QString HtmlElement::width() const
{
    return n ? n->attributeValue(u"width") : QString();
}

int HtmlElement::border() const
{
    // A missing or non-numeric border reads as 0.
    return n ? n->attributeValue(u"border").trimmed().toInt() : 0;
}

ElementCollection HtmlElement::rows() const
{
    return n && n->is(u"TABLE") ? ElementCollection(n, ElementCollection::Filter::Rows) : ElementCollection();
}

ElementCollection HtmlElement::cells() const
{
    return n && n->is(u"TR") ? ElementCollection(n, ElementCollection::Filter::Cells) : ElementCollection();
}

int HtmlElement::rowIndex() const
{
    if (!n || !n->is(u"TR"))
        return -1;
    Node *table = n->parentElement();
    // A row directly under the TABLE, or one level below it, is found; deeper nesting gives -1.
    if (table && !table->is(u"TABLE"))
        table = table->parentElement();
    if (!table || !table->is(u"TABLE"))
        return -1;
    // The index is the row's position in the table's Rows collection, found by a linear walk.
    ElementCollection rows(table->shared_from_this(), ElementCollection::Filter::Rows);
    for (int i = 0; i < rows.length(); ++i) {
        if (rows.item(i).node() == n.get())
            return i;
    }
    return -1;
}

int HtmlElement::cellIndex() const
{
    if (!n || !(n->is(u"TD") || n->is(u"TH")) || !n->parent)
        return -1;
    int index = 0;
    // Only TD and TH siblings before the cell are counted, so other siblings do not shift the
    // index.
    for (const auto &c : n->parent->children) {
        if (c.get() == n.get())
            return index;
        if (c->is(u"TD") || c->is(u"TH"))
            ++index;
    }
    return -1;
}

QString HtmlElement::face() const
{
    return n ? n->attributeValue(u"face") : QString();
}

bool HtmlElement::setFace(const QString &value)
{
    return setAttribute(QStringLiteral("face"), value);
}

int HtmlElement::size() const
{
    if (!n)
        return 0;
    bool ok = false;
    int value = n->attributeValue(u"size").trimmed().toInt(&ok);
    // A missing or non-numeric size reads as 3.
    return ok ? value : 3;
}

bool HtmlElement::setSize(int value)
{
    // Only sizes 1 to 7 are accepted; anything else changes nothing and returns false.
    if (value < 1 || value > 7)
        return false;
    return setAttribute(QStringLiteral("size"), QString::number(value));
}

QString HtmlElement::bgColor() const
{
    // bgcolor and text are normalised on both read and write, so a stored Red reads back as
    // #ff0000.
    return n ? NormalisedColour(n->attributeValue(u"bgcolor")) : QString();
}

bool HtmlElement::setBgColor(const QString &value)
{
    return setAttribute(QStringLiteral("bgcolor"), NormalisedColour(value));
}

QString HtmlElement::text() const
{
    return n ? NormalisedColour(n->attributeValue(u"text")) : QString();
}

bool HtmlElement::setText(const QString &value)
{
    return setAttribute(QStringLiteral("text"), NormalisedColour(value));
}

namespace {

ElementGeometry *geometryOf(const HtmlElement &e)
{
    HtmlDocument *doc = e.document();
    // Detached elements and documents without layout have no geometry, so every box then reads as
    // 0.
    return doc ? doc->geometry() : nullptr;
}

} // namespace

int HtmlElement::offsetLeft() const
{
    ElementGeometry *g = geometryOf(*this);
    return g ? g->offsetBox(*n).x() : 0;
}

int HtmlElement::offsetTop() const
{
    ElementGeometry *g = geometryOf(*this);
    return g ? g->offsetBox(*n).y() : 0;
}

int HtmlElement::offsetWidth() const
{
    ElementGeometry *g = geometryOf(*this);
    return g ? g->offsetBox(*n).width() : 0;
}

int HtmlElement::offsetHeight() const
{
    ElementGeometry *g = geometryOf(*this);
    return g ? g->offsetBox(*n).height() : 0;
}

HtmlElement HtmlElement::offsetParent() const
{
    ElementGeometry *g = geometryOf(*this);
    return g ? HtmlElement(g->offsetParent(*n)) : HtmlElement();
}

int HtmlElement::clientLeft() const
{
    ElementGeometry *g = geometryOf(*this);
    return g ? g->clientBox(*n).x() : 0;
}

int HtmlElement::clientTop() const
{
    ElementGeometry *g = geometryOf(*this);
    return g ? g->clientBox(*n).y() : 0;
}

int HtmlElement::clientWidth() const
{
    ElementGeometry *g = geometryOf(*this);
    return g ? g->clientBox(*n).width() : 0;
}

int HtmlElement::clientHeight() const
{
    ElementGeometry *g = geometryOf(*this);
    return g ? g->clientBox(*n).height() : 0;
}

int HtmlElement::scrollLeft() const
{
    ElementGeometry *g = geometryOf(*this);
    return g ? g->scrollPosition(*n).x() : 0;
}

int HtmlElement::scrollTop() const
{
    ElementGeometry *g = geometryOf(*this);
    return g ? g->scrollPosition(*n).y() : 0;
}

int HtmlElement::scrollWidth() const
{
    ElementGeometry *g = geometryOf(*this);
    return g ? g->scrollSize(*n).width() : 0;
}

int HtmlElement::scrollHeight() const
{
    ElementGeometry *g = geometryOf(*this);
    return g ? g->scrollSize(*n).height() : 0;
}

bool HtmlElement::setScrollLeft(int value)
{
    ElementGeometry *g = geometryOf(*this);
    if (!g)
        return false;
    // Only the horizontal position changes; the vertical one is read back and kept.
    g->setScrollPosition(*n, QPoint(value, g->scrollPosition(*n).y()));
    return true;
}

bool HtmlElement::setScrollTop(int value)
{
    ElementGeometry *g = geometryOf(*this);
    if (!g)
        return false;
    g->setScrollPosition(*n, QPoint(g->scrollPosition(*n).x(), value));
    return true;
}

bool HtmlElement::scrollIntoView(bool alignTop)
{
    ElementGeometry *g = geometryOf(*this);
    // Without layout nothing scrolls, and false is returned.
    if (!g)
        return false;
    g->scrollIntoView(*n, alignTop);
    return true;
}
