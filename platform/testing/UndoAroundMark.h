#pragma once

// The rounds that show that a mark the program keeps in the book for a while
// (StandingMarkEdit) and an edit by keys leave each other's undo alone: for
// each edit, with the mark set before the edit or after it, and Ctrl+Z pressed
// while the mark stands or after its timer took it away, undo gives back
// exactly the book before the edit, redo exactly the edited one, and no mark
// is left. Each round ends with the edit undone.

#include <QString>

#include <functional>
#include <vector>

class HtmlDocument;
class QWidget;

struct MarkedEdit
{
    const char *name;
    std::function<void()> keys;
};

struct MarkRounds
{
    QWidget *view = nullptr; // takes the keys
    HtmlDocument *document = nullptr;
    QString markId;
    // Scrolls and puts the caret where the edits go: in the text the mark splits, past its place.
    std::function<void()> placeCaret;
    // Sets the mark as the user does (a resize); the caret stays past the mark's place.
    std::function<void()> setMark;
    // Waits until the mark's timer has taken it away; false when it did not.
    std::function<bool()> markGone;
};

void CheckUndoAroundMark(const MarkRounds &rounds, const std::vector<MarkedEdit> &edits);
