/*
 * Runs the cleaner rules over the source view. The selection range is widened to the chosen scope,
 * and the whole lines it touches are taken as one piece of markup. The rules rewrite that markup,
 * and the repainted result replaces the lines. Each check returns FailedText before the view is
 * touched.
 */
#include "verexa/tools/CleanUpRun.h"

#include "platform/web/TextRange.h"
#include "verexa/core/CleanUpFile.h"
#include "verexa/core/VerexaDefinition.h"
#include "verexa/editor/RePaint.h"
#include "verexa/editor/SourceViewAccess.h"
#include "verexa/editor/ViewLines.h"

namespace verexa {

namespace {

const QString TextEditUnit = QStringLiteral("textedit");
const QString FailedText = QStringLiteral("user-defined replacements failed");

// The up scope collapses to the selection's end and reaches back one textedit unit. The down scope
// collapses to its start and reaches forward. The whole book extends both ends. Any other scope
// keeps the selection range.
void widenToScope(TextRange &range, const QString &scope)
{
    if (scope == FromCursorUpScope) {
        range.collapse(false);
        range.moveStart(TextEditUnit, -1);
    } else if (scope == FromCursorDownScope) {
        range.collapse(true);
        range.moveEnd(TextEditUnit, 1);
    } else if (scope == WholeBookScope) {
        range.moveStart(TextEditUnit, -1);
        range.moveEnd(TextEditUnit, 1);
    }
}

} // namespace

CleanUpRunResult CleanUpBookFragment(const QList<CleanerRow> &rows, const QString &scope, const CleanUpStatus &status)
{
    // Reset at the start of every run, including one that fails.
    UndoStepCount = 0;
    if (!SourceView())
        return {false, FailedText};
    TextRange range = SelectionRange();
    widenToScope(range, scope);
    TouchedLines lines;
    if (!TakeTouchedLines(range, lines))
        return {false, FailedText};

    CleanUpFailure failure;
    // The failing row and its reason are appended, e.g. "…failed: row 3, " followed by the reason.
    if (!CleanUpViewMarkup(lines.markup, rows, &failure, status))
        return {false, FailedText + QStringLiteral(": row ") + QString::number(failure.row) + QStringLiteral(", ")
                           + failure.reason};
    RePaintSelection(true, lines.markup);
    // A single line is replaced through its element; several lines are replaced from the first
    // one.
    if (lines.first == lines.last)
        ReplaceLine(lines.firstLine, lines.markup);
    else
        ReplaceSelectedLines(lines.first, lines.markup);
    MarkBookChanged(2);
    return {true, QStringLiteral("user-defined replacements done")};
}

} // namespace verexa
