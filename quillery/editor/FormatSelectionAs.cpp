/*
 * Carries out "format as": the selection's HTML goes through one converter from a name table, gets
 * empty paragraphs around it, and goes back into the document. A selection of whole elements
 * (selected kind 1 or 2) is handed to RemoveSelectionFormatting. Any other selection is spliced in
 * by FormatPartOfText, which rebuilds the remaining pieces of the first and last elements around
 * the new HTML. All edits of one command form a single undo step. ElementSelectedByClick is reset
 * on every exit, and CurrentElementIndex and CurrentElementScrollTop are set when text is split.
 */
#include "quillery/editor/FormatSelectionAs.h"

#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "quillery/core/ElementSelection.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/editor/BookElementFinders.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditorSignals.h"
#include "quillery/editor/EditorUndo.h"
#include "quillery/editor/ElementConverters.h"
#include "quillery/editor/SelectionSpan.h"
#include "quillery/editor/StructureDelete.h"
#include "quillery/editor/SymNumStatus.h"

#include <QScopeGuard>
#include <QString>
#include <QStringList>

namespace {

// The unit TextRange::move steps by when probing one position past the selection.
const QString FormatStep = QStringLiteral("character");
// The id of the empty span placed right after the new content, used to find that place again after
// the edit.
const QString MarkerId = QStringLiteral("EmptySpan");

// Converts `html` into the kind; false (html untouched) for an unknown kind.
bool ConvertAs(const QString &kindName, QString &html, bool tidy, QString &status)
{
    using Plain = void (*)(QString &);
    using Tidied = void (*)(QString &, bool);
    // One table entry per kind. Exactly one of `plain`, `tidied` or `alignment` is set, and they
    // are tried in that order.
    struct Kind
    {
        const char *name;
        Plain plain;
        Tidied tidied;
        const char *alignment;
        const char *status;
    };
    // `status` is the word shown to the user and can differ from the name: "txtaut" shows "text
    // author", "paragraphKeepStyles" shows "paragraph", "left" shows "division" and "center" shows
    // "centred".
    static const Kind kinds[] = {
        {"book author", FormatAsBookAuthor, nullptr, nullptr, "book author"},
        {"book title", FormatAsBookTitle, nullptr, nullptr, "book title"},
        {"title", FormatAsTitle, nullptr, nullptr, "title"},
        {"subtitle", FormatAsSubtitle, nullptr, nullptr, "subtitle"},
        {"paragraph", FormatAsParagraph, nullptr, nullptr, "paragraph"},
        {"ManyParagraphs", FormatAsManyParagraphs, nullptr, nullptr, "ManyParagraphs"},
        {"paragraphKeepStyles", FormatAsParagraphKeepStyles, nullptr, nullptr, "paragraph"},
        {"epigraph", nullptr, FormatAsEpigraph, nullptr, "epigraph"},
        {"epigraph + txtaut", nullptr, FormatAsEpigraphWithTextAuthor, nullptr, "epigraph + txtaut"},
        {"verse", nullptr, FormatAsVerse, nullptr, "verse"},
        {"txtaut", nullptr, FormatAsTextAuthor, nullptr, "text author"},
        {"annotation", nullptr, FormatAsAnnotation, nullptr, "annotation"},
        {"cite", nullptr, FormatAsCite, nullptr, "cite"},
        {"left", nullptr, nullptr, "left", "division"},
        {"center", nullptr, nullptr, "center", "centred"},
        {"right", nullptr, nullptr, "right", "right"},
    };
    for (const Kind &kind : kinds) {
        // Names are compared exactly, letter case included; the first matching entry wins.
        if (kindName != QLatin1String(kind.name))
            continue;
        if (kind.plain)
            kind.plain(html);
        else if (kind.tidied)
            kind.tidied(html, tidy);
        else
            FormatAsAlignedDivision(html, QLatin1String(kind.alignment), false);
        status = QLatin1String(kind.status);
        return true;
    }
    return false;
}

// A neighbour that wants an empty line between it and a new block: a special
// span other than the book headings, or a paragraph with text. An indent of
// non-breaking spaces is no text.
bool WantsSeparation(const HtmlElement &element)
{
    // Any tag other than SPAN or DIV never asks for separation. A SPAN asks for it whatever its
    // text, unless it is the book author or book title span.
    const QString tag = element.tagName();
    if (tag == QLatin1String("SPAN"))
        return element.id() != QLatin1String("BookAuthor") && element.id() != QLatin1String("BookTitle");
    if (tag != QLatin1String("DIV"))
        return false;
    QString text = element.outerText();
    text.replace(QChar(0xA0), u' ');
    return !text.trimmed().isEmpty();
}

// The book element one character beyond the selection's start (`before`) or end.
HtmlElement NeighbourOfSelection(const EditingContext &context, bool before)
{
    TextRange probe = context.selection.createRange();
    if (probe.isNull())
        return {};
    probe.collapse(before);
    // A move of 0 means the selection already touches the start or the end of the document, so
    // there is no neighbour on that side.
    if (probe.move(FormatStep, before ? -1 : 1) == 0)
        return {};
    return ElementAtIndex(context, GetBookElementAtSelection(context, ProbeFirst, false, false, probe));
}

// The piece of element `element` before (`before`) or after the selection
// `selection`, converted back into the element's own kind; empty when that
// piece has no text.
QString RemainingPiece(const HtmlElement &element, const TextRange &selection, bool before)
{
    TextRange piece = selection.duplicate();
    piece.moveToElementText(element);
    // The range spans the whole element, then loses everything from the selection's start on
    // (`before`) or everything up to the selection's end (after).
    piece.setEndPoint(before ? QStringLiteral("EndToStart") : QStringLiteral("StartToEnd"), selection);
    // An empty piece returns nothing, so no empty element is created when the selection reaches
    // the element's edge.
    if (piece.text().isEmpty())
        return {};
    QString html = piece.htmlText();
    ReapplyElementFormat(html, element.outerHTML());
    return html;
}

void FormatPartOfText(const EditingContext &context, const TextRange &range, QString html, int first, int last)
{
    HtmlElement firstElement = ElementAtIndex(context, first);
    HtmlElement lastElement = ElementAtIndex(context, last);
    // The marker is added before the after-piece, so it sits between the new content and what
    // follows it.
    html += QStringLiteral("<SPAN id=") + MarkerId + QStringLiteral("></SPAN>");
    const QString before = RemainingPiece(firstElement, range, true);
    if (!before.isEmpty())
        html = before + CrLf + html;
    const QString after = RemainingPiece(lastElement, range, false);
    if (!after.isEmpty())
        html += CrLf + after;

    // The new HTML goes in after the last element before the old text is removed, so the ranges
    // built from the old elements are still valid.
    lastElement.insertAdjacentHTML(QStringLiteral("afterEnd"), html);
    // The old elements go whole: their text, and the block the engine leaves emptied behind.
    {
        TextRange old = range.duplicate();
        old.moveToElementText(firstElement);
        TextRange oldEnd = range.duplicate();
        oldEnd.moveToElementText(lastElement);
        old.setEndPoint(QStringLiteral("EndToEnd"), oldEnd);
        old.pasteHTML(QString());
        // pasteHTML can remove the first element itself, so it is only dropped when it is still in
        // the document and left empty.
        if (firstElement.isConnected() && firstElement.innerHTML().isEmpty())
            firstElement.setOuterHTML(QString());
    }

    HtmlElement marker = context.document.getElementById(MarkerId);
    // The index is read while the marker still exists. Once the marker is removed, the element
    // that followed it takes that source index, and that element is selected.
    const int next = marker.sourceIndex();
    marker.setOuterHTML(QString());
    CurrentElementIndex = next;
    TextRange select = range.duplicate();
    // If that element cannot hold the range, the selection is left where it is.
    if (select.moveToElementText(ElementAtIndex(context, next)))
        select.select();
    CurrentElementScrollTop = context.document.body().scrollTop();
}

} // namespace

