/*
 * Runs find, replace and replace-all over the host's HTML document in two modes: plain text
 * through TextRange.findText, and regular expressions run over a flattened copy of the document's
 * caret units. Two ranges carry state between calls. findArea_ bounds where a search may look, and
 * findRange_ holds the current match or the point the next search starts from. Commands reach the
 * text or regexp variant by the host's regExp option, and InitFindRange and InitFindArea rebuild
 * both ranges when the selection changes. Long regexp areas are searched in chunks, with
 * regExpWholeArea keeping the full area so ResetRegExpState can restore it. The found and replaced
 * counters feed the report line and are zeroed after each closing report.
 */
#include "quillery/find/FindEngine.h"

#include "quillery/find/FindReplaceFunctions.h"

#include "platform/regexp/RegExp.h"
#include "platform/scoped/ScopedChange.h"
#include "platform/web/CaretUnits.h"
#include "platform/web/DocumentEditing.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/UndoStack.h"

#include <cmath>

namespace {

// Key codes HandleFindKeys compares against, taken as F3 (find) and F4 (replace).
constexpr int KeyF3 = 114;
constexpr int KeyF4 = 115;
// A selection wider than this (pixels) is a search area, a narrower one a text to find.
constexpr int WideSelectionPx = 500;
// Regexp areas longer than this many characters are split into chunks by fetchRegExpText and
// nextRegExpChunk.
constexpr int ChunkLength = 50000;
// Progress is shown when a counter is a multiple of this, so a long replace all reports once per
// 100 matches rather than on each one.
constexpr int ReportEvery = 100;
// Background colour markRange gives replaced text when the markReplaced option is on.
const QString MarkColour = QStringLiteral("#ffb848");

// The text of caret positions [from, to), one character per unit: a block
// boundary or a line break is CR, a picture U+FFFC.
QString FlatText(CaretUnits &units, int from, int to)
{
    QString text;
    text.reserve(std::max(0, to - from));
    for (int i = from; i < to; ++i) {
        const QChar c = units.unitAt(i);
        // One character per unit keeps index k of the result at caret position from + k, which the
        // regexp code relies on to map matches back; the CR lets Unmappable spot matches that span
        // a break.
        text += c == u'\n' ? QChar(u'\r') : c;
    }
    return text;
}

// A match the document cannot show as one selection: empty, or across a
// block boundary or line break.
bool Unmappable(const RegExpMatch &match)
{
    // A CR in the matched text means the match crosses a unit FlatText flattened, so no single
    // selection can show it.
    return match.Length == 0 || match.Value.contains(u'\r');
}

QString SearchProblem(const RegExp &re)
{
    // Empty only when the last Execute finished; otherwise a readable reason, preferring the
    // engine's own error text when it has one.
    switch (re.Status()) {
    case RegExpStatus::Done: return {};
    case RegExpStatus::TimedOut: return QStringLiteral("the search took too long");
    default: return re.ErrorText().isEmpty() ? QStringLiteral("the search was given up") : re.ErrorText();
    }
}

} // namespace

// Holds a reference, so the host must outlive the engine.
FindEngine::FindEngine(FindHost &host)
    : host(host)
{
}

TextRange FindEngine::documentSelection() const
{
    HtmlDocument *doc = host.document();
    if (!doc)
        return {};
    TextRange range = selectionOf(*doc).createRange();
    // A null range here means something other than text is selected; callers still get a usable
    // collapsed range, and a null one only when there is no document.
    if (range.isNull()) { // an object selected whole: search from the document's start
        range = TextRange::create(*doc);
        range.collapse(true);
    }
    return range;
}

bool FindEngine::selectionIsWide(const TextRange &selection) const
{
    // A null selection is never wide.
    return !selection.isNull() && selection.boundingWidth() > WideSelectionPx;
}

QString FindEngine::countsReport() const
{
    return QStringLiteral("Found: %1 Replaced: %2").arg(foundCount_).arg(replacedCount_);
}

void FindEngine::ShowFindReport(const QString &text, bool clear, bool repaint)
{
    // With clear set, text is ignored: both counters are zeroed and the report is blanked.
    if (clear) {
        foundCount_ = 0;
        replacedCount_ = 0;
        host.showReport(QString(), repaint);
    } else {
        host.showReport(text, repaint);
    }
}

