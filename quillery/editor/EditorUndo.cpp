#include "quillery/editor/EditorUndo.h"

#include "platform/web/DocumentEditing.h"
#include "platform/web/EditCommands.h"
#include "platform/web/UndoStack.h"
#include "quillery/core/MainDefinition.h"

#include <algorithm>

namespace {
int keptCount = 1; // the units the last undo took back
int countedDepth = -1; // the engine's undo depth where the counted command left it; -1 unknown

int UndoDepth(HtmlDocument &document)
{
    return DocumentEditing::of(document).undoStack().doneCount();
}
} // namespace

void RecordElementChangeDepth(HtmlDocument &document)
{
    countedDepth = UndoDepth(document);
}

CountedCommand::CountedCommand(HtmlDocument &document) : document(document), depthBefore(UndoDepth(document)) {}

CountedCommand::~CountedCommand()
{
    if (UndoDepth(document) != depthBefore)
        RecordElementChangeDepth(document);
}

void UndoRedo(HtmlDocument &document, const QString &which)
{
    if (which == QLatin1String("undo")) {
        // Anything done after the counted command (typing) is taken back one unit at a time first.
        if (countedDepth >= 0 && countedDepth != UndoDepth(document)) {
            EditCommands::undo(document);
            return;
        }
        keptCount = std::max(ElementChangeCount, 1);
        for (int i = 0; i < keptCount; ++i)
            EditCommands::undo(document);
        ElementChangeCount = 1;
    } else if (which == QLatin1String("redo")) {
        for (int i = 0; i < keptCount; ++i)
            EditCommands::redo(document);
        ElementChangeCount = keptCount;
    } else {
        return;
    }
    if (countedDepth >= 0)
        countedDepth = UndoDepth(document);
}