void FormatSelectionAsElement(const EditingContext &context, const QString &kindName, bool emptyBefore,
                              bool emptyAfter, bool emptyAround, bool tidyInlineTags)
{
    // The guard runs on every return, the early ones included.
    const auto endOfCommand = qScopeGuard([] { ElementSelectedByClick = false; });
    ShowSymNumStatus1(QString());
    // A caret or a control selection does nothing.
    if (context.selection.type() != QLatin1String("Text"))
        return;
    const TextRange range = context.selection.createRange();
    SelectionElements selected = GetSelectionElements(context, true, false, false);
    QString html = selected.html;
    QString status;
    // An unknown kind returns before the undo group opens, so it leaves no undo step.
    if (!ConvertAs(kindName, html, tidyInlineTags, status))
        return;
    const CommandUndoGroup step(context.document);
    // else-if makes only the first set flag count: with `emptyBefore` and `emptyAround` both set,
    // only the paragraph before is added.
    if (emptyBefore)
        html = EmptyParagraphHtml + html;
    else if (emptyAfter)
        html += EmptyParagraphHtml;
    else if (emptyAround)
        html = EmptyParagraphHtml + html + EmptyParagraphHtml;

    // Only this branch adds the separating empty paragraphs; text split by FormatPartOfText gets
    // only those the flags asked for.
    if (selected.kind == 1 || selected.kind == 2) {
        ShowSymNumStatus1(status);
        AddSeparatingEmptyParagraphs(context, kindName, html, emptyBefore, emptyAfter, emptyAround);
        // RemoveSelectionFormatting fills `first` and `last`, but they are not used here.
        int first = 0, last = 0;
        (void)RemoveSelectionFormatting(context, html, false, true, first, last);
    } else {
        // An index below 1 at either end leaves the document unchanged and beeps.
        if (selected.firstIndex < 1 || selected.lastIndex < 1) {
            EditorBeep();
            return;
        }
        FormatPartOfText(context, range, html, selected.firstIndex, selected.lastIndex);
    }
    ShowSymNumStatus1(status);
}

