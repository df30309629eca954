/*
 * Works on the lines of the source view through text ranges. A selection's start and end give line
 * indexes into document.all, and the selection is widened to those lines. Lines are replaced with
 * new markup. The tag tests slide one-character windows over the displayed text. When the start
 * and end indexes cover the same text, as with a DIV whose only content is one element, the range
 * counts as one line.
 */
#include "verexa/editor/ViewLines.h"

#include "platform/web/DocumentEditing.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/UndoStack.h"
#include "platform/web/TextRange.h"
#include "quillery/text/StringOperations.h"
#include "verexa/core/CaretPosition.h"
#include "verexa/editor/EditorState.h"
#include "verexa/editor/SourceViewAccess.h"

namespace verexa {

namespace {

constexpr int TagScanSteps = 50;

// Slides a one-character window over the displayed text until it shows `wanted`;
// `stop` or the end of the scan fails.
bool scanFor(TextRange &window, int step, QChar wanted, QChar stop)
{
    // Attempt 0 tests the starting window; at most 50 moves follow, so at most 51 characters are
    // looked at. A move that returns 0 has reached the edge of the document.
    for (int attempt = 0; attempt <= TagScanSteps; ++attempt) {
        const QString text = window.text();
        if (text == wanted)
            return true;
        if (text == stop)
            return false;
        if (attempt == TagScanSteps)
            break;
        // Both ends move by one character, so the window keeps its width of one character as it
        // slides.
        if (step < 0) {
            if (window.moveStart(CharacterUnit, -1) == 0)
                return false;
            window.moveEnd(CharacterUnit, -1);
        } else {
            if (window.moveEnd(CharacterUnit, 1) == 0)
                return false;
            window.moveStart(CharacterUnit, 1);
        }
    }
    return false;
}

} // namespace

bool CoverSameText(const TextRange &a, const TextRange &b)
{
    return a.compareEndPoints(QStringLiteral("StartToStart"), b) == 0
           && a.compareEndPoints(QStringLiteral("EndToEnd"), b) == 0;
}

QString ExpandSelectionToNodes(int &first, int &last, bool select, bool wantMarkup, bool cancelEvent,
                               bool keepRange)
{
    first = last = -1;
    TextRange r = SelectionRange();
    const int firstLine = FindLineAtRangeStart(r);
    const int lastLine = FindLineAtRangeEnd(r);
    // An index below 1 means the range start or end lies in no line; then nothing is selected or
    // cancelled.
    if (firstLine < 1 || lastLine < 1)
        return {};
    if (cancelEvent) {
        CancelViewEvent();
        WholeLineSelection = true;
    }
    const HtmlElement firstElement = FileDoc().all().item(firstLine);
    QString markup;
    bool oneLine = firstLine == lastLine;
    if (!oneLine) {
        TextRange a = r.duplicate();
        a.moveToElementText(firstElement);
        TextRange b = r.duplicate();
        b.moveToElementText(FileDoc().all().item(lastLine));
        // Two indexes whose element texts coincide name one line, which is then handled as a
        // single line by its outerHTML.
        oneLine = CoverSameText(a, b);
        if (!oneLine) {
            r.setEndPoint(QStringLiteral("StartToStart"), a);
            r.setEndPoint(QStringLiteral("EndToEnd"), b);
            if (select)
                r.select();
            if (wantMarkup)
                markup = r.htmlText();
            first = firstLine;
            last = lastLine;
        }
    }
    if (oneLine) {
        r.moveToElementText(firstElement);
        first = last = firstLine;
        if (select)
            r.select();
        if (wantMarkup)
            markup = firstElement.outerHTML();
    }
    // With keepRange false, KeptSelectionRange becomes an empty range, not the previous one.
    KeptSelectionRange = keepRange ? r.duplicate() : TextRange();
    return markup;
}

bool TakeTouchedLines(TextRange &range, TouchedLines &lines)
{
    lines.first = FindLineAtRangeStart(range);
    lines.last = FindLineAtRangeEnd(range);
    if (lines.first < 1 || lines.last < 1)
        return false;
    lines.firstLine = FileDoc().all().item(lines.first);
    TextRange a = range.duplicate(), b = range.duplicate();
    a.moveToElementText(lines.firstLine);
    b.moveToElementText(FileDoc().all().item(lines.last));
    // Same one-line test as in ExpandSelectionToNodes; only with several lines is the caller's
    // range widened and selected.
    if (CoverSameText(a, b)) {
        lines.last = lines.first;
        lines.markup = lines.firstLine.outerHTML();
    } else {
        range.setEndPoint(QStringLiteral("StartToStart"), a);
        range.setEndPoint(QStringLiteral("EndToEnd"), b);
        range.select();
        lines.markup = range.htmlText().replace(QStringLiteral(" \r\n"), QStringLiteral(" "));
    }
    return true;
}

void ReselectSelection()
{
    SelectionRange().select();
}

void ReplaceLine(HtmlElement &line, const QString &markup)
{
    line.insertAdjacentHTML(QStringLiteral("beforeBegin"), markup);
    line.setOuterHTML(QString());
}

void ReplaceSelectedLines(int first, const QString &markup)
{
    // Clearing the selection deletes the selected lines. The insertion below is grouped under
    // `step`, so the command makes the two browser steps that MarkBookChanged(2) undoes.
    selectionOf(FileDoc()).clear();
    UndoGroup step(DocumentEditing::of(FileDoc()).undoStack());
    HtmlElement left = FileDoc().all().item(first);
    // After the deletion, index first names the element that followed the lines. When none is
    // left, the markup goes at the end of the body.
    if (!left) {
        FileDoc().body().insertAdjacentHTML(QStringLiteral("beforeEnd"), markup);
        return;
    }
    left.insertAdjacentHTML(QStringLiteral("beforeBegin"), markup);
    // The deletion can leave an emptied DIV at index first; a DIV with only blank text goes as
    // well.
    if (left.tagName() == QLatin1String("DIV") && left.innerText().trimmed().isEmpty())
        left.setOuterHTML(QString());
}

bool ReselectFragmentForCleaner()
{
    TextRange range = SelectionRange();
    if (range.boundingWidth() <= 0)
        return false;
    range.select();
    return true;
}

bool FindTagAround(const TextRange &from, bool collapseFirst, TextRange *tag)
{
    TextRange back = from.duplicate();
    if (collapseFirst)
        back.collapse(true);
    // The backward window starts one character before `from`'s start; without the collapse it also
    // still spans `from` itself.
    back.moveStart(CharacterUnit, -1);
    if (!scanFor(back, -1, u'<', u'>'))
        return false;
    TextRange ahead = from.duplicate();
    if (collapseFirst)
        ahead.collapse(false);
    ahead.moveEnd(CharacterUnit, 1);
    if (!scanFor(ahead, 1, u'>', u'<'))
        return false;
    if (tag) {
        // The tag range runs from the "<" found back to the ">" found ahead.
        back.setEndPoint(QStringLiteral("EndToEnd"), ahead);
        *tag = back;
    }
    return true;
}

bool IsCaretInsideTag()
{
    // No tag can be found before a left press has been recorded.
    if (MouseDownRange.isNull())
        return false;
    TextRange tag;
    if (!FindTagAround(MouseDownRange, false, &tag))
        return false;
    tag.select();
    return true;
}

bool IsInsertPointInsideTag()
{
    return FindTagAround(SelectionRange(), true, nullptr);
}

int GetPlainTextLength(QString &markup)
{
    // Example: "<FONT>&lt;b&gt;</FONT>x" becomes "<b>x", of length 4.
    markup = RegExpReplace(markup, QStringLiteral("<[^>]*>"), QString(), false);
    markup.replace(QLatin1String("&lt;"), QLatin1String("<"));
    markup.replace(QLatin1String("&gt;"), QLatin1String(">"));
    markup.remove(QStringLiteral("\r\n"));
    return int(markup.size());
}

} // namespace verexa
