// The editor's undo and redo commands: one command takes back (or redoes) a
// whole editing operation, however many engine undo units it made.
#pragma once

#include <QString>

class HtmlDocument;

// "undo": the engine's undo ElementChangeCount times (once when it is 0); the
// count is kept for a later redo and ElementChangeCount becomes 1. "redo": the
// engine's redo the kept number of times, which becomes ElementChangeCount.
void UndoRedo(HtmlDocument &document, const QString &which);
