#include "quillery/editor/EditorUndo.h"

#include "platform/web/EditCommands.h"
#include "quillery/core/MainDefinition.h"

#include <algorithm>

namespace {
int keptCount = 1; // the units the last undo took back
} // namespace

void UndoRedo(HtmlDocument &document, const QString &which)
{
    if (which == QLatin1String("undo")) {
        keptCount = std::max(ElementChangeCount, 1);
        for (int i = 0; i < keptCount; ++i)
            EditCommands::undo(document);
        ElementChangeCount = 1;
    } else if (which == QLatin1String("redo")) {
        for (int i = 0; i < keptCount; ++i)
            EditCommands::redo(document);
        ElementChangeCount = keptCount;
    }
}