void AddSeparatingEmptyParagraphs(const EditingContext &context, const QString &kindName, QString &html,
                                  bool emptyBefore, bool emptyAfter, bool emptyAround)
{
    static const QStringList blockKinds = {QStringLiteral("title"), QStringLiteral("subtitle"),
                                           QStringLiteral("epigraph"), QStringLiteral("epigraph + txtaut"),
                                           QStringLiteral("verse"), QStringLiteral("annotation")};
    // Cite and the paragraph and alignment kinds never get separators, and `emptyAround` already
    // surrounds the html.
    if (!blockKinds.contains(kindName) || emptyAround)
        return;
    QString textBefore, textAfter;
    if (!emptyBefore) {
        // The empty range makes the finder probe the current selection. The before side is looked
        // at only when the selection starts on a book element; the after side has no such check.
        TextRange none;
        if (GetBookElementAtSelection(context, ProbeFirst, false, false, none) >= 0
            && WantsSeparation(NeighbourOfSelection(context, true)))
            textBefore = EmptyParagraphHtml;
    }
    if (!emptyAfter && WantsSeparation(NeighbourOfSelection(context, false)))
        textAfter = EmptyParagraphHtml;
    // For example, "title" after a DIV with text and before an empty DIV gives EmptyParagraphHtml
    // + html.
    html = textBefore + html + textAfter;
}

void ShowSymNumStatus1(const QString &text)
{
    ShowSymNumStatus(text);
}

// The body is empty, so `text` is never changed.
void RemoveNbspMarks(QString &)
{
}
