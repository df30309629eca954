#include "quillery/reader/TemporalBookmark.h"

#include "platform/web/DocumentEditing.h"
#include "platform/web/DomEdit.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/web/UndoStack.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int LineSearchLimit = 400; // characters tried to reach the next line

// An anchor that split a text node in two, with the two halves: removing the
// anchor joins them again, so that the text node keeps its identity and the
// undo steps that know it stay valid. All three are held weakly and matched as
// they are: a new page or an edit that took the anchor or a half away leaves
// nothing to join, and a later anchor made where a freed one lay in memory is
// never taken for it.
struct SplitMark
{
    std::weak_ptr<Node> anchor, head, tail;
};

std::vector<SplitMark> &SplitMarks()
{
    static std::vector<SplitMark> marks;
    return marks;
}

void ForgetFreedMarks()
{
    std::erase_if(SplitMarks(), [](const SplitMark &mark) { return mark.anchor.expired(); });
}

// The halves that `anchor` split, when it is such an anchor; its record goes.
std::optional<SplitMark> TakeSplitMark(const Node &anchor)
{
    auto &marks = SplitMarks();
    const auto found = std::find_if(marks.begin(), marks.end(),
                                    [&](const SplitMark &mark) { return mark.anchor.lock().get() == &anchor; });
    if (found == marks.end())
        return std::nullopt;
    const SplitMark mark = *found;
    marks.erase(found);
    return mark;
}

// Keeps the document's selection on its characters while a text node is split or joined
// again: `move` gives the new place of a boundary point of the old nodes that the change
// would carry off its character; the other points follow the change as live ranges do.
template<typename Move>
void KeepSelection(HtmlDocument &document, Move move, const std::function<void()> &change)
{
    TextRange &live = selectionOf(document).liveRange();
    const DomPoint start = live.startPoint(), end = live.endPoint();
    change();
    if (start.isNull())
        return;
    const std::optional<DomPoint> movedStart = move(start), movedEnd = move(end);
    if (movedStart || movedEnd)
        live.setPoints(movedStart.value_or(live.startPoint()), movedEnd.value_or(live.endPoint()));
}

NodePtr MakeAnchor()
{
    NodePtr anchor = Node::createElement(QStringLiteral("A"));
    DomEdit::setAttribute(*anchor, QStringLiteral("id"), TemporalBookmarkId);
    return anchor;
}

void InsertAnchorAt(HtmlDocument &document, const DomPoint &point)
{
    Node &node = *point.node;
    NodePtr anchor = MakeAnchor();
    if (!node.isText()) {
        DomEdit::replaceChildren(node, point.offset, 0, {anchor});
        return;
    }
    Node *parent = node.parent;
    if (!parent)
        return;
    const int index = node.indexInParent();
    const int length = int(node.data().size());
    if (point.offset <= 0) {
        DomEdit::replaceChildren(*parent, index, 0, {anchor});
    } else if (point.offset >= length) {
        DomEdit::replaceChildren(*parent, index + 1, 0, {anchor});
    } else {
        NodePtr tail = Node::createText(node.data().mid(point.offset));
        const NodePtr head = node.shared_from_this();
        const int split = point.offset;
        ForgetFreedMarks();
        SplitMarks().push_back({anchor, head, tail});
        KeepSelection(
            document,
            [&](const DomPoint &p) -> std::optional<DomPoint> {
                if (p.node == head && p.offset > split)
                    return DomPoint {tail, p.offset - split};
                return std::nullopt;
            },
            [&] {
                DomEdit::setCharacterData(node, node.data().left(split));
                DomEdit::replaceChildren(*parent, index + 1, 0, {anchor, tail});
            });
    }
}

void RemoveAnchor(HtmlDocument &document, Node &anchor)
{
    Node *parent = anchor.parent;
    if (!parent)
        return;
    const std::optional<SplitMark> split = TakeSplitMark(anchor);
    const int index = anchor.indexInParent();
    const auto &children = parent->children;
    // Only the anchor's own halves, still side by side where it stood.
    const NodePtr head = split ? split->head.lock() : nullptr, tail = split ? split->tail.lock() : nullptr;
    if (!head || !tail || index <= 0 || index + 1 >= int(children.size()) || children[size_t(index - 1)] != head
        || children[size_t(index + 1)] != tail || !head->isText() || !tail->isText()) {
        DomEdit::remove(anchor);
        return;
    }
    // The exact reverse of the split, step by step, so that the undo history sees the mark
    // come and go as nothing.
    const int joint = int(head->data().size());
    KeepSelection(
        document,
        [&](const DomPoint &p) -> std::optional<DomPoint> {
            if (p.node == tail)
                return DomPoint {head, joint + p.offset};
            if (p.node.get() == parent && (p.offset == index || p.offset == index + 1))
                return DomPoint {head, joint};
            return std::nullopt;
        },
        [&] {
            const QString whole = head->data() + tail->data();
            DomEdit::replaceChildren(*parent, index, 2, {});
            DomEdit::setCharacterData(*head, whole);
        });
}

// Moves the collapsed range on to the first character of the line after the one it is on.
void MoveToNextLine(TextRange &range, int lineTop)
{
    for (int i = 0; i < LineSearchLimit; ++i) {
        if (range.move(QStringLiteral("character"), 1) == 0)
            return;
        if (range.getBoundingClientRect().top() > lineTop)
            return;
    }
}

} // namespace

bool SetTemporalBookmark(HtmlDocument &document, const BookmarkProbe &probe)
{
    HtmlElement body = document.body();
    if (body.isNull() || body.scrollTop() <= 0)
        return false;
    RemoveTemporalBookmark(document);
    TextRange range = TextRange::create(document);
    range.collapse(true);
    if (range.moveToPoint(probe.x, probe.y) && probe.wholeLines) {
        const QRect line = range.getBoundingClientRect();
        if (line.top() < probe.y && probe.y <= line.bottom())
            MoveToNextLine(range, line.top());
        else if (line.top() > probe.y && line.bottom() > probe.y)
            range.moveToPoint(probe.x, line.top() + 1);
    }
    const DomPoint point = range.startPoint();
    if (point.isNull())
        return true;
    const StandingMarkEdit mark(document);
    // An undo or redo takes the mark away first: the step must not carry it.
    DocumentEditing::of(document).undoStack().setBeforeReplay([&document] { RemoveTemporalBookmark(document); });
    InsertAnchorAt(document, point);
    return true;
}

void RemoveTemporalBookmark(HtmlDocument &document)
{
    const StandingMarkEdit mark(document);
    const int count = document.getElementsByName(TemporalBookmarkId).length();
    for (int i = 0; i < count; ++i) {
        HtmlElement anchor = document.getElementsByName(TemporalBookmarkId).item(0);
        if (anchor.isNull())
            break;
        RemoveAnchor(document, *anchor.node());
    }
}
