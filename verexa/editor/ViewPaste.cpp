/*
 * Pastes the clipboard into the editable source view, where each book line is a DIV element. Both
 * entry points read the clipboard through clipboardText, which cancels the key and returns empty
 * for blank-only text, then find the line under the selection. lineEnds measures the text before
 * and after the selection, and that choice puts the pasted lines above the first line, below the
 * last one, or inside a rebuilt first line. After lines go in, keepFirstLineId moves the FirstDiv
 * id to the body's first DIV, and MarkBookChanged runs on every path past the blank check.
 */
#include "verexa/editor/ViewPaste.h"

#include "platform/web/DomEvents.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/TextRange.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"
#include "verexa/core/CaretPosition.h"
#include "verexa/core/VerexaDefinition.h"
#include "verexa/core/VerexaSettings.h"
#include "verexa/editor/EditorState.h"
#include "verexa/editor/SourceViewAccess.h"
#include "verexa/editor/ViewLines.h"

namespace verexa {

namespace {

const QString FirstDivId = QStringLiteral("FirstDiv");
// Closing tag of a view line; pasted </P> tags become it, and each rebuilt line ends with it.
const QString LineClose = QStringLiteral("</DIV>");

// Blanks only (U+0020): a tab, a line break or a no-break space is something.
bool isBlankOnly(const QString &text)
{
    return TrimBlanks(QStringView(text)).isEmpty();
}

// The clipboard's text, or "" (and the key cancelled) when it holds only blanks.
QString clipboardText()
{
    const QString text = HTW().getClipboardData(QStringLiteral("Text"));
    if (isBlankOnly(text)) {
        // The empty return makes both callers stop at once, so nothing changes and the book is not
        // marked changed.
        CancelViewEvent();
        return {};
    }
    return text;
}

HtmlElement lineAt(int index)
{
    // index counts elements in the document's all collection, the same numbering
    // FindLineAtRangeStart and FindLineAtRangeEnd give lines.
    return FileDoc().all().item(index);
}

// The line's opening tag with its style, without the first line's id, which a copy must not carry.
QString openingTagOf(const HtmlElement &line)
{
    const QString markup = line.outerHTML();
    const qsizetype start = markup.indexOf(QLatin1String("<DIV"));
    // The '>' search starts at the tag, and with no <DIV or no '>' the bare tag is used. Example:
    // <DIV id=FirstDiv style="MARGIN-LEFT: 15px"> gives <DIV style="MARGIN-LEFT: 15px">.
    const qsizetype end = start < 0 ? -1 : markup.indexOf(u'>', start);
    if (end < 0)
        return QStringLiteral("<DIV>");
    QString tag = markup.mid(start, end - start + 1);
    tag.replace(QStringLiteral(" id=") + FirstDivId, QString());
    return tag;
}

void paragraphsToLines(QString &text)
{
    // Every <P> opening tag, attributes and all, becomes a bare <DIV>, so pasted paragraphs arrive
    // as lines without indentation.
    text = RegExpReplace(text, QStringLiteral("<P[^>]*>"), QStringLiteral("<DIV>"), false);
    text.replace(QLatin1String("</P>"), LineClose);
}

// head spans the first line up to the selection's start, tail from the selection's end to the end
// of the last line; either counts as empty when only blanks lie there.
struct LineEnds {
    TextRange head, tail;
    bool headEmpty() const { return isBlankOnly(head.text()); }
    bool tailEmpty() const { return isBlankOnly(tail.text()); }
};

LineEnds lineEnds(const TextRange &selection, const HtmlElement &first, const HtmlElement &last)
{
    LineEnds ends{selection.duplicate(), selection.duplicate()};
    ends.head.moveToElementText(first);
    ends.head.setEndPoint(QStringLiteral("EndToStart"), selection);
    ends.tail.moveToElementText(last);
    ends.tail.setEndPoint(QStringLiteral("StartToEnd"), selection);
    return ends;
}

// The recorded caret point, then forward over the pasted text.
void caretAfterPaste(TextRange &range, int forward)
{
    range.moveToPoint(CaretOffsetLeft, CaretOffsetTop);
    range.move(CharacterUnit, forward);
    range.select();
}

int plainLength(QString markup)
{
    return GetPlainTextLength(markup);
}

// Validation counts from the line with the id FirstDiv: after lines went in,
// the view's first line holds it and no other element does.
void keepFirstLineId()
{
    const HtmlElement body = FileDoc().body();
    const ElementCollection lines = body.children();
    HtmlElement firstLine;
    // Only the body's direct children are searched, stopping at the first DIV; if there is none,
    // every FirstDiv id is removed below and none is set.
    for (int i = 0; i < lines.length() && !firstLine; ++i)
        if (lines.item(i).tagName() == QLatin1String("DIV"))
            firstLine = lines.item(i);
    const ElementCollection all = body.all();
    for (int i = 0; i < all.length(); ++i) {
        HtmlElement element = all.item(i);
        if (element.id() == FirstDivId && !(element == firstLine))
            element.removeAttribute(QStringLiteral("id"));
    }
    if (firstLine && firstLine.id() != FirstDivId)
        firstLine.setId(FirstDivId);
}

} // namespace

void PasteHtmlIntoView()
{
    QString text = clipboardText();
    if (text.isEmpty())
        return;
    // Replaced before any markup is reshaped, so lines inserted whole and split lines carry the
    // same character.
    text.replace(QLatin1String("&nbsp;"), SwitchOn(Settings.ShowNbsp) ? NbspPlaceholder : QString(QChar(0xA0)));
    TextRange range = SelectionRange();
    const int first = FindLineAtRangeStart(range);
    const int last = FindLineAtRangeEnd(range);
    // Nothing goes in unless both ends lie on a line index above zero, yet the book is still
    // marked changed.
    if (first > 0 && last > 0) {
        HtmlElement firstLine = lineAt(first);
        HtmlElement lastLine = lineAt(last);
        // Read before any change, so the pasted text and both halves of a split line reuse the
        // first line's style.
        const QString open = openingTagOf(firstLine);
        paragraphsToLines(text);
        if (!text.contains(QLatin1String("<DIV"))) {
            text.remove(LineClose);
            // Text with no lines becomes one line: stray </DIV> tags go, then the first line's tag
            // wraps it, so a</DIV>b becomes the opening tag, ab and </DIV>.
            text = open + text + LineClose;
        }
        const LineEnds ends = lineEnds(range, firstLine, lastLine);
        // Caret at a line's start with text after it: the lines go in above, and the selection is
        // moved back one character and collapsed instead of using the recorded caret point.
        if (ends.headEmpty() && !ends.tailEmpty()) {
            firstLine.insertAdjacentHTML(QStringLiteral("beforeBegin"), text);
            range.move(CharacterUnit, -1);
            range.collapse();
            range.select();
        } else if (ends.tailEmpty()) {
            lastLine.insertAdjacentHTML(QStringLiteral("afterEnd"), text);
            caretAfterPaste(range, plainLength(text) + 1);
        } else {
            // Caret mid-line: the first line is replaced by head, the pasted lines and tail, each
            // half wrapped in the first line's opening tag.
            firstLine.setOuterHTML(open + ends.head.htmlText() + LineClose + text + open + ends.tail.htmlText()
                                   + LineClose);
            caretAfterPaste(range, plainLength(text) + 1);
        }
        // A paste above the first line, or a copied line carrying the id, leaves FirstDiv on the
        // wrong element until this runs.
        keepFirstLineId();
    }
    MarkBookChanged();
}

void PasteTextIntoView()
{
    QString text = clipboardText();
    if (text.isEmpty())
        return;
    // Entities become blanks before runs of blanks collapse, so a clipboard holding c&nbsp;&nbsp;p
    // comes out as c p.
    text.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    CollapseRepeated(text, QStringLiteral(" "), QString(), true);
    // Placeholders already on the clipboard turn into real no-break spaces when ShowNbsp is off.
    if (!SwitchOn(Settings.ShowNbsp))
        text.replace(NbspPlaceholder, QString(QChar(0xA0)));
    TextRange range = SelectionRange();
    // This check runs before paragraphsToLines, so text with only <P> tags also goes in here,
    // unchanged, at the selection.
    if (!text.contains(QLatin1String("<DIV"))) {
        CancelViewEvent();
        range.pasteHTML(text);
        MarkBookChanged();
        return;
    }
    const int first = FindLineAtRangeStart(range);
    if (first > 0) {
        HtmlElement line = lineAt(first);
        const QString open = openingTagOf(line);
        paragraphsToLines(text);
        const LineEnds ends = lineEnds(range, line, line);
        if (ends.headEmpty() && !ends.tailEmpty()) {
            line.insertAdjacentHTML(QStringLiteral("beforeBegin"), text);
            caretAfterPaste(range, plainLength(text));
        } else if (ends.tailEmpty()) {
            line.insertAdjacentHTML(QStringLiteral("afterEnd"), text);
            caretAfterPaste(range, plainLength(text) + 1);
        } else {
            // Caret mid-line: every line tag is stripped so the pasted text merges into the one
            // line, e.g. <DIV>x</DIV><DIV>y</DIV> joins as xy between head and tail.
            text = RegExpReplace(text, QStringLiteral("<DIV[^>]*>"), QString(), false);
            text.remove(LineClose);
            line.setOuterHTML(open + ends.head.htmlText() + text + ends.tail.htmlText() + LineClose);
            caretAfterPaste(range, plainLength(text));
        }
        keepFirstLineId();
    }
    MarkBookChanged();
}

} // namespace verexa
