#include "quillery/corrector/CorrectorCommand.h"

#include "platform/web/DocumentEditing.h"
#include "platform/web/DomMutation.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/UndoStack.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditorSignals.h"
#include "quillery/windows/MsgForm.h"

namespace {
int UndoDepth(HtmlDocument &document)
{
    return DocumentEditing::of(document).undoStack().doneCount();
}
} // namespace

UndoUnitCounter::UndoUnitCounter(HtmlDocument &document) : document(document), start(UndoDepth(document)) {}

int UndoUnitCounter::Made() const
{
    return UndoDepth(document) - start;
}

class BulkUndoUnit::Changes : public MutationListener
{
public:
    void mutated(const MutationRecord &) override { changed = true; }
    bool changed = false;
};

BulkUndoUnit::BulkUndoUnit(HtmlDocument &document) : document(document), changes(new Changes)
{
    document.addMutationListener(changes);
    DocumentEditing::of(document).undoStack().beginUndoGroup();
}

BulkUndoUnit::~BulkUndoUnit()
{
    Close();
}

int BulkUndoUnit::Close()
{
    if (!changes)
        return 0;
    DocumentEditing::of(document).undoStack().endUndoGroup();
    document.removeMutationListener(changes);
    const int made = changes->changed ? 1 : 0;
    delete changes;
    changes = nullptr;
    return made;
}

void ShowNoTextSelectedMessage()
{
    EditorBeep();
    MyMsgBox(RussianInterface ? QStringLiteral("Ошибка. Не выбран текст в главном окне Leafwright")
                              : QStringLiteral("Error. No text selected in the main Leafwright window"));
}

void SelectPositions(const EditingContext &context, int start, int end)
{
    context.selection.moveCaretTo(start, false);
    context.selection.moveCaretTo(end, true);
}
