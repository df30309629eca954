/*
 * Colours lines again. First every FONT, SPAN and B tag is stripped from the markup, with the bare
 * "&" marks first. Then the escaped comment brackets are marked, PaintViewTokens paints the
 * tokens, and the bare "&" marks are put back. In view mode the touched lines are replaced as two
 * browser edits and the caret is placed again.
 */
#include "verexa/editor/RePaint.h"

#include "platform/web/DomEvents.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/TextRange.h"
#include "quillery/text/StringOperations.h"
#include "verexa/core/CaretPosition.h"
#include "verexa/core/SourceView.h"
#include "verexa/core/VerexaSettings.h"
#include "verexa/editor/EditorState.h"
#include "verexa/editor/SourceViewAccess.h"
#include "verexa/editor/ViewLines.h"

namespace verexa {

namespace {

// The spans of the file's bare "&"s are no colour: they are kept as ViewBareAmpersand (colour puts
// them back).
void stripColours(QString &markup)
{
    // This runs before the SPAN tags are removed; otherwise the bare "&" spans would go with the
    // colour spans.
    UnmarkBareAmpersands(markup);
    markup = RegExpReplace(markup, QStringLiteral("<FONT[^>]*>"), QString(), false);
    markup = RegExpReplace(markup, QStringLiteral("<SPAN[^>]*>"), QString(), false);
    for (const char *tag : {"</FONT>", "</SPAN>", "<B>", "</B>"})
        markup.remove(QLatin1String(tag));
}

void colour(QString &text)
{
    text.replace(QLatin1String("&lt;!--"), QString(ViewCommentOpen) + QStringLiteral("!--"));
    text.replace(QLatin1String("--&gt;"), QStringLiteral("--") + ViewCommentClose);
    PaintViewTokens(text, Settings);
    MarkBareAmpersands(text);
}

} // namespace

void RePaintSelection(bool textMode, QString &text)
{
    if (textMode) {
        colour(text);
        return;
    }
    TextRange r = SelectionRange();
    // s is widened to the whole lines by TakeTouchedLines; r is a separate range used afterwards
    // to place the caret.
    TextRange s = SelectionRange();
    const bool caretAlone = r.boundingWidth() <= 0;
    const int caretLeft = s.offsetLeft(), caretTop = s.offsetTop();
    TouchedLines lines;
    if (!TakeTouchedLines(s, lines))
        return;
    const int first = lines.first, last = lines.last;
    HtmlElement &firstLine = lines.firstLine;
    QString &markup = lines.markup;
    stripColours(markup);
    colour(markup);

    if (first != last)
        ReplaceSelectedLines(first, markup);
    else
        ReplaceLine(firstLine, markup);
    MarkBookChanged(2);

    // A bare caret goes to one pixel left of its old point. A selection is dropped; the view's
    // scroll position and caret point recorded after the last left press are restored.
    if (caretAlone) {
        r.moveToPoint(caretLeft - 1, caretTop);
    } else {
        HTW().scrollTo(ViewScrollLeft, ViewScrollTop);
        r.collapse();
        r.moveToPoint(CaretOffsetLeft, CaretOffsetTop);
    }
    r.select();
}

} // namespace verexa