void FindEngine::InitFindRange(bool keepArea)
{
    // Restores any chunked regexp area before the ranges are rebuilt, and drops both
    // selected-match flags.
    ResetRegExpState();
    areaChanged = false;
    ShowFindReport(QString(), true, false);
    stopRequested = false;
    host.setReplaceEnabled(false);
    const TextRange selection = documentSelection();
    if (selection.isNull())
        return;
    const FindOptions options = host.options();
    // With keepArea, a wide selection under the selection option keeps the existing area and only
    // moves the starting point to the selection's near edge.
    if (keepArea && options.selection && selectionIsWide(selection) && !findArea_.isNull()) {
        findRange_ = selection.duplicate();
        findRange_.collapse(!options.up);
        return;
    }
    // Otherwise the area is the selection, stretched to the start (up) or end (down) of the
    // editable text unless the search is limited to the selection.
    findArea_ = selection.duplicate();
    if (!options.selection) {
        if (options.up)
            findArea_.moveStart(QStringLiteral("textedit"), -1);
        else
            findArea_.moveEnd(QStringLiteral("textedit"), 1);
    }
    // The search point is the area's start for a downward search and its end for an upward one.
    findRange_ = findArea_.duplicate();
    findRange_.collapse(!options.up);
}

void FindEngine::InitFindArea()
{
    // Runs only after EnableFindButtonAfterSelection marked the selection as changed, so repeated
    // finds keep their place.
    if (!areaChanged)
        return;
    ResetRegExpState();
    const TextRange selection = documentSelection();
    if (selection.isNull())
        return;
    const FindOptions options = host.options();
    if (selectionIsWide(selection)) {
        host.setSelectionOption();
        InitFindRange(false);
    } else if (options.selection && !findArea_.isNull()) {
        if (options.up)
            findArea_.setEndPoint(QStringLiteral("EndToEnd"), selection);
        else
            findArea_.setEndPoint(QStringLiteral("StartToStart"), selection);
    } else {
        // With no limit, the area runs from the selection's start (down) or end (up) to the edge
        // of the editable text.
        findArea_ = selection.duplicate();
        findArea_.collapse(!options.up);
        if (options.up)
            findArea_.moveStart(QStringLiteral("textedit"), -1);
        else
            findArea_.moveEnd(QStringLiteral("textedit"), 1);
    }
    findRange_ = findArea_.duplicate();
    findRange_.collapse(!host.options().up);
    areaChanged = false;
}

void FindEngine::EnableFindButtonAfterSelection(bool windowOpen)
{
    // The area is marked stale only while the find window is open.
    areaChanged = windowOpen;
}

// Returns a selected text of 1 to 50 characters to use as the find text. A wide selection instead
// becomes the search area and returns empty, as do collapsed or longer selections.
QString FindEngine::TakeSelectionForFind()
{
    const TextRange selection = documentSelection();
    if (selection.isNull() || selection.isCollapsed())
        return {};
    if (selectionIsWide(selection)) {
        host.setSelectionOption();
        InitFindRange(false);
        return {};
    }
    const QString text = selection.text();
    return text.size() < 51 ? text : QString();
}

bool FindEngine::foundMatchIsSelected() const
{
    // Each mode keeps its own flag, so a match found in one mode is not taken as selected in the
    // other.
    const bool found = host.options().regExp ? regExpMatchSelected : matchSelected;
    HtmlDocument *doc = host.document();
    // A match is never empty; a collapsed position is where a replaced one stood.
    if (!found || !doc || findRange_.isNull() || findRange_.isCollapsed())
        return false;
    const TextRange selection = selectionOf(*doc).createRange();
    return !selection.isNull() && selection.isEqual(findRange_);
}

void FindEngine::FindNextCommand()
{
    // Ignored while a replace all runs, since processEvents there can deliver further commands.
    if (running)
        return;
    host.focusFindField();
    if (host.options().regExp)
        RegExpFindNext();
    else
        Find_Text();
    // The match now shown came from a find, so a later regexp replace all leaves it in place.
    matchFoundAfterReplace = false;
    host.focusFindField();
}

