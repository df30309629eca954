/*
 * Indents or outdents the lines the selection touches by rewriting the MARGIN-LEFT style of their
 * opening DIV tags. shift takes the lines' markup through TakeTouchedLines, and shiftTags rewrites
 * each DIV tag through ShiftedLineTag. The lines are then put back as two browser edits, and the
 * caret or selection is placed again. A left shift does nothing when the markup has no margin at
 * all.
 */
#include "verexa/editor/NodeShifting.h"

#include "platform/regexp/RegExp.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/TextRange.h"
#include "verexa/core/CaretPosition.h"
#include "verexa/core/VerexaSettings.h"
#include "verexa/editor/SourceViewAccess.h"
#include "verexa/editor/ViewLines.h"

#include <limits>

namespace verexa {

namespace {

const QString MarginName = QStringLiteral("MARGIN-LEFT:");
// markup.replace swaps every copy of a tag. The mark lets a later tag's text find only tags not
// yet rewritten: a 20px tag shifted to 40px is never shifted again as an old 40px tag.
const QChar NewTagMark(1); // the "<" of a rewritten tag, so that it is never taken for an old one

// Rewrites the markup's opening DIV tags; false when a single line cannot move.
bool shiftTags(QString &markup, int step, bool severalLines)
{
    RegExp pattern;
    pattern.Pattern = QStringLiteral("<DIV[^>]*>");
    pattern.IgnoreCase = true;
    pattern.Global = true;
    QStringList tags;
    for (const RegExpMatch &match : pattern.Execute(markup))
        tags += match.Value;
    for (const QString &tag : tags) {
        QString shifted = ShiftedLineTag(tag, step);
        // With several lines, a tag that cannot move stays as it is. On a single line it cancels
        // the whole command before anything is changed.
        if (shifted.isEmpty()) {
            if (!severalLines)
                return false;
            continue;
        }
        shifted[0] = NewTagMark;
        markup.replace(tag, shifted);
    }
    markup.replace(NewTagMark, u'<');
    return true;
}

void shift(int step)
{
    TextRange range = SelectionRange();
    // A zero-width range is a bare caret; its point is kept so the caret can be placed again after
    // the lines are rewritten.
    const bool caretOnly = range.boundingWidth() <= 0;
    const int x = range.offsetLeft(), y = range.offsetTop();
    TouchedLines lines;
    if (!TakeTouchedLines(range, lines))
        return;
    const int first = lines.first, last = lines.last;
    HtmlElement &firstLine = lines.firstLine;
    QString &markup = lines.markup;
    if (step < 0 && !markup.contains(MarginName))
        return;
    if (!shiftTags(markup, step, first != last))
        return;

    if (first == last)
        ReplaceLine(firstLine, markup);
    else
        ReplaceSelectedLines(first, markup);
    MarkBookChanged(2);

    TextRange caret = SelectionRange();
    // For a bare caret, a left shift goes back to the old point and then one character back; a
    // right shift goes to the point 2 pixels right of it.
    if (caretOnly) {
        if (step < 0) {
            caret.moveToPoint(x, y);
            caret.moveStart(CharacterUnit, -1);
            caret.moveEnd(CharacterUnit, -1);
        } else {
            caret.moveToPoint(x + 2, y);
        }
    } else {
        // With a selection, the rewritten lines are selected again, from line first's text to the
        // end of line last's text.
        caret.moveToElementText(FileDoc().all().item(first));
        if (first != last) {
            TextRange end = caret.duplicate();
            end.moveToElementText(FileDoc().all().item(last));
            caret.setEndPoint(QStringLiteral("EndToEnd"), end);
        }
    }
    caret.select();
}

} // namespace

QString ShiftedLineTag(const QString &tag, int step)
{
    const qsizetype name = tag.indexOf(MarginName);
    if (name < 0) {
        if (step < 0)
            return {};
        // A line without a margin gets a style attribute before its first ">": "<DIV>" with step
        // 20 becomes "<DIV style="MARGIN-LEFT: 20px">".
        QString shifted = tag;
        const qsizetype close = shifted.indexOf(u'>');
        return shifted.replace(close, 1, QStringLiteral(" style=\"MARGIN-LEFT: %1px\">").arg(step));
    }
    const qsizetype from = name + MarginName.size();
    const qsizetype unit = tag.indexOf(QLatin1String("px\""), from);
    if (unit < 0)
        return {};
    bool ok = false;
    // Example: "MARGIN-LEFT: 40px"" with step -20 reads " 40", trims it to 40, and gives 20. A
    // number outside the 16-bit range fails toShort.
    const int margin = tag.mid(from, unit - from).trimmed().toShort(&ok);
    const int moved = margin + step;
    if (!ok || moved < 0 || moved > std::numeric_limits<qint16>::max())
        return {};
    QString shifted = tag;
    const QString old = QString::number(margin) + QStringLiteral("px");
    // The search uses the number printed again; when the tag writes the margin differently, that
    // text is not found and the tag cannot move.
    const qsizetype at = shifted.indexOf(old);
    return at < 0 ? QString() : shifted.replace(at, old.size(), QString::number(moved) + QStringLiteral("px"));
}

void ShiftNodeLeft()
{
    // NodeShift from the settings is the step in pixels; its sign gives the direction.
    shift(-Settings.NodeShift);
}

void ShiftNodeRight()
{
    shift(Settings.NodeShift);
}

} // namespace verexa
