// The editor's undo and redo commands, and the guard that makes one editor
// command one step of the engine's undo.
#pragma once

#include "platform/web/UndoStack.h"

#include <QString>

class HtmlDocument;

// "undo" takes back the last step (a whole command, or a run of typing);
// "redo" repeats the last step undone. With nothing to take back or repeat,
// a beep and no change.
void UndoRedo(HtmlDocument &document, const QString &which);

// Everything the document undergoes while the guard lives is one undo step:
// a command of many changes (every title, every chosen entry) is taken back by
// one undo, and the engine's cap on kept steps never cuts it in two. Guards
// nest: a command run by another is part of the outer one's step.
class CommandUndoGroup
{
public:
    explicit CommandUndoGroup(HtmlDocument &document);

private:
    UndoGroup group;
};