void FindEngine::ReplaceCommand()
{
    if (running)
        return;
    // Only a match a find selected is replaced: a caret, a picture or text the
    // user selected since is never written over. Without one, the press finds.
    if (!foundMatchIsSelected()) {
        FindNextCommand();
        return;
    }
    host.focusFindField();
    if (host.options().regExp)
        RegExpReplaceCurrent();
    else
        Replace_Text();
    // The next match is selected at once and flagged, so a regexp replace all that follows takes
    // it rather than skipping it.
    if (host.options().autoFindNext) {
        FindNextCommand();
        matchFoundAfterReplace = true;
    }
}

void FindEngine::ReplaceAllCommand()
{
    if (running)
        return;
    host.setBusyPointer(true);
    host.focusFindField();
    if (host.options().regExp)
        RegExpReplaceAll();
    else
        Replace_All();
    host.setBusyPointer(false);
}

bool FindEngine::HandleFindKeys(int keyCode, bool windowOpen, bool modifier1, bool modifier2, bool modifier3)
{
    // Any modifier, or a closed find window, leaves the key to the caller by returning false.
    if (!windowOpen || modifier1 || modifier2 || modifier3)
        return false;
    if (keyCode == KeyF3) {
        FindNextCommand();
        return true;
    }
    if (keyCode == KeyF4) {
        ReplaceCommand();
        return true;
    }
    return false;
}

// Ends a search that found nothing more: beep, disable replace, show the totals, then zero them
// for the next run.
void FindEngine::finishedReport()
{
    host.beep();
    host.setReplaceEnabled(false);
    ShowFindReport(QStringLiteral("Search finished. ") + countsReport(), false, false);
    foundCount_ = 0;
    replacedCount_ = 0;
}

void FindEngine::Find_Text()
{
    QString text = host.findText();
    if (text.isEmpty()) {
        matchSelected = false;
        finishedReport();
        return;
    }
    host.addToHistory(false, text);
    // ConvertUniNotation rewrites the text in place; if nothing is left, the find ends with no
    // report.
    ConvertUniNotation(text);
    if (text.isEmpty())
        return;
    InitFindArea();
    const FindOptions options = host.options();
    // Flag values add up, e.g. whole word with match case gives 6 and neither gives 0.
    const int flags = (options.wholeWord ? 2 : 0) + (options.matchCase ? 4 : 0);
    // After a find the range is the shown match; collapsing it to its end (down) or start (up)
    // makes this search begin past it.
    if (!findRange_.isNull() && host.replaceEnabled())
        findRange_.collapse(options.up);
    bool found = !findRange_.isNull() && findRange_.findText(text, options.up ? -1 : 1, flags);
    // A match outside the area counts as none: upward it must start at or after the area's start,
    // downward end at or before its end.
    if (found) {
        found = options.up ? findRange_.compareEndPoints(QStringLiteral("StartToStart"), findArea_) >= 0
                           : findRange_.compareEndPoints(QStringLiteral("EndToEnd"), findArea_) <= 0;
    }
    if (!found) {
        matchSelected = false;
        finishedReport();
        return;
    }
    ++foundCount_;
    ShowFindReport(countsReport(), false, false);
    host.showRange(findRange_, true);
    matchSelected = true;
    host.setReplaceEnabled(true);
}

void FindEngine::Replace_Text()
{
    QString replacement = host.replaceText();
    host.addToHistory(true, replacement);
    ConvertUniNotation(replacement);
    const FindOptions options = host.options();
    TextRange shown;
    // shown is taken before setText changes findRange_, so its start is still the match's start
    // when the replacement is selected.
    if (!options.autoFindNext)
        shown = findRange_.duplicate();
    setTextInArea(replacement);
    if (!options.autoFindNext) {
        shown.collapse(true);
        shown.moveEnd(QStringLiteral("character"), int(replacement.size()));
        host.showRange(shown, false);
    }
    // From its collapsed point the range is stretched to the area's end (down) or from the area's
    // start (up), so the next find stays inside the area.
    if (!findArea_.isNull()) {
        findRange_.collapse(!options.up);
        findRange_.setEndPoint(options.up ? QStringLiteral("StartToStart") : QStringLiteral("EndToEnd"), findArea_);
    }
    host.setReplaceEnabled(false);
    ++replacedCount_;
    ShowFindReport(countsReport(), false, false);
    matchSelected = false;
    host.documentChanged(1);
}

