#include "quillery/editor/ElementAtSelectionEnd.h"

#include "platform/web/DomNode.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "quillery/core/HtmlTagTables.h"
#include "quillery/editor/BookElementFinders.h"
#include "quillery/editor/EditingContext.h"

#include <QString>
#include <QStringList>
#include <algorithm>

namespace {

constexpr int CentredWalkLimit = 20;

// A picture is not one: it stands for the line that holds it. The book's
// author and title lines are headings standing in the body; a page opened as
// it is holds its paragraphs in P, often inside a DIV of the page's layout.
bool IsBlockOfInterest(const QString &tag)
{
    return tag == QLatin1String("DIV") || tag == QLatin1String("SPAN") || tag == QLatin1String("TABLE")
        || tag == QLatin1String("H2") || tag == QLatin1String("P");
}

// A page break, and an empty line among blocks (a line break between the
// body's paragraphs, or between the P paragraphs of a page), are book elements
// of their own. A line break in a line of text, or among the lines of a special
// span (a verse's stanza break), belongs to the block that holds it.
bool IsElementOfItsOwn(const Node &node)
{
    if (node.is(u"HR"))
        return true;
    if (!node.is(u"BR"))
        return false;
    const Node *holder = node.parent;
    while (holder && InlineTags.contains(holder->tag()))
        holder = holder->parent;
    if (!holder || holder->is(u"SPAN"))
        return false;
    if (IsPageTag(holder->tag()))
        return true;
    return std::any_of(holder->children.begin(), holder->children.end(),
                       [](const NodePtr &child) { return HtmlTags::isBlock(child->tag()); });
}

// The node at the probed point of `range`. A caret just past an empty line, or
// a selection that starts there, stands at the start of the next line: its node
// is the one that line begins with.
Node *ProbedNode(TextRange range, bool first)
{
    const QString &which = first ? ProbeFirst : ProbeLast;
    Node *node = ElementAtRangeEnd(range, which).node();
    if (!node || !node->is(u"BR") || !IsElementOfItsOwn(*node) || (!first && !range.isCollapsed()))
        return node;
    TextRange lineBreak = range.duplicate();
    if (!lineBreak.moveToElementText(HtmlElement(node))
        || range.compareEndPoints(first ? QStringLiteral("StartToEnd") : QStringLiteral("EndToEnd"), lineBreak) != 0)
        return node;
    if (first)
        range.moveStart(QStringLiteral("character"));
    else
        range.move(QStringLiteral("character"));
    return ElementAtRangeEnd(range, which).node();
}

} // namespace

int GetBookElementAtSelectionEnd(const EditingContext &context, const QString &which, QString &kind)
{
    const TextRange range = context.selection.createRange();
    if (range.isNull())
        return -1;
    // Both ends of a caret are its last point: at a block boundary, the end of the block before it.
    const bool first = which == QLatin1String("first") && !range.isCollapsed();
    Node *node = ProbedNode(range, first);
    if (node && IsElementOfItsOwn(*node))
        return HtmlElement(node).sourceIndex();
    HtmlElement element(node && node->isText() ? node->parent : node);
    bool pictureLine = false;
    while (element && !IsBlockOfInterest(element.tagName())) {
        if (IsPageTag(element.tagName()))
            return -1;
        pictureLine = pictureLine || element.tagName() == QLatin1String("IMG");
        element = element.parentElement();
    }
    if (!element)
        return -1;
    const int index = element.sourceIndex();
    // A picture's line is centred, yet it is no centred line of text.
    if (pictureLine || element.tagName() != QLatin1String("DIV")
        || element.align().compare(u"center", Qt::CaseInsensitive) != 0)
        return index;
    // A centred block that opens a span stands for the span.
    for (int i = index - 1; i >= 0 && i >= index - CentredWalkLimit; --i) {
        const HtmlElement before = ElementAtIndex(context, i);
        if (before.tagName() == QLatin1String("SPAN"))
            return i;
        if (!InlineTags.contains(before.tagName()))
            break;
    }
    kind = QStringLiteral("centred");
    return index;
}

int GetBookElementKind(const EditingContext &context, int elementIndex, int stepLimit)
{
    for (int i = elementIndex; i >= 0 && i > elementIndex - stepLimit; --i) {
        const HtmlElement element = ElementAtIndex(context, i);
        const QString tag = element.tagName();
        if (tag == QLatin1String("SPAN")) {
            const QString id = element.id();
            if (id == QLatin1String("txtaut"))
                continue;
            if (id == QLatin1String("title") || id == QLatin1String("subtitle"))
                return -1;
            return i;
        }
        if (tag == QLatin1String("DIV")) {
            if (element.align().compare(u"justify", Qt::CaseInsensitive) != 0)
                return -1;
            continue;
        }
        // A page's paragraph inside a span is walked over as inline markup is.
        if (!InlineTags.contains(tag) && tag != QLatin1String("P"))
            return -1;
    }
    return -1;
}

bool IsCaretInTableOrCaption(const EditingContext &context, int x, int y, int &elementIndex, QString &tagName)
{
    static const QStringList tableParts = {QStringLiteral("TABLE"), QStringLiteral("TR"), QStringLiteral("TD"),
                                           QStringLiteral("CAPTION")};
    HtmlElement element = ElementFromPoint(context, x, y);
    tagName = element.tagName();
    // Bold, a link or a paragraph inside a cell: the cell is what counts.
    for (HtmlElement part = element; part && !IsPageTag(part.tagName()); part = part.parentElement()) {
        if (tableParts.contains(part.tagName())) {
            tagName = part.tagName();
            elementIndex = part.sourceIndex();
            return true;
        }
    }
    return false;
}
