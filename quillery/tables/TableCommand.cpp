/*
 * Wraps a table command's edits in one UndoGroup and compares the undo stack's done count before
 * and after, to tell whether the command changed anything.
 */
#include "quillery/tables/TableCommand.h"

#include "platform/web/DocumentEditing.h"
#include "platform/web/UndoStack.h"
#include "quillery/editor/EditingContext.h"

int DoneUnits(const EditingContext &context)
{
    return DocumentEditing::of(context.document).undoStack().doneCount();
}

bool RunAsOneUnit(const EditingContext &context, const std::function<void()> &edit)
{
    const int before = DoneUnits(context);
    {
        // The group closes at the brace, before the count is read again. An edit that changes
        // nothing leaves the count equal and gives false.
        const UndoGroup oneUnit(DocumentEditing::of(context.document).undoStack());
        edit();
    }
    return DoneUnits(context) != before;
}
