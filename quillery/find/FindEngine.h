// The find engine of a find window: the search position and area, and the
// find, replace and replace-all commands, plain and with regular
// expressions, on a live HtmlDocument. The window is reached only through
// FindHost, so every program's find window can drive the same engine.
#pragma once

#include "quillery/find/FindHost.h"

#include "platform/regexp/RegExp.h"
#include "platform/web/TextRange.h"

#include <QString>

class FindEngine
{
public:
    explicit FindEngine(FindHost &host);

    // Restarts the search from the document's selection (keepArea: only the
    // position moves, inside the old area, when a wide selection is the area).
    void InitFindRange(bool keepArea);
    // Re-seats area and position at the selection when the user clicked
    // into the document since the last find.
    void InitFindArea();
    // The document's mouse-up: the next find starts at the click.
    void EnableFindButtonAfterSelection(bool windowOpen);

    // While a replace-all runs the commands do nothing: the run has placed its
    // replacements on the book as it stood when the run began.
    void FindNextCommand();
    // Replaces the match a find selected (then finds on with "auto-find next");
    // with none selected it finds instead.
    void ReplaceCommand();
    void ReplaceAllCommand();
    // F3 (114) finds and F4 (115) replaces while the window is open and no
    // modifier value is true (-1 in the callers' convention, here `true`).
    bool HandleFindKeys(int keyCode, bool windowOpen, bool modifier1, bool modifier2, bool modifier3);
    // The stop button, while a replace-all runs.
    void RequestStop() { stopRequested = true; }

    void Find_Text();
    void Replace_All();

    void RegExpFindNext();
    void RegExpReplaceAll();
    void ResetRegExpState();

    // The document's selection for the find field: a wide one becomes the
    // area (option "selection" on, search restarted) and gives ""; a narrow
    // one of at most 50 characters gives its text; a caret gives "".
    QString TakeSelectionForFind();

    // Report with cleared counters, or the text as given.
    void ShowFindReport(const QString &text, bool clear, bool repaint);

    int foundCount() const { return foundCount_; }
    int replacedCount() const { return replacedCount_; }
    const TextRange &findRange() const { return findRange_; }
    const TextRange &findAreaRange() const { return findArea_; }

private:
    // Replace the match a find selected; only ReplaceCommand reaches them.
    void Replace_Text();
    void RegExpReplaceCurrent();
    bool foundMatchIsSelected() const;
    bool selectionIsWide(const TextRange &selection) const;
    TextRange documentSelection() const;
    void finishedReport();
    QString countsReport() const;
    // Replaces the text of the search position, which then stands behind it.
    void setTextInArea(const QString &text);
    void markRange(const TextRange &replaced, int length);
    // Regular expressions over the area's text, one character per caret unit,
    // so a match maps to caret positions by its offset. A long area is
    // searched in chunks of 50,000 characters; these set up the first chunk
    // and move to the next one.
    bool fetchRegExpText();
    bool nextRegExpChunk();
    void regExpError(const QString &reason);

    FindHost &host;
    TextRange findRange_;
    TextRange findArea_;
    bool areaChanged = false;
    int foundCount_ = 0;
    int replacedCount_ = 0;
    bool matchSelected = false;
    bool stopRequested = false;
    bool running = false; // a replace-all run is under way
    bool matchFoundAfterReplace = false; // the selected match is auto-find's, not the user's find

    bool regExpChunked = false;
    TextRange regExpWholeArea;
    int regExpChunkCount = 1;
    bool regExpMatchSelected = false;
    RegExpMatch lastMatch; // the match selected by the last find, in the text it was found in
    QString lastMatchText;
};

// The selection (or the character behind the caret) as escapes for a pattern:
// "\xhh" up to code 255, "\uhhhh" above, at most 10 characters.
QString SelectionToRegExpHex(HtmlDocument &document);