void FindEngine::setTextInArea(const QString &text)
{
    // Each replacement in this file goes through here, so the area keeps covering inserted text.
    findRange_.setText(text);
    // A match that ended where the area ends took the area's end with it;
    // the inserted text belongs to the area.
    if (!findArea_.isNull() && findArea_.compareEndPoints(QStringLiteral("EndToEnd"), findRange_) < 0)
        findArea_.setEndPoint(QStringLiteral("EndToEnd"), findRange_);
}

void FindEngine::markRange(const TextRange &replaced, int length)
{
    // Colours the last length characters up to the range's end, e.g. length 3 with the range
    // ending after an inserted "abc" colours "abc".
    TextRange mark = replaced.duplicate();
    mark.collapse(false);
    mark.moveStart(QStringLiteral("character"), -length);
    mark.execCommand(QStringLiteral("BackColor"), false, MarkColour);
}

void FindEngine::Replace_All()
{
    QString text = host.findText();
    const auto finish = [this] {
        matchSelected = false;
        stopRequested = false;
        host.setButtonsIdle(true);
        host.setBusyPointer(false);
    };
    // running stays true until the call returns by any path, so commands arriving through
    // processEvents are ignored.
    const ScopedChange<bool> run(running, true);
    if (text.isEmpty()) {
        host.beep();
        ShowFindReport(countsReport(), false, true);
        foundCount_ = 0;
        replacedCount_ = 0;
        finish();
        return;
    }
    host.setButtonsIdle(false);
    QString replacement = host.replaceText();
    host.addToHistory(false, text);
    host.addToHistory(true, replacement);
    ConvertUniNotation(text);
    ConvertUniNotation(replacement);
    HtmlDocument *doc = host.document();
    if (text.isEmpty() || !doc || findRange_.isNull()) {
        finish();
        return;
    }
    const FindOptions options = host.options();
    const int flags = (options.wholeWord ? 2 : 0) + (options.matchCase ? 4 : 0);
    // The selected match was already counted, and the loop searches from findRange_, which holds
    // it, so one is taken off to count it once.
    if (matchSelected)
        --foundCount_;
    ShowFindReport(QStringLiteral("...replacing...wait, please..."), false, true);
    host.setBusyPointer(true);
    int changes = 0;
    TextRange last;
    {
        // Every replacement and mark of the run is one undo unit.
        UndoGroup group(DocumentEditing::of(*doc).undoStack());
        // Each search runs forward from findRange_, which after every replacement runs from the
        // replacement's end to the area's end.
        while (findRange_.findText(text, 1, flags)) {
            // A "stop" click is read after every match, so the run ends at the next one.
            host.processEvents();
            if (stopRequested)
                break;
            // With the selection option, a match ending past the area ends the run.
            if (options.selection && findRange_.compareEndPoints(QStringLiteral("EndToEnd"), findArea_) > 0)
                break;
            ++foundCount_;
            ++replacedCount_;
            ++changes;
            if (foundCount_ % ReportEvery == 0)
                ShowFindReport(countsReport(), false, true);
            // Keeps the match's start so the last replacement can be selected when the run ends.
            last = findRange_.duplicate();
            setTextInArea(replacement);
            if (options.markReplaced && !replacement.isEmpty())
                markRange(findRange_, int(replacement.size()));
            findRange_.collapse(false);
            findRange_.setEndPoint(QStringLiteral("EndToEnd"), findArea_);
        }
    }
    host.setButtonsIdle(true); // the view shows the outcome before the last replacement is shown
    host.beep();
    if (changes > 0) {
        host.documentChanged(1);
        last.collapse(true);
        last.moveEnd(QStringLiteral("character"), int(replacement.size()));
        host.showRange(last, false);
    }
    ShowFindReport(countsReport(), false, true);
    foundCount_ = 0;
    replacedCount_ = 0;
    finish();
}

