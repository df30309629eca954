/*
 * Moves HTML code between the book document and the fragment editor. It reads either the
 * selection's code or the whole body's code. It writes edited code back over the body, over one
 * table, over whole selected elements, or at the raw selection. Elements are located by their
 * source index through ElementAtIndex, and each writer opens a CommandUndoGroup before changing
 * the document. The group closes when it leaves scope, so all changes of one apply form a single
 * step.
 */
#include "quillery/fragment/FragmentCode.h"

#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "quillery/editor/BookElementFinders.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditorUndo.h"
#include "quillery/editor/SelectionHtml.h"
#include "quillery/editor/SelectionSpan.h"
#include "quillery/text/StringOperations.h"

#include <QString>
#include <QStringList>

namespace {

// Each pattern is removed through RegExpReplace. Each end tag is removed as literal text,
// case-sensitively, at every occurrence.
QString WithoutTags(QString code, const QStringList &patterns, const QStringList &endTags)
{
    for (const QString &pattern : patterns)
        code = RegExpReplace(code, pattern, QString(), true);
    for (const QString &endTag : endTags)
        code.remove(endTag);
    return code;
}

// Gives the source index of the first BODY, or -1 when there is none. Callers treat any value
// below 1 as "no usable body", since index 0 is the root element.
int BodyIndex(HtmlDocument &document)
{
    const HtmlElement body = document.getElementsByTagName(QStringLiteral("BODY")).item(0);
    return body ? body.sourceIndex() : -1;
}

// A range over the element's text, or null when it has none to select.
TextRange OverElement(const EditingContext &context, int index)
{
    TextRange range = TextRange::create(context.document);
    // A failed move or a collapsed range both yield a null range, which leaves the caller's
    // `applied` null.
    if (!range.moveToElementText(ElementAtIndex(context, index)) || range.isCollapsed())
        return TextRange();
    return range;
}

// The range between two caret positions of the book.
TextRange RangeAt(HtmlDocument &document, int start, int end)
{
    TextRange range = TextRange::create(document);
    // The range is collapsed to its start, moved forward `start` characters, then extended by `end
    // - start`. For example, start 5 and end 9 span four characters.
    range.collapse(true);
    range.move(QStringLiteral("character"), start);
    range.moveEnd(QStringLiteral("character"), end - start);
    return range;
}

} // namespace

QString SelectedFragmentCode(const EditingContext &context, bool complete)
{
    if (complete) {
        int first = 0;
        int last = 0;
        // GetSelectedHtml also reports the first and last element indices; they are not needed
        // here and are discarded.
        return GetSelectedHtml(context, first, last);
    }
    return GetSelectionElements(context, false, false, false).html;
}

QString WholeBookCode(HtmlDocument &document)
{
    const int body = BodyIndex(document);
    QString code;
    // Without a body, the root's inner code is used. Only the HEAD and META tags are dropped;
    // whatever stood between them stays in the code.
    if (body < 1) {
        const HtmlElement root = document.all().item(0);
        code = WithoutTags(root ? root.innerHTML() : QString(),
                           {QStringLiteral("<HEAD[^>]*>"), QStringLiteral("<META[^>]*>")}, {QStringLiteral("</HEAD>")});
    } else {
        code = document.all().item(body).outerHTML();
    }
    return WithoutTags(code, {QStringLiteral("<BODY[^>]*>")}, {QStringLiteral("</BODY>")});
}

bool ApplyWholeCode(HtmlDocument &document, QString code)
{
    const int body = BodyIndex(document);
    if (body < 1)
        return false;
    code = WithoutTags(code, {QStringLiteral("<HTML[^>]*>"), QStringLiteral("<BODY[^>]*>"), QStringLiteral("<META[^>]*>")},
                       {QStringLiteral("</HTML>"), QStringLiteral("</BODY>")});
    // The undo group is opened only after the BODY check, so a false return leaves no group
    // behind.
    const CommandUndoGroup step(document);
    document.all().item(body).setInnerHTML(code);
    // One Undo takes it back, as any other edit.
    return true;
}

FragmentApplied ApplyFragmentCode(const EditingContext &context, const QString &code, bool tableFragment,
                                  TextRange &applied)
{
    // The group is opened before any check, so it spans every return path, including those that
    // change nothing.
    const CommandUndoGroup step(context.document);
    applied = TextRange();
    TextRange range = context.selection.createRange();
    // With no selection range, a table apply reports NotSingleTable, while any other apply reports
    // Applied with nothing changed and `applied` null.
    if (range.isNull())
        return tableFragment ? FragmentApplied::NotSingleTable : FragmentApplied::Applied;
    if (tableFragment) {
        TextRange probe;
        // The element at the selection's start and the one at its end must be the same positive
        // index and a TABLE. A selection touching two tables gives first != last and is refused.
        // The probe is reset between the calls so the second one starts fresh.
        const int first = GetBookElementAtSelection(context, ProbeFirst, false, false, probe);
        probe = TextRange();
        const int last = first > 0 ? GetBookElementAtSelection(context, ProbeLast, false, false, probe) : 0;
        if (first <= 0 || first != last || ElementAtIndex(context, first).nodeName() != QLatin1String("TABLE"))
            return FragmentApplied::NotSingleTable;
        // The table itself is replaced. `applied` then covers whatever element now stands at that
        // index.
        ElementAtIndex(context, first).setOuterHTML(code);
        applied = OverElement(context, first);
        return FragmentApplied::Applied;
    }
    int first = 0;
    int last = 0;
    TextRange spanRange;
    bool sameTop = false;
    const int span = GetSelectedElementSpan(context, first, last, spanRange, true, sameTop);
    // A next element is looked up only for a span of several whole elements. When there is none,
    // that span falls through to the plain selection path below.
    const int next = span == SpanWholeElements ? GetNextElementIndex(context, first, false) : -1;
    if (span == SpanWholeElement || (span == SpanWholeElements && next > 0)) {
        if (span == SpanWholeElements) {
            // Everything from the first element's end to the selection's end goes, so that the
            // elements after it go whole; the first takes the code.
            TextRange rest = TextRange::create(context.document);
            rest.moveToElementText(ElementAtIndex(context, first));
            rest.collapse(false);
            rest.setEndPoint(QStringLiteral("EndToEnd"), range);
            rest.select();
            context.selection.clear();
        }
        ElementAtIndex(context, first).setOuterHTML(code);
        applied = OverElement(context, first);
        return FragmentApplied::Applied;
    }
    // Caret positions are recorded before RemoveFormat, so the same stretch of text can be found
    // again afterwards.
    const int start = range.startPosition();
    const int end = range.endPosition();
    range.execCommand(QStringLiteral("RemoveFormat"));
    // Removing the formatting leaves the caret positions, not the selection, as they were.
    RangeAt(context.document, start, end).select();
    context.selection.clear();
    // The code is pasted into a collapsed range at the old start, after the selection's content
    // has been cleared.
    range = RangeAt(context.document, start, start);
    range.pasteHTML(code);
    const int pastedEnd = range.endPosition();
    // `applied` is set only when the range's end after pasting lies past `start`; for example, an
    // end of 12 against a start of 10 gives the range 10..12.
    if (pastedEnd > start)
        applied = RangeAt(context.document, start, pastedEnd);
    return FragmentApplied::Applied;
}
