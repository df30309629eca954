/*
 * Editing commands of the HTML source view. They cover inserting coloured fields, deleting, blanks
 * and no-break spaces, repeated undo and redo, copying to the clipboard, case changes, and
 * wrapping the selection in book tags. A file's bare "&" sits in a span of its own. Deleting that
 * one character empties the span and marks it as typed, so what the user types next stays inside
 * it. Most commands work on SelectionRange and end with MarkBookChanged.
 */
#include "verexa/editor/EditingCommands.h"

#include "platform/web/DocumentEditing.h"
#include "platform/web/DomEdit.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/DomEvents.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/TextRange.h"
#include "platform/web/UndoStack.h"
#include "platform/webview/HtmlView.h"
#include "verexa/core/SourceView.h"
#include "verexa/core/VerexaDefinition.h"
#include "verexa/core/VerexaSettings.h"
#include "verexa/editor/EditorState.h"
#include "verexa/editor/SourceViewAccess.h"
#include "verexa/editor/ViewLines.h"

namespace verexa {

namespace {


QString noBreakSpace()
{
    // When ShowNbsp is on, a visible placeholder goes in instead of the U+00A0 character.
    return SwitchOn(Settings.ShowNbsp) ? NbspPlaceholder : QString(QChar(0xA0));
}

// A coloured token touches the caret when the character after or before it lies in a SPAN.
bool tokenAtCaret(const TextRange &caret)
{
    // Only one character beyond each end of the caret's range is inspected.
    TextRange after = caret.duplicate();
    after.collapse(false);
    after.moveEnd(CharacterUnit, 1);
    if (after.htmlText().contains(QLatin1String("<SPAN")))
        return true;
    TextRange before = caret.duplicate();
    before.collapse(true);
    before.moveStart(CharacterUnit, -1);
    return before.htmlText().contains(QLatin1String("<SPAN"));
}

void repeatBrowserCommand(int command)
{
    // A count of zero or less still runs the command once.
    const int times = UndoStepCount > 0 ? UndoStepCount : 1;
    for (int i = 0; i < times; ++i)
        SourceView()->ExecWB(command);
}

void copyToClipboard(QString text)
{
    CancelViewEvent();
    // A blank followed by CR LF becomes one blank, so such lines join in the copied text.
    text.replace(QStringLiteral(" \r\n"), QStringLiteral(" "));
    HTW().setClipboardData(QStringLiteral("Text"), text);
}

// The caret goes on after the inserted text, so that typing continues behind it.
void replaceSelectionText(const QString &text)
{
    TextRange range = SelectionRange();
    range.setText(text);
    range.collapse(false);
    range.select();
}

// The span of a file's bare "&" (SourceView.h), untouched or typed into, that holds `point`; null when
// the point lies elsewhere.
Node *ampersandSpanOf(const DomPoint &point)
{
    Node *node = point.node.get();
    // A point inside a text node belongs to that node's parent element, and a point on an element
    // belongs to the element itself.
    Node *span = node && node->isText() ? node->parent : node;
    if (!span || !span->is(u"SPAN"))
        return nullptr;
    const QString kind = HtmlElement(span).className();
    return kind == BareAmpersandClass || kind == TypedAmpersandClass ? span : nullptr;
}

// Whether the character of the text node at `point`, just before it or just after it, is a blank.
bool blankBeside(const DomPoint &point, bool after)
{
    if (!point.node || !point.node->isText())
        return false;
    const QString &data = point.node->data();
    // Looking before the point reads offset - 1, and the bounds check returns false at offset 0
    // and at the text's end.
    const int at = after ? point.offset : point.offset - 1;
    return at >= 0 && at < data.size() && data.at(at) == u' ';
}

} // namespace

void InsertFieldAtSelection(const QString &kind)
{
    // An unknown kind keeps the default SPAN of class b. Attributes and values use FONT elements
    // instead.
    QString open = QStringLiteral("<SPAN class=b>"), close = QStringLiteral("</SPAN>");
    if (kind == QLatin1String("tag")) {
        open = QStringLiteral("<SPAN class=et>");
    } else if (kind == QLatin1String("attribute")) {
        open = QStringLiteral("<FONT class=en>");
        close = QStringLiteral("</FONT>");
    } else if (kind == QLatin1String("value")) {
        open = QStringLiteral("<FONT class=ev>");
        close = QStringLiteral("</FONT>");
    }
    TextRange range = SelectionRange();
    // A selection is wrapped as plain text with "<" and ">" escaped, so brackets in it show as
    // characters, not as markup.
    if (range.boundingWidth() > 0) {
        QString text = range.text();
        text.replace(u'<', QLatin1String("&lt;")).replace(u'>', QLatin1String("&gt;"));
        range.pasteHTML(open + text + close);
        return;
    }
    // Next to an existing coloured token, a collapsed caret inserts nothing.
    if (tokenAtCaret(range))
        return;
    // The empty field and its emptied placeholder are one step for Undo.
    UndoGroup step(DocumentEditing::of(FileDoc()).undoStack());
    // The element is pasted holding one "&nbsp;". The start then steps back over that character,
    // and setText replaces it with a blank for an attribute or with nothing otherwise.
    range.pasteHTML(open + QStringLiteral("&nbsp;") + close);
    range.moveStart(CharacterUnit, -1);
    range.setText(kind == QLatin1String("attribute") ? QStringLiteral(" ") : QString());
    range.select();
}

void DeleteSelection()
{
    // A file's bare "&" is emptied in place, and only otherwise does the browser delete.
    if (!DeleteBareAmpersandAtCaret(true))
        SourceView()->ExecWB(HtmlView::DeleteCommand);
    MarkBookChanged();
}

bool DeleteBareAmpersandAtCaret(bool forward)
{
    TextRange deleted = SelectionRange();
    if (deleted.isNull())
        return false;
    // A collapsed caret takes the one character after it going forward, or the one before it going
    // back.
    if (deleted.isCollapsed()) {
        if (forward)
            deleted.moveEnd(CharacterUnit, 1);
        else
            deleted.moveStart(CharacterUnit, -1);
    }
    // Exactly one unit must be selected, so a wider selection is left to the normal delete.
    if (deleted.endPosition() != deleted.startPosition() + 1)
        return false;
    // The text the deleted character stands in, and the element that holds it.
    const NodePtr ampersand = DocumentEditing::of(FileDoc()).units().startPointAt(deleted.startPosition()).node;
    Node *mark = ampersand && ampersand->isText() ? ampersand->parent : nullptr;
    // The span must be of the bare class and hold only one text node whose text is exactly "&".
    if (!mark || !mark->is(u"SPAN") || HtmlElement(mark).className() != BareAmpersandClass
        || mark->children.size() != 1 || ampersand->data() != QLatin1String("&"))
        return false;
    {
        // The span stays to hold what the user types in the "&"'s place, marked as the user's from now on.
        const UndoGroup step(DocumentEditing::of(FileDoc()).undoStack());
        DomEdit::setCharacterData(*ampersand, QString());
        DomEdit::setAttribute(*mark, QStringLiteral("class"), TypedAmpersandClass);
    }
    // The caret goes inside the emptied text node, so the next keystroke lands in the span.
    TextRange::fromPoints(FileDoc(), {ampersand, 0}, {ampersand, 0}).select();
    MarkBookChanged();
    return true;
}

void TakeBareAmpersandBeforeTyping(const QString &typed)
{
    // Only a single printable character typed over a selection qualifies. The delete then acts
    // only when that selection is exactly the one "&".
    if (typed.size() != 1 || !typed.at(0).isPrint() || SelectionRange().isCollapsed())
        return;
    (void)DeleteBareAmpersandAtCaret(true);
}

void InsertNbspAtSelection()
{
    replaceSelectionText(noBreakSpace());
    MarkBookChanged();
}

void MoveCaretByCharacter(const QString &direction)
{
    CancelViewEvent();
    TextRange range = SelectionRange();
    range.move(CharacterUnit, direction == QLatin1String("left") ? -1 : 1);
    range.select();
}

void InsertSingleSpace(bool nonBreaking)
{
    CancelViewEvent();
    if (nonBreaking) {
        InsertNbspAtSelection();
        return;
    }
    TextRange range = SelectionRange();
    const DomPoint start = range.startPoint(), end = range.endPoint();
    // Both ends of the selection must lie in the same ampersand span.
    if (Node *span = ampersandSpanOf(start); span && span == ampersandSpanOf(end)) {
        // What is typed in place of a file's bare "&" goes in as typed, blanks too: the blanks around the
        // "&" belong to the text beside it, and runs of blanks are saved as one.
        if (blankBeside(start, false) || blankBeside(end, true))
            return;
        replaceSelectionText(QStringLiteral(" "));
        MarkBookChanged();
        return;
    }
    // Elsewhere no blank is added next to an existing blank, whether the neighbour is before or
    // after the selection.
    TextRange before = range.duplicate();
    before.collapse();
    before.moveStart(CharacterUnit, -1);
    if (before.text() == QLatin1String(" "))
        return;
    TextRange after = range.duplicate();
    after.collapse(false);
    after.moveEnd(CharacterUnit, 1);
    if (after.text() == QLatin1String(" "))
        return;
    replaceSelectionText(QStringLiteral(" "));
    MarkBookChanged();
}

void UndoEdits()
{
    repeatBrowserCommand(HtmlView::UndoCommand);
}

void RedoEdits()
{
    repeatBrowserCommand(HtmlView::RedoCommand);
}

void CopySelection(bool cut)
{
    copyToClipboard(SelectionRange().htmlText());
    if (cut)
        DeleteSelection();
}

void CopySelectionText()
{
    copyToClipboard(SelectionRange().text());
}

bool ExtendSelectionByShiftClick()
{
    // Works only in whole-line mode, and only while a non-empty selection has been kept.
    if (KeptSelectionRange.isNull() || KeptSelectionRange.boundingWidth() <= 0 || !WholeLineSelection)
        return false;
    // The scroll offset is read before the selection grows and restored afterwards, so the view
    // does not jump.
    const int scrollTop = FileDoc().body().scrollTop();
    CancelViewEvent();
    DoubleClickSeen = false;
    int first = -1, last = -1;
    (void)ExpandSelectionToNodes(first, last, true, false, false, true);
    HTW().scrollTo(0, scrollTop);
    KeptSelectionRange = SelectionRange();
    WholeLineSelection = true;
    return true;
}

void ChangeSelectionCase(const QString &kind)
{
    TextRange range = SelectionRange();
    QString text = range.text();
    if (kind == QLatin1String("lower case"))
        text = text.toLower();
    else if (kind == QLatin1String("upper case"))
        text = text.toUpper();
    else if (kind == QLatin1String("proper case"))
        text = ProperCaseText(text);
    range.setText(text);
    // The start moves back by the new text's length in range units, so the changed text is
    // selected again.
    range.moveStart(CharacterUnit, -unitsFromTextOffset(text, int(text.size())));
    range.select();
    MarkBookChanged();
}

QString ProperCaseText(const QString &text)
{
    // Splitting on single blanks keeps runs of blanks as empty words, so "hELLO  wORLD" becomes
    // "Hello  World" with both blanks kept.
    QStringList words = text.split(u' ');
    for (QString &word : words) {
        if (!word.isEmpty())
            word = word.left(1).toUpper() + word.mid(1).toLower();
    }
    return words.join(u' ');
}

void WrapSelectionInFbTag(const QString &kind)
{
    QString tag;
    // Any kind other than the four listed leaves the selection untouched.
    if (kind == QLatin1String("Bold"))
        tag = QStringLiteral("strong");
    else if (kind == QLatin1String("Italic"))
        tag = QStringLiteral("emphasis");
    else if (kind == QLatin1String("Superscript"))
        tag = QStringLiteral("sup");
    else if (kind == QLatin1String("Subscript"))
        tag = QStringLiteral("sub");
    else
        return;
    TextRange range = SelectionRange();
    // The selection's own HTML stays between a start tag and an end tag, each written as an
    // escaped SPAN of class t.
    range.pasteHTML(QStringLiteral("<SPAN class=t>&lt;") + tag + QStringLiteral("&gt;</SPAN>") + range.htmlText()
                    + QStringLiteral("<SPAN class=t>&lt;/") + tag + QStringLiteral("&gt;</SPAN>"));
    MarkBookChanged();
}

} // namespace verexa
