#pragma once

// One document's undo and redo. It listens to the document's mutation
// records and groups them into units:
// - everything inside beginUndoGroup/endUndoGroup is one unit (each editing
//   call of a range or the selection, each command);
// - a structure change outside a group (outerHTML, innerHTML or innerText
//   set, insertAdjacentHTML) is a unit of its own;
// - an attribute or text-data write outside a group (setAttribute, style,
//   a form field's value) is no unit: it joins the most recent unit while
//   control has not yet returned to the event loop, and is not recorded
//   otherwise;
// - typed characters extend one typing unit until something else happens;
// - a standing mark's changes (StandingMarkEdit) are no unit: they wait aside
//   and go, in their order, into the next unit or the one undone or redone
//   next, so that each unit's records meet the tree they were made on; a
//   change that reverses the last one waiting cancels it.
// Undo inverts a unit's records in reverse order; the records that the
// inversion itself produces become the redo unit, and the other way round.
// A unit made by a group keeps where the caret stood before and after it:
// undo puts the caret back where it was before the change, redo where the
// change left it.

#include "platform/web/CaretUnits.h"
#include "platform/web/DomMutation.h"

#include <QObject>
#include <functional>
#include <list>
#include <vector>

class UndoStack : public QObject
{
    Q_OBJECT

public:
    explicit UndoStack(QObject *parent = nullptr);

    void record(MutationRecord &&record);
    void clear();

    bool canUndo() const { return !undoUnits.empty(); }
    bool canRedo() const { return !redoUnits.empty(); }
    int undoCount() const { return int(undoUnits.size()); }
    int redoCount() const { return int(redoUnits.size()); }
    // Units done and not undone since the stack was last emptied, counting those the
    // cap has dropped: the difference of two readings is what a command made even
    // when the stack is full and its depth no longer grows.
    int doneCount() const { return done; }
    // Each returns the DOM point for the caret: where it stood before the
    // undone change, or where the redone change left it; for a unit made
    // outside a group, the start of what an undo brought back or the end of
    // what a redo put in; a null node when nothing changed.
    bool undo(NodePtr *changedNode = nullptr, int *changedOffset = nullptr);
    bool redo(NodePtr *changedNode = nullptr, int *changedOffset = nullptr);

    // Nested groups count as one; an empty group leaves no unit.
    void beginUndoGroup();
    void endUndoGroup();
    // The next group extends the open typing unit instead of opening a new
    // one, when the last unit is such a unit and nothing came between.
    void beginTypingGroup();
    // A caret move, a click or another key ends the typing run.
    void endTypingRun() { typingOpen = false; }
    // Where the caret stands now; asked when a group begins and ends.
    void setCaretSource(std::function<DomPoint()> source) { caretSource = std::move(source); }
    // Runs before an undo or redo changes the document: the program takes its
    // standing marks away there, so that the step neither carries a mark off
    // nor brings one back later, when nothing is left to take it away.
    void setBeforeReplay(std::function<void()> prepare) { beforeReplay = std::move(prepare); }

private:
    struct Unit
    {
        std::list<MutationRecord> records;
        bool typing = false;
        DomPoint caretBefore; // null for a unit made outside a group
        DomPoint caretAfter;
    };

    Unit &openUnit();
    void keepMarkChange(MutationRecord &&record);
    void takeMarkChanges(Unit &unit);
    bool replay(std::vector<Unit> &from, std::vector<Unit> &to, NodePtr *node, int *offset);
    void invert(const MutationRecord &record);
    void armTurnEnd();

    std::vector<Unit> undoUnits;
    std::vector<Unit> redoUnits;
    int groupDepth = 0;
    int done = 0;
    bool groupHasUnit = false;
    bool typingGroup = false;
    bool typingOpen = false;
    bool joinable = false; // the last unit was made in the current event-loop turn
    bool replaying = false;
    bool replayingMark = false; // the record being inverted is a standing mark's
    std::list<MutationRecord> replayed;
    std::list<MutationRecord> markChanges; // a standing mark's, since the last unit's
    std::function<DomPoint()> caretSource;
    std::function<void()> beforeReplay;
    DomPoint groupCaret; // the caret when the open group began
};

// Makes everything done in its lifetime one undo unit.
class UndoGroup
{
public:
    explicit UndoGroup(UndoStack &stack)
        : stack(stack)
    {
        stack.beginUndoGroup();
    }
    ~UndoGroup() { stack.endUndoGroup(); }
    UndoGroup(const UndoGroup &) = delete;
    UndoGroup &operator=(const UndoGroup &) = delete;

private:
    UndoStack &stack;
};
