/*
 * Puts breaks into the book at the element at the selection: empty paragraphs before, after or
 * inside an element split at a point, a page-break rule after it, and section marks before it.
 * Each command finds its element with GetBookElementAtSelectionEnd and opens one undo group for
 * its changes. Most commands record the element they end on in CurrentElementIndex. The break
 * commands empty the element name panels when they finish.
 */
#include "quillery/corrector/ElementBreaks.h"

#include "platform/codepage/CodePage.h"
#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "quillery/core/ElementSelection.h"
#include "quillery/core/SectionMarks.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/corrector/CorrectorCommand.h"
#include "quillery/editor/BookElementFinders.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditorHost.h"
#include "quillery/editor/EditorUndo.h"
#include "quillery/editor/ElementAtSelectionEnd.h"
#include "quillery/editor/EnterSplit.h"
#include "quillery/editor/SymNumStatus.h"

#include <QString>
#include <QPoint>

namespace {

const QString Character = QStringLiteral("character");

// Only the index is wanted; the element kind that the finder also reports is dropped.
int ElementAtEnd(const EditingContext &context, const QString &which)
{
    QString kind;
    return GetBookElementAtSelectionEnd(context, which, kind);
}

void SelectElementText(const EditingContext &context, int index)
{
    TextRange range = context.selection.createRange();
    // A null range, or an element whose text cannot be taken, leaves the selection as it was.
    if (!range.isNull() && range.moveToElementText(ElementAtIndex(context, index)))
        range.select();
}

int BodyScrollTop(const EditingContext &context)
{
    return context.document.body().scrollTop();
}

// Every break command ends so: the element name panels emptied.
void EndBreakCommand()
{
    ShowSymNumStatus(QString());
}

// The split point as a one-character selection: at the selection's start
// ("before") or end, or with only a caret at the clicked point.
void SelectSplitPoint(const EditingContext &context, const QPoint &click, const QString &position)
{
    TextRange range = context.selection.createRange();
    // With no text selected, the split point is the character at the click, scrolled into view.
    // With text selected, it is the character at the selection's start ("before") or at its end.
    if (context.selection.type() != QLatin1String("Text")) {
        range = TextRange::create(context.document);
        range.moveToPoint(click.x(), click.y());
        range.moveEnd(Character);
        range.scrollIntoView();
    } else {
        range.collapse(position == QLatin1String("before"));
        range.moveEnd(Character);
    }
    range.select();
}

void EmptyParagraphBefore(const EditingContext &context)
{
    const int index = ElementAtEnd(context, ProbeFirst);
    if (index == -1)
        return;
    ElementAtIndex(context, index).insertAdjacentHTML(QStringLiteral("beforeBegin"), EmptyParagraphHtml);
    CurrentElementIndex = index;
    SelectElementText(context, index);
    CurrentElementScrollTop = BodyScrollTop(context);
}

} // namespace

