#include "platform/web/UndoStack.h"

#include "platform/web/DomEdit.h"

#include <QTimer>
#include <algorithm>

namespace {

constexpr size_t MaxUnits = 100;

// A field's content is a property, not document structure.
bool isPropertyTarget(const MutationRecord &r)
{
    return r.target && (r.target->is(u"TEXTAREA") || r.target->is(u"OPTION"));
}

// A point at the edge of what a change put into its target: the caret's
// place after an undo (the start of what came back) or a redo (the end of
// what went in).
int offsetAt(const MutationRecord &r, bool atStart)
{
    switch (r.kind) {
    case MutationRecord::Kind::ChildList:
        return r.index + (atStart ? 0 : int(r.added.size()));
    case MutationRecord::Kind::CharacterData: {
        TextChange change = textChangeOf(r.oldValue, r.target->data());
        return change.prefix + (atStart ? 0 : change.added);
    }
    case MutationRecord::Kind::Attribute:
    case MutationRecord::Kind::DocumentLoaded:
        break;
    }
    return 0;
}

// True when `later` takes back exactly what `earlier` did, nothing coming between.
bool reverses(const MutationRecord &earlier, const MutationRecord &later)
{
    if (earlier.kind != later.kind || earlier.target != later.target)
        return false;
    switch (later.kind) {
    case MutationRecord::Kind::ChildList:
        return later.index == earlier.index && later.removed == earlier.added && later.added == earlier.removed;
    case MutationRecord::Kind::CharacterData:
        return later.target->data() == earlier.oldValue;
    case MutationRecord::Kind::Attribute:
    case MutationRecord::Kind::DocumentLoaded:
        break;
    }
    return false;
}

} // namespace

UndoStack::UndoStack(QObject *parent)
    : QObject(parent)
{
}

void UndoStack::clear()
{
    undoUnits.clear();
    redoUnits.clear();
    markChanges.clear();
    done = 0;
    typingOpen = false;
    joinable = false;
}

void UndoStack::armTurnEnd()
{
    // One reset per event-loop turn, however many units the turn makes.
    if (joinable)
        return;
    joinable = true;
    QTimer::singleShot(0, this, [this] { joinable = false; });
}

UndoStack::Unit &UndoStack::openUnit()
{
    redoUnits.clear();
    if (typingGroup && typingOpen && !undoUnits.empty() && undoUnits.back().typing)
        return undoUnits.back();
    // Units hold what they removed; a cap keeps long sessions of whole-body rewrites bounded.
    if (undoUnits.size() >= MaxUnits)
        undoUnits.erase(undoUnits.begin());
    undoUnits.push_back({});
    ++done;
    undoUnits.back().typing = typingGroup;
    undoUnits.back().caretBefore = groupCaret;
    typingOpen = typingGroup;
    armTurnEnd();
    return undoUnits.back();
}

void UndoStack::keepMarkChange(MutationRecord &&r)
{
    // A mark taken away before anything else happened leaves nothing to keep in step.
    if (!markChanges.empty() && reverses(markChanges.back(), r))
        markChanges.pop_back();
    else
        markChanges.push_back(std::move(r));
}

void UndoStack::takeMarkChanges(Unit &unit)
{
    unit.records.splice(unit.records.end(), markChanges);
}

void UndoStack::record(MutationRecord &&r)
{
    if (r.kind == MutationRecord::Kind::DocumentLoaded) {
        clear();
        return;
    }
    if (replaying) {
        r.standingMark = replayingMark;
        replayed.push_back(std::move(r));
        return;
    }
    if (r.standingMark) {
        keepMarkChange(std::move(r));
        return;
    }
    Unit *unit = nullptr;
    if (groupDepth > 0) {
        if (!groupHasUnit) {
            openUnit();
            groupHasUnit = true;
        }
        unit = &undoUnits.back();
    } else if (r.kind == MutationRecord::Kind::ChildList && !isPropertyTarget(r)) {
        // A structure change is a unit of its own.
        typingOpen = false;
        unit = &openUnit();
    } else if (joinable && !undoUnits.empty()) {
        unit = &undoUnits.back();
    }
    if (!unit)
        return;
    // The change was made on the tree as the marks left it: their records come first.
    takeMarkChanges(*unit);
    unit->records.push_back(std::move(r));
}

void UndoStack::beginUndoGroup()
{
    if (groupDepth++ > 0)
        return;
    groupHasUnit = false;
    groupCaret = caretSource ? caretSource() : DomPoint {};
}

void UndoStack::beginTypingGroup()
{
    if (groupDepth == 0)
        typingGroup = true;
    beginUndoGroup();
}

void UndoStack::endUndoGroup()
{
    if (groupDepth == 0)
        return;
    if (--groupDepth > 0)
        return;
    // A group that changed nothing leaves no step for an undo to spend.
    if (groupHasUnit && !typingGroup)
        typingOpen = false;
    if (groupHasUnit && caretSource)
        undoUnits.back().caretAfter = caretSource();
    typingGroup = false;
    groupCaret = {};
}

void UndoStack::invert(const MutationRecord &r)
{
    Node &target = *r.target;
    switch (r.kind) {
    case MutationRecord::Kind::ChildList:
        DomEdit::replaceChildren(target, r.index, int(r.added.size()), r.removed);
        break;
    case MutationRecord::Kind::Attribute:
        if (r.hadOldValue)
            DomEdit::setAttribute(target, r.name, r.oldValue, r.oldBare);
        else
            DomEdit::removeAttribute(target, r.name);
        break;
    case MutationRecord::Kind::CharacterData:
        DomEdit::setCharacterData(target, r.oldValue);
        break;
    case MutationRecord::Kind::DocumentLoaded:
        break;
    }
}

bool UndoStack::replay(std::vector<Unit> &from, std::vector<Unit> &to, NodePtr *node, int *offset)
{
    if (from.empty() || groupDepth > 0)
        return false;
    if (beforeReplay)
        beforeReplay();
    Unit unit = std::move(from.back());
    from.pop_back();
    // Mark changes made since the unit go back first; redoing it brings them again.
    takeMarkChanges(unit);
    typingOpen = false;
    replaying = true;
    replayed.clear();
    for (auto it = unit.records.rbegin(); it != unit.records.rend(); ++it) {
        replayingMark = it->standingMark;
        invert(*it);
    }
    replayingMark = false;
    replaying = false;
    const bool undoing = &from == &undoUnits;
    done += undoing ? -1 : 1;
    const DomPoint &caret = undoing ? unit.caretBefore : unit.caretAfter;
    // The change replayed last marks the place: an undo ends with the unit's
    // first change, a redo with its last; a mark's change marks none.
    const auto lastEdit = std::find_if(replayed.rbegin(), replayed.rend(),
                                       [](const MutationRecord &r) { return !r.standingMark; });
    if (!replayed.empty() && node && offset) {
        if (!caret.isNull() && caret.node->ownerDocument()) {
            *node = caret.node;
            *offset = caret.offset;
        } else if (lastEdit != replayed.rend()) {
            *node = lastEdit->target;
            *offset = offsetAt(*lastEdit, undoing);
        }
    }
    Unit back;
    back.records = std::move(replayed);
    back.caretBefore = unit.caretBefore;
    back.caretAfter = unit.caretAfter;
    replayed.clear();
    to.push_back(std::move(back));
    return true;
}

bool UndoStack::undo(NodePtr *node, int *offset)
{
    return replay(undoUnits, redoUnits, node, offset);
}

bool UndoStack::redo(NodePtr *node, int *offset)
{
    return replay(redoUnits, undoUnits, node, offset);
}