void FindEngine::ResetRegExpState()
{
    // If the area was cut to a chunk, its end is set back to the whole area's end before the chunk
    // state is cleared.
    if (regExpChunked && !regExpWholeArea.isNull() && !findArea_.isNull())
        findArea_.setEndPoint(QStringLiteral("EndToEnd"), regExpWholeArea);
    regExpChunked = false;
    regExpWholeArea = TextRange();
    regExpChunkCount = 1;
    regExpMatchSelected = false;
    matchSelected = false;
    areaChanged = false;
}

// Takes the first chunk of a long area: the area's first 50,000 characters
// less three words; the count of chunks shown in reports is the length over
// 50,000, halves rounded to even.
bool FindEngine::fetchRegExpText()
{
    if (findArea_.isNull())
        return false;
    // Already chunking, or on the last chunk: the area is the current chunk and is kept.
    if (regExpChunked || !regExpWholeArea.isNull())
        return true;
    const int length = GetRangeCharOffset(findArea_);
    // Areas of up to ChunkLength characters are searched whole.
    if (length <= ChunkLength)
        return true;
    regExpChunked = true;
    regExpWholeArea = findArea_.duplicate();
    findArea_.collapse(true);
    findArea_.moveEnd(QStringLiteral("character"), ChunkLength);
    findArea_.moveEnd(QStringLiteral("word"), -3);
    // E.g. 120,000 characters give a first chunk of 50,000 less three words and a chunk count of
    // 2.
    regExpChunkCount = int(std::nearbyint(double(length) / ChunkLength));
    return true;
}

// Moves the area to the chunk after the current one, starting where it ended. The call that takes
// the final chunk clears regExpChunked but still returns true; only the call after it returns
// false.
bool FindEngine::nextRegExpChunk()
{
    if (!regExpChunked)
        return false;
    findArea_.collapse(false);
    const int moved = findArea_.moveEnd(QStringLiteral("character"), ChunkLength);
    // Only a chunk that moved a full ChunkLength is pulled back three words; a shorter move has
    // reached the document's end.
    if (moved == ChunkLength)
        findArea_.moveEnd(QStringLiteral("word"), -3);
    if (moved < ChunkLength || findArea_.compareEndPoints(QStringLiteral("EndToEnd"), regExpWholeArea) >= 0) {
        findArea_.setEndPoint(QStringLiteral("EndToEnd"), regExpWholeArea);
        regExpChunked = false;
    }
    return true;
}

void FindEngine::regExpError(const QString &reason)
{
    // Reports the reason, zeroes the counters and restores any chunked area, so the next search
    // starts from a whole area.
    host.beep();
    host.setReplaceEnabled(false);
    ShowFindReport(QStringLiteral("RegExp error: ") + reason, false, true);
    foundCount_ = 0;
    replacedCount_ = 0;
    ResetRegExpState();
}

void FindEngine::RegExpFindNext()
{
    const QString pattern = host.findText();
    HtmlDocument *doc = host.document();
    bool found = false;
    // A pattern of only whitespace counts as empty and ends in the not-found report.
    if (!pattern.trimmed().isEmpty() && doc) {
        host.addToHistory(false, pattern);
        InitFindArea();
        CaretUnits &units = DocumentEditing::of(*doc).units();
        const RegExp re(pattern, !host.options().matchCase);
        while (!found && fetchRegExpText()) {
            const int areaStart = findArea_.startPosition();
            const int areaEnd = findArea_.endPosition();
            // After a find (replace enabled) the search starts at the shown match's end, otherwise
            // at the range's start, and never before the area.
            int from = std::max(areaStart, host.replaceEnabled() ? findRange_.endPosition() : findRange_.startPosition());
            const QString text = FlatText(units, from, areaEnd);
            // Each Execute runs on the text from at and only its first match is used. An
            // unmappable one moves at past it, by at least one character: an empty match at index
            // 4 moves at by 5.
            for (int at = 0; at <= text.size();) {
                const QList<RegExpMatch> matches = re.Execute(at == 0 ? text : text.mid(at));
                if (const QString problem = SearchProblem(re); !problem.isEmpty()) {
                    regExpError(problem);
                    return;
                }
                if (matches.isEmpty())
                    break;
                const RegExpMatch &match = matches.first();
                if (Unmappable(match)) {
                    at += match.FirstIndex + std::max(match.Length, 1);
                    continue;
                }
                // FirstIndex is counted from at, and index 0 of text is caret position from, e.g.
                // from 100, at 5 and FirstIndex 2 give position 107.
                const int start = from + at + match.FirstIndex;
                findRange_.setPoints(units.startPointAt(start), units.endPointAt(start + match.Length));
                // The match and the text it was found in are kept so RegExpReplaceCurrent can
                // expand $ references against them.
                lastMatch = match;
                lastMatchText = at == 0 ? text : text.mid(at);
                found = true;
                break;
            }
            // With no match here, the next chunk is searched; with none left, the search ends.
            if (!found && !nextRegExpChunk())
                break;
        }
    }
    if (!found) {
        regExpMatchSelected = false;
        finishedReport();
        ResetRegExpState();
        return;
    }
    ++foundCount_;
    ShowFindReport(countsReport(), false, false);
    host.showRange(findRange_, true);
    regExpMatchSelected = true;
    host.setReplaceEnabled(true);
}

