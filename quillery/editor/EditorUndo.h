// The editor's undo and redo commands: one command takes back (or redoes) a
// whole editing operation, however many engine undo units it made.
#pragma once

#include <QString>

class HtmlDocument;

// "undo": the engine's undo ElementChangeCount times (once when it is 0); the
// count is kept for a later redo and ElementChangeCount becomes 1. "redo": the
// engine's redo the kept number of times, which becomes ElementChangeCount.
void UndoRedo(HtmlDocument &document, const QString &which);

// Records where the engine's undo stack stands after a command set
// ElementChangeCount. While it stands elsewhere (the user typed since), undo
// takes back one unit at a time; until a first record, always the count.
void RecordElementChangeDepth(HtmlDocument &document);

// Around one command: records the depth when the command made undo units.
class CountedCommand
{
public:
    explicit CountedCommand(HtmlDocument &document);
    ~CountedCommand();
    CountedCommand(const CountedCommand &) = delete;
    CountedCommand &operator=(const CountedCommand &) = delete;

private:
    HtmlDocument &document;
    int depthBefore;
};
