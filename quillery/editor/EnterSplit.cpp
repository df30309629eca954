#include "quillery/editor/EnterSplit.h"

#include "platform/web/DomNode.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "quillery/book/BookStructureMarkup.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/editor/BookElementFinders.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditorSignals.h"
#include "quillery/editor/EditorUndo.h"
#include "quillery/editor/ElementAtSelectionEnd.h"
#include "quillery/editor/ElementBrowserRefresh.h"
#include "quillery/editor/ElementWrapperTags.h"
#include "quillery/text/TextFunctions.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

namespace {

constexpr int SpanWalkLimit = 40;
const QString EnterStep = QStringLiteral("character");
const QString NewParagraphId = QStringLiteral("NewPar");
const QString NewElementId = QStringLiteral("NewElem");

// The client point of the selection's end, where Enter acts; keys may have
// moved the caret far from the last click.
QPoint SelectionEndPoint(const EditingContext &context)
{
    TextRange end = context.selection.createRange();
    if (end.isNull())
        return QPoint(-1, -1);
    end.collapse(false);
    const QRect caret = end.getBoundingClientRect();
    return QPoint(caret.left(), caret.top() + caret.height() / 2);
}

// Only blanks (not non-breaking spaces): an element holding its indent is not
// empty. The line ends of block boundaries are no text either: the rest of a
// title after its last character is the end of its centred block.
bool IsEmptyText(const TextRange &range)
{
    return TrimBlanks(range.text().remove(CrLf)).isEmpty();
}

// Whether `span` begins where `inner` begins (`atStart`) or ends where it
// ends: only block boundaries between the two points.
bool SharesEdge(const TextRange &span, const TextRange &inner, bool atStart)
{
    TextRange gap = span.duplicate();
    if (atStart) {
        if (span.compareEndPoints(QStringLiteral("StartToStart"), inner) > 0)
            return false;
        gap.setEndPoint(QStringLiteral("EndToStart"), inner);
    } else {
        if (span.compareEndPoints(QStringLiteral("EndToEnd"), inner) < 0)
            return false;
        gap.setEndPoint(QStringLiteral("StartToEnd"), inner);
    }
    return gap.text().remove(CrLf).isEmpty();
}

// A caret after the indent of the element.
void CaretAfterIndent(const EditingContext &context, const HtmlElement &element)
{
    TextRange caret = context.selection.createRange();
    if (caret.isNull() || !caret.moveToElementText(element))
        return;
    caret.collapse(true);
    caret.move(EnterStep, 4);
    caret.select();
}

// The caret goes where it stood before the split: before the tail's first
// character in the second half, past what the wrapper put in front (the indent).
void CaretBeforeTail(const EditingContext &context, const HtmlElement &second, const QString &tailText)
{
    TextRange caret = context.selection.createRange();
    if (!second || caret.isNull() || !caret.moveToElementText(second))
        return;
    const int leading = int(caret.text().size() - tailText.size());
    caret.collapse(true);
    if (leading > 0)
        caret.move(EnterStep, leading);
    caret.select();
}

// The tail's HTML without the tags of the elements between it and the split
// element that enclose it whole: the wrapper brings the element's structure.
QString TailContent(const HtmlElement &element, const TextRange &tail)
{
    QString html = tail.htmlText();
    std::vector<HtmlElement> enclosing;
    const DomPoint start = tail.startPoint();
    HtmlElement e = start.node && start.node->isText() ? HtmlElement(start.node->parent) : HtmlElement(start.node);
    for (; e && e != element && element.contains(e); e = e.parentElement())
        enclosing.push_back(e);
    for (auto e = enclosing.rbegin(); e != enclosing.rend(); ++e) {
        const QString outer = e->outerHTML();
        const QString start = outer.left(outer.indexOf(u'>') + 1);
        const QString end = QStringLiteral("</") + e->tagName() + u'>';
        if (!html.startsWith(start) || !html.endsWith(end))
            break;
        html = html.mid(start.size(), html.size() - start.size() - end.size());
    }
    return html;
}

} // namespace

