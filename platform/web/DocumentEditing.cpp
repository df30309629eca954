/*
 * Keeps one editing state per document in step with the document's mutations. of() returns the
 * DocumentEditing already parented to the document or creates one, and that constructor registers
 * it as a listener and sends every kept record to the undo stack. Each non-attribute mutation
 * first updates the caret-unit map, then moves every live tracked range.
 */
#include "platform/web/DocumentEditing.h"

#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/UndoStack.h"

#include <algorithm>

DocumentEditing &DocumentEditing::of(HtmlDocument &document)
{
    // Only direct children are searched; a new instance is owned by the document as its QObject
    // parent.
    if (auto *existing = document.findChild<DocumentEditing *>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new DocumentEditing(document);
}

DocumentEditing::DocumentEditing(HtmlDocument &document)
    : QObject(&document)
    , doc(document)
    , caretUnits(document)
    , undo(new UndoStack(this))
{
    doc.addMutationListener(this);
    doc.setMutationKeeper([this](MutationRecord &&record) { undo->record(std::move(record)); });
    // Before selection() has made a Selection, undo entries get a null caret point.
    undo->setCaretSource([this] { return sel ? sel->focusPoint() : DomPoint {}; });
    // A design-mode switch reloads the document: nothing before it can be undone.
    connect(&doc, &HtmlDocument::designModeChanged, undo, &UndoStack::clear);
}

// Destroyed with the document (as its child); the document no longer calls its listeners then.
DocumentEditing::~DocumentEditing() = default;

Selection &DocumentEditing::selection()
{
    if (!sel)
        sel = std::make_unique<Selection>(*this);
    return *sel;
}

void DocumentEditing::track(const std::shared_ptr<RangeData> &range)
{
    // Expired handles are dropped here as well as on each mutation, so released ranges do not pile
    // up between changes.
    std::erase_if(ranges, [](const std::weak_ptr<RangeData> &r) { return r.expired(); });
    ranges.push_back(range);
}

void DocumentEditing::adjust(DomPoint &p, const MutationRecord &r, const TextChange &change)
{
    if (!p.node)
        return;
    switch (r.kind) {
    case MutationRecord::Kind::ChildList: {
        Node *top = p.node->root();
        // When the point's root is one of the removed nodes, the point was inside a removed
        // subtree and moves to the removal slot.
        if (top != &doc.documentNode()
            && std::any_of(r.removed.begin(), r.removed.end(), [&](const NodePtr &n) { return n.get() == top; })) {
            p = {r.target, r.index};
            return;
        }
        if (p.node == r.target && p.offset > r.index) {
            // Example: index 2, one removed, three added: offset 5 becomes 4, then 7; offset 3
            // becomes 2 and stays before the added nodes.
            p.offset = std::max(r.index, p.offset - int(r.removed.size()));
            if (p.offset > r.index)
                p.offset += int(r.added.size());
        }
        break;
    }
    case MutationRecord::Kind::CharacterData:
        if (p.node == r.target) {
            // Points after the replaced stretch shift by its growth; points inside it fall back to
            // its start.
            if (p.offset > change.prefix + change.removed)
                p.offset += change.added - change.removed;
            else if (p.offset > change.prefix)
                p.offset = change.prefix;
            p.offset = std::clamp(p.offset, 0, int(p.node->data().size()));
        }
        break;
    case MutationRecord::Kind::DocumentLoaded:
    case MutationRecord::Kind::Attribute:
        break;
    }
}

void DocumentEditing::mutated(const MutationRecord &r)
{
    if (r.kind == MutationRecord::Kind::Attribute)
        return;
    caretUnits.changed(r);
    TextChange change;
    if (r.kind == MutationRecord::Kind::CharacterData)
        change = textChangeOf(r.oldValue, r.target->data());
    std::erase_if(ranges, [](const std::weak_ptr<RangeData> &r) { return r.expired(); });
    for (const auto &weak : ranges) {
        auto range = weak.lock();
        if (r.kind == MutationRecord::Kind::DocumentLoaded) {
            NodePtr body = doc.body().nodePtr();
            range->start = range->end = {body ? body : doc.documentNode().shared_from_this(), 0};
            continue;
        }
        adjust(range->start, r, change);
        adjust(range->end, r, change);
    }
}
