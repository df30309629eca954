/*
 * Maps the word "undo" or "redo" to the engine's edit command; any other word does nothing. A
 * CommandUndoGroup holds an undo group on the document's undo stack for as long as it lives.
 */
#include "quillery/editor/EditorUndo.h"

#include "platform/web/DocumentEditing.h"
#include "platform/web/EditCommands.h"
#include "quillery/book/FileDocFunctions.h"
#include "quillery/editor/EditorSignals.h"

#include <QString>

CommandUndoGroup::CommandUndoGroup(HtmlDocument &document) : group(DocumentEditing::of(document).undoStack()) {}

void UndoRedo(HtmlDocument &document, const QString &which)
{
    bool done = false;
    if (which == QLatin1String("undo"))
        done = EditCommands::undo(document);
    else if (which == QLatin1String("redo"))
        done = EditCommands::redo(document);
    else
        return;
    // The nbsp marks are matched to the display again only when a step really ran.
    if (done)
        MatchNbspMarksToDisplay(document);
    else
        EditorBeep();
}