void InsertBreakAtElement(const EditingContext &context, const QPoint &click, const QString &position)
{
    const CommandUndoGroup step(context.document);
    SelectSplitPoint(context, click, position);
    TextRange point = context.selection.createRange();
    QString kind;
    const int first = GetBookElementAtSelectionEnd(context, ProbeFirst, kind);
    if (first == -1) {
        // Between the elements of the body nothing is cut: the paragraphs go in
        // at the point, and the selected character stays. In an element the
        // finder does not know (a heading) nothing changes.
        if (point.parentElement().tagName() != QLatin1String("BODY")) {
            EndBreakCommand();
            return;
        }
        point.collapse(true);
        point.pasteHTML(EmptyParagraphHtml + EmptyParagraphHtml);
        point.select();
        EndBreakCommand();
        return;
    }
    const int last = ElementAtEnd(context, ProbeLast);
    // A selection that ends in a different element from the one it starts in is not split.
    if (last == -1 || last != first) {
        EndBreakCommand();
        return;
    }
    const HtmlElement element = ElementAtIndex(context, first);
    // head runs from the element's start to the split point, and tail runs from the split point to
    // the element's end, so the selected character goes with tail.
    TextRange head = point.duplicate();
    head.moveToElementText(element);
    head.setEndPoint(QStringLiteral("EndToStart"), point);
    TextRange tail = point.duplicate();
    tail.moveToElementText(element);
    tail.setEndPoint(QStringLiteral("StartToStart"), point);
    // When head or tail holds no text, there is nothing to split, so an empty paragraph goes
    // before the element instead.
    if (head.text().isEmpty() || tail.text().isEmpty()) {
        EmptyParagraphBefore(context);
        EndBreakCommand();
        return;
    }
    SplitElement(context, element, head, tail, kind);
    const HtmlElement headElement = ElementAtIndex(context, first);
    // The element after the head sits past the head and all its descendants: a head at 10 with 2
    // elements inside gives 10 + 2 + 1 = 13.
    const int second = first + headElement.all().length() + 1;
    CurrentElementIndex = second;
    const HtmlElement secondElement = ElementAtIndex(context, second);
    if (secondElement.nodeName() == QLatin1String("BR"))
        SelectElementText(context, second);
    CurrentElementScrollTop = BodyScrollTop(context);
    EndBreakCommand();
}

void InsertBreaksAroundElement(const EditingContext &context)
{
    if (context.selection.type() == QLatin1String("None")) {
        ShowNoTextSelectedMessage();
        return;
    }
    const CommandUndoGroup step(context.document);
    const int index = ElementAtEnd(context, ProbeFirst);
    if (index != -1) {
        HtmlElement element = ElementAtIndex(context, index);
        element.insertAdjacentHTML(QStringLiteral("afterEnd"), EmptyParagraphHtml);
        element.insertAdjacentHTML(QStringLiteral("beforeBegin"), EmptyParagraphHtml);
        // index + 1 counts the paragraph put before the element, which the element then follows.
        CurrentElementIndex = index + 1;
        SelectElementText(context, index + 1);
        CurrentElementScrollTop = BodyScrollTop(context);
    }
    EndBreakCommand();
}

bool InsertPageBreakAtElement(const EditingContext &context, const QString &position)
{
    Q_UNUSED(position); // every command puts the page break after the element
    // The element is found before the undo group opens, so a miss returns false with no group
    // opened.
    const int index = ElementAtEnd(context, ProbeLast);
    if (index == -1)
        return false;
    const CommandUndoGroup step(context.document);
    ElementAtIndex(context, index).insertAdjacentHTML(QStringLiteral("afterEnd"), QStringLiteral("<HR>"));
    CurrentElementIndex = index + 1;
    // In page mode the page masks are redrawn for the new rule, but only when an editor host is
    // installed.
    if (ScrollMode == QLatin1String("PM"))
        if (EditorHost *host = InstalledEditorHost())
            host->UpdatePageMasks();
    context.selection.empty();
    EndBreakCommand();
    return true;
}

QString SectionMarkHtml(bool start)
{
    // Start and end marks differ only in their opening HTML and in the word "section" or
    // "/section", set between the same single angle quotation marks that InsertAngleQuoteForKey
    // types. The colour is the first of SectionLevelColors, or empty if that list is empty.
    return (start ? SectionMarkOpenHtml : SectionEndMarkOpenHtml) + QLatin1Char('0') + SectionMarkColorPart
        + SectionLevelColors.value(0) + SectionMarkBackPart + ByteTextChar(139)
        + QLatin1String(start ? "section" : "/section") + ByteTextChar(155) + SectionMarkCloseHtml;
}

void InsertSectionMark(const EditingContext &context, const QString &kind)
{
    const int index = ElementAtEnd(context, ProbeFirst);
    // Index 0, the first element, gets no mark before it, and neither does a miss (-1).
    if (index <= 0)
        return;
    const CommandUndoGroup step(context.document);
    ElementAtIndex(context, index)
        .insertAdjacentHTML(QStringLiteral("beforeBegin"), SectionMarkHtml(kind == QLatin1String("start")));
    SelectElementText(context, index);
}