void SplitElement(const EditingContext &context, const HtmlElement &element, const TextRange &head,
                  const TextRange &tail, const QString &kind)
{
    QString headHtml = head.htmlText();
    const QString tailHtml = TailContent(element, tail);
    const QString tailText = tail.text();
    QString open, close;
    GetElementWrapperTags(element.outerHTML(), open, close);
    // A title, subtitle or signature whose head lost its centred block keeps it.
    if (!open.contains(QLatin1String("<H2")) && open.contains(QLatin1String("align=center"))
        && !headHtml.contains(QLatin1String("align=center")) && kind != QLatin1String("centred"))
        headHtml = BookMarkup::CenteredStart + headHtml + QStringLiteral("</DIV>");
    headHtml.remove(CrLf);
    const int index = element.sourceIndex();
    HtmlElement target = element;
    // A structure span's head that carries spans of its own replaces the span
    // whole; a paragraph or line keeps its block, whatever inline span its head holds.
    const bool replaced = element.tagName() == QLatin1String("SPAN") && headHtml.contains(QLatin1String("<SPAN "));
    if (replaced)
        target.setOuterHTML(headHtml);
    else
        target.setInnerHTML(headHtml);
    ElementAtIndex(context, index)
        .insertAdjacentHTML(QStringLiteral("afterEnd"), QStringLiteral("<SPAN id=") + NewElementId
                                                            + QStringLiteral("></SPAN>") + open + tailHtml + close);
    HtmlElement mark = context.document.getElementById(NewElementId);
    if (!mark)
        return;
    // The second half is what the insertion put right after the marker.
    const Node &marker = *mark.node();
    const size_t after = size_t(marker.indexInParent()) + 1;
    const HtmlElement second(after < marker.parent->children.size() ? marker.parent->children[after].get() : nullptr);
    mark.setOuterHTML(QString());
    CaretBeforeTail(context, second, tailText);
}

bool SplitTableCellOnEnter(const EditingContext &context, QPoint at)
{
    int index = -1;
    QString tag;
    if (!IsCaretInTableOrCaption(context, at.x(), at.y(), index, tag))
        return false;
    CancelCurrentKeyEvent(context.document);
    if (tag == QLatin1String("TD")) {
        HtmlElement cell = ElementAtIndex(context, index);
        const TextRange caret = context.selection.createRange();
        TextRange before = caret.duplicate();
        before.moveToElementText(cell);
        TextRange after = before.duplicate();
        before.setEndPoint(QStringLiteral("EndToStart"), caret);
        after.setEndPoint(QStringLiteral("StartToStart"), caret);
        cell.setInnerHTML(before.htmlText() + BookMarkup::KeptLineBreak + after.htmlText());
    }
    return true;
}

void SplitParagraphOnEnter(const EditingContext &context)
{
    if (!KeepBookFormat && !ReformatHtml)
        return;
    const CommandUndoGroup step(context.document);
    if (SplitTableCellOnEnter(context, SelectionEndPoint(context)))
        return;
    // Enter never deletes a selection: it splits at the selection's end, and
    // only the element there (the head would otherwise run from the first
    // selected element and its text appear twice).
    TextRange caret = context.selection.createRange();
    if (!caret.isNull()) {
        caret.collapse(false);
        caret.select();
    }
    QString kind, lastKind;
    int first = GetBookElementAtSelectionEnd(context, ProbeFirst, kind);
    const int last = GetBookElementAtSelectionEnd(context, ProbeLast, lastKind);
    if (first < 1 && last >= 1 && ElementAtIndex(context, last).nodeName() == QLatin1String("TABLE"))
        first = last;
    if (last >= 1 && first >= 1 && !caret.isNull()) {
        CancelCurrentKeyEvent(context.document);
        TextRange head = caret.duplicate();
        head.moveToElementText(ElementAtIndex(context, first));
        head.setEndPoint(QStringLiteral("EndToStart"), caret);
        TextRange tail = caret.duplicate();
        tail.moveToElementText(ElementAtIndex(context, last));
        tail.setEndPoint(QStringLiteral("StartToStart"), caret);
        const bool headEmpty = IsEmptyText(head), tailEmpty = IsEmptyText(tail);
        if (headEmpty && !tailEmpty) {
            // On a special span's first line the new paragraph goes before the whole span.
            const int span = GetBookElementKind(context, first, SpanWalkLimit);
            if (span > 0) {
                TextRange spanRange = tail.duplicate();
                spanRange.moveToElementText(ElementAtIndex(context, span));
                if (SharesEdge(spanRange, head, true))
                    first = span;
            }
            ElementAtIndex(context, first).insertAdjacentHTML(QStringLiteral("beforeBegin"), BookMarkup::Paragraph(QString()));
            CaretAfterIndent(context, ElementAtIndex(context, first));
        } else if (!headEmpty && !tailEmpty) {
            SplitElement(context, ElementAtIndex(context, first), head, tail, kind);
        } else {
            // At the end of a special span's last line the new paragraph goes after the whole span.
            const int span = GetBookElementKind(context, first, SpanWalkLimit);
            if (span > 0) {
                TextRange spanRange = head.duplicate();
                spanRange.moveToElementText(ElementAtIndex(context, span));
                if (SharesEdge(spanRange, tail, false))
                    first = span;
            }
            // The temporary id finds the new paragraph.
            ElementAtIndex(context, first)
                .insertAdjacentHTML(QStringLiteral("afterEnd"), QStringLiteral("<DIV align=justify id=") + NewParagraphId
                                                                    + u'>' + ParagraphIndent + QStringLiteral("</DIV>"));
            HtmlElement added = context.document.getElementById(NewParagraphId);
            added.removeAttribute(QStringLiteral("id"));
            CaretAfterIndent(context, added);
        }
    }
    RefreshElementBrowserList();
}
