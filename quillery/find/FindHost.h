// What a find window gives the find engine: the document it searches, the
// state of its options and fields, and the places where outcomes show. The
// book's find window and Verexa's source find window each implement it.
#pragma once

#include <QString>

class HtmlDocument;
class TextRange;

struct FindOptions
{
    bool wholeWord = false;
    bool matchCase = false;
    bool regExp = false;
    bool up = false; // "up" chosen instead of "down"
    bool selection = false; // search only inside the selection
    bool autoFindNext = true;
    bool markReplaced = false;
};

class FindHost
{
public:
    virtual ~FindHost() = default;

    // The live document, or null when there is none to search.
    virtual HtmlDocument *document() = 0;
    virtual FindOptions options() const = 0;
    // The option "selection" turned on by a wide selection taken as the area.
    virtual void setSelectionOption() = 0;
    // The plain texts of the two fields, notations not yet converted.
    virtual QString findText() const = 0;
    virtual QString replaceText() const = 0;
    // Puts a text at the top of the find (false) or replace (true) history
    // of the current mode.
    virtual void addToHistory(bool replaceList, const QString &text) = 0;
    // The report line; `repaint` shows it at once during a long run.
    virtual void showReport(const QString &text, bool repaint) = 0;
    virtual bool replaceEnabled() const = 0;
    virtual void setReplaceEnabled(bool enabled) = 0;
    // Find, replace and "new search" disabled and "replace all" reading
    // "stop" while a run goes on (idle false), back again when it ends. The
    // run places its replacements on the book as it stood at its start, so
    // meanwhile no input but "stop" may reach the book or its commands.
    virtual void setButtonsIdle(bool idle) = 0;
    virtual void setBusyPointer(bool busy) = 0;
    virtual void beep() = 0;
    // Lets waiting events run (the stop button) during a long run.
    virtual void processEvents() = 0;
    // Selects a found or replaced range in the document and shows it: with
    // `centre` the view brings it to its middle; the window moves clear of it.
    virtual void showRange(TextRange &range, bool centre) = 0;
    // The document was changed by a command that makes `undoUnits` undo units.
    virtual void documentChanged(int undoUnits) = 0;
    virtual void focusFindField() = 0;
};