void FindEngine::RegExpReplaceCurrent()
{
    const QString typed = host.replaceText();
    host.addToHistory(true, typed);
    QString replacement = typed;
    // A $ in the typed text expands it from the last match; otherwise only ConvertUniNotation
    // applies.
    if (typed.contains(u'$'))
        replacement = ExpandReplacement(lastMatchText, lastMatch, typed);
    else
        ConvertUniNotation(replacement);
    TextRange shown;
    if (!host.options().autoFindNext)
        shown = findRange_.duplicate();
    setTextInArea(replacement);
    if (!host.options().autoFindNext) {
        shown.collapse(true);
        shown.moveEnd(QStringLiteral("character"), int(replacement.size()));
        host.showRange(shown, false);
    }
    // The rest of the search always runs forward from the range's end to the area's end, whatever
    // the up option says.
    findRange_.collapse(false);
    if (!findArea_.isNull())
        findRange_.setEndPoint(QStringLiteral("EndToEnd"), findArea_);
    // The match stays the one found: a replace all after it begins behind what was selected.
    host.setReplaceEnabled(false);
    ++replacedCount_;
    ShowFindReport(countsReport(), false, false);
    host.documentChanged(1);
}

void FindEngine::RegExpReplaceAll()
{
    const ScopedChange<bool> run(running, true);
    host.setButtonsIdle(false);
    const QString pattern = host.findText();
    HtmlDocument *doc = host.document();
    const auto finish = [this] {
        ResetRegExpState();
        stopRequested = false;
        host.setButtonsIdle(true);
        host.setBusyPointer(false);
    };
    const auto endReport = [this] {
        ShowFindReport(QStringLiteral("Replaced: %1").arg(replacedCount_), false, true);
        foundCount_ = 0;
        replacedCount_ = 0;
    };
    if (pattern.isEmpty() || !doc || findArea_.isNull()) {
        host.beep();
        endReport();
        finish();
        return;
    }
    const QString typed = host.replaceText();
    host.addToHistory(false, pattern);
    host.addToHistory(true, typed);
    QString literal = typed;
    ConvertUniNotation(literal);
    const bool expands = typed.contains(u'$');
    const FindOptions options = host.options();
    ShowFindReport(QStringLiteral("...replacing...wait, please..."), false, true);
    host.setBusyPointer(true);
    if (regExpMatchSelected) {
        // The match a find selected is left as the user saw it; one that
        // auto-find selected after a replace is the next to go, so the run
        // takes it and counts it once.
        const bool takeSelected = matchFoundAfterReplace && foundMatchIsSelected();
        // Left untaken, the area starts at the selection's end; taken, at its start.
        findArea_.setEndPoint(takeSelected ? QStringLiteral("StartToStart") : QStringLiteral("StartToEnd"),
                              documentSelection());
        if (takeSelected)
            --foundCount_;
    }
    // Reset after the area's start moves, so a chunked area gets its end back and chunking
    // restarts from the new start.
    ResetRegExpState();
    const RegExp re(pattern, !options.matchCase, true);
    CaretUnits &units = DocumentEditing::of(*doc).units();
    UndoStack &undo = DocumentEditing::of(*doc).undoStack();
    QString problem;
    int steps = 0;
    int lastLength = 0;
    TextRange last;
    {
        // Every replacement and mark of the run is one undo unit.
        UndoGroup group(undo);
        // Each pass searches one chunk, or the whole area once when it is short. All matches of a
        // pass come from one Execute on text read before any replacement.
        for (int pass = 1; fetchRegExpText(); ++pass) {
            const bool chunked = regExpChunked;
            const int from = findArea_.startPosition();
            const QString text = FlatText(units, from, findArea_.endPosition());
            const QList<RegExpMatch> matches = re.Execute(text);
            problem = SearchProblem(re);
            if (!problem.isEmpty())
                break;
            const int count = int(matches.size());
            if (count > 0 && chunked)
                ShowFindReport(QStringLiteral("Chunk %1 of %2 Replaced: %3").arg(pass).arg(regExpChunkCount).arg(replacedCount_),
                               false, true);
            // Adds how far the range's end after setText lies from the old match end, e.g. ending
            // at 105 where the match ended at 103 adds 2 to every later position.
            int shift = 0; // how far earlier replacements moved the text behind them
            for (int i = 0; i < count && !stopRequested; ++i) {
                // Shown whenever steps is a multiple of ReportEvery, including 0 before the first
                // replacement; i is the matches passed in this chunk.
                if (steps % ReportEvery == 0) {
                    const QString progress = QStringLiteral("Match %1 of %2 Replaced: %3").arg(i).arg(count).arg(replacedCount_);
                    ShowFindReport(chunked ? QStringLiteral("Chunk %1 of %2 ").arg(pass).arg(regExpChunkCount) + progress
                                           : progress,
                                   false, true);
                }
                host.processEvents();
                if (stopRequested)
                    break;
                const RegExpMatch &match = matches.at(i);
                if (Unmappable(match))
                    continue;
                const int start = from + match.FirstIndex + shift;
                const int end = start + match.Length;
                findRange_.setPoints(units.startPointAt(start), units.endPointAt(end));
                // $ references expand against the chunk text the match was found in, not the
                // changed document.
                const QString replacement = expands ? ExpandReplacement(text, match, typed) : literal;
                last = findRange_.duplicate();
                setTextInArea(replacement);
                shift += findRange_.endPosition() - end;
                ++steps;
                lastLength = int(replacement.size());
                ++foundCount_;
                ++replacedCount_;
                if (options.markReplaced && !replacement.isEmpty())
                    markRange(findRange_, lastLength);
            }
            // A stop click, or running out of chunks, ends the run.
            if (stopRequested || !nextRegExpChunk())
                break;
        }
    }
    if (!problem.isEmpty()) {
        // A search the engine could not finish leaves the document as it was.
        if (steps > 0)
            undo.undo();
        regExpError(problem);
        finish();
        return;
    }
    host.setButtonsIdle(true);
    host.beep();
    if (steps > 0) {
        host.documentChanged(1);
        last.collapse(true);
        last.moveEnd(QStringLiteral("character"), lastLength);
        host.showRange(last, false);
    }
    endReport();
    finish();
}

QString SelectionToRegExpHex(HtmlDocument &document)
{
    TextRange selection = selectionOf(document).createRange();
    if (selection.isNull())
        return {};
    QString text;
    if (selection.isCollapsed()) {
        selection.moveEnd(QStringLiteral("character"), 1);
        text = selection.text().left(1);
    } else {
        text = selection.text();
        // Longer selections are cut to their first ten characters.
        if (text.size() > 10) {
            selection.collapse(true);
            selection.moveEnd(QStringLiteral("character"), 10);
            text = selection.text().left(10);
        }
    }
    QString hex;
    for (const QChar c : std::as_const(text)) {
        const ushort code = c.unicode();
        if (code >= 0x8000)
            continue;
        hex += code > 255 ? QStringLiteral("\\u%1").arg(code, 4, 16, QChar(u'0'))
                          : QStringLiteral("\\x%1").arg(code, 2, 16, QChar(u'0'));
    }
    return hex;
}
