/*
 * Cleans the loaded book's HTML with the rows shown. It takes either the body's inner HTML or the
 * outer HTML of the whole elements the selection spans, folds line breaks into blanks, and runs
 * ApplyCleanerRows over the text. The result is written back only when it changed. Row failures
 * become one message through CleanerFailuresMessage, status messages show progress, and the
 * element browser's list is refreshed after a write.
 */
#include "quillery/cleanerwin/CleanLoadedBook.h"

#include "platform/web/DocumentEditing.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/web/UndoStack.h"
#include "quillery/cleanerwin/CleanerMessages.h"
#include "quillery/core/HourglassWhileWorking.h"
#include "quillery/core/StatusLine.h"
#include "quillery/editor/BookElementFinders.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/ElementBrowserRefresh.h"
#include "quillery/editor/SelectionSpan.h"

#include <QString>
#include <QStringList>

namespace {

// Taken first so that "a \r\nb" gives "a b" rather than two blanks; lone LF and CR become blanks
// after it.
QString unwrapped(QString html)
{
    html.replace(QLatin1String(" \r\n"), QLatin1String(" "));
    html.replace(QLatin1String("\r\n"), QLatin1String(" "));
    html.replace(u'\n', u' ');
    html.replace(u'\r', u' ');
    return html;
}

// The elements from the one holding `first` through the one holding `last`,
// taken under their nearest common parent: when the two lie in different
// blocks, the whole blocks are replaced, so nothing stays behind to be
// inserted again.
QList<HtmlElement> elementsFromTo(const HtmlDocument &document, int first, int last)
{
    QList<HtmlElement> elements;
    // Elements are addressed by their index in the document's all collection, as the selection
    // reports them.
    HtmlElement start = document.all().item(first);
    const HtmlElement end = document.all().item(last);
    if (start.isNull() || end.isNull())
        return elements;
    // A selection wholly inside one element gives that element alone.
    if (end.contains(start))
        return {end};
    // Climbs from `first` until its parent also holds `last`; that parent is the nearest common
    // one, and `start` is its child on the way.
    while (!start.parentElement().isNull() && !start.parentElement().contains(end))
        start = start.parentElement();
    const HtmlElement parent = start.parentElement();
    // At the top, with no parent, only the climbed element is taken.
    if (parent.isNull())
        return {start};
    const ElementCollection siblings = parent.children();
    bool inside = false;
    for (int i = 0; i < siblings.length(); ++i) {
        const HtmlElement element = siblings.item(i);
        inside = inside || element == start;
        if (!inside)
            continue;
        elements.append(element);
        // The run of siblings ends at the child that is or holds `last`.
        if (element == end || element.contains(end))
            break;
    }
    return elements;
}

} // namespace

QString CleanerFailuresMessage(const QList<CleanerRowFailure> &failures)
{
    if (failures.isEmpty())
        return QString();
    // A heading in the user's language from CleanerText, then one "N <row>: <reason>" line for
    // each failure, joined with CRLF.
    QStringList lines {CleanerText("these rows changed nothing:", "эти строки ничего не изменили:")};
    for (const CleanerRowFailure &failure : failures)
        lines << QStringLiteral("N ") + QString::number(failure.row) + QStringLiteral(": ") + failure.reason;
    return lines.join(QStringLiteral("\r\n"));
}

LoadedBookCleaning CleanLoadedBook(const EditingContext &context, const QList<CleanerRow> &rows, bool wholeBook)
{
    LoadedBookCleaning outcome;
    const HourglassWhileWorking busy;
    HtmlDocument &document = context.document;
    HtmlElement body;
    SelectionElements selected;
    QList<HtmlElement> replaced; // the selection's whole elements, in order
    QString fragment;
    if (wholeBook) {
        ShowStatusMessage(QStringLiteral("...getting book html...wait, please..."));
        body = document.body();
        // A missing body, or one whose source index is below 1, gives no cleaning and no message.
        if (body.isNull() || body.sourceIndex() < 1)
            return outcome;
        fragment = body.innerHTML();
    } else {
        if (context.selection.type() == QLatin1String("None")) {
            outcome.message = CleanerText("nothing selected - nothing cleaned", "ничего не выбрано - нечего чистить");
            return outcome;
        }
        selected = GetSelectionElements(context, true, true, true);
        // Kind 0 or a first index below 1 means the selection covers no whole element.
        if (selected.kind == 0 || selected.firstIndex < 1) {
            // Text that no element covers: the element at the caret is cleaned.
            TextRange caret;
            selected.firstIndex = selected.lastIndex =
                GetBookElementAtSelection(context, QStringLiteral("first"), false, false, caret);
            selected.kind = 1;
        }
        // The caret may give no index either; then nothing is replaced, the fragment stays empty
        // and the message below is given.
        if (selected.firstIndex >= 1)
            replaced = elementsFromTo(document, selected.firstIndex, selected.lastIndex);
        for (const HtmlElement &element : replaced)
            fragment += element.outerHTML();
        if (fragment.isEmpty()) {
            outcome.message = CleanerText("cannot proceed with chosen fragment",
                                        "преобразование выбранного фрагмента невозможно");
            return outcome;
        }
    }

    const QString before = unwrapped(fragment);
    CleanerRunOptions options;
    // Shows the 1-based number of each row as it starts.
    options.beforeRow = [](int row, const CleanerRow &) {
        ShowStatusMessage(QStringLiteral("...user-defined book clean up...") + QString::number(row + 1));
    };
    const QString after = ApplyCleanerRows(before, rows, options, &outcome.failures);
    outcome.message = CleanerFailuresMessage(outcome.failures);
    ShowStatusMessage(QString());
    // Unchanged text writes nothing and leaves `changed` false, but any failure message is still
    // returned.
    if (after == before)
        return outcome;

    ShowStatusMessage(QStringLiteral("...inserting new fragment...wait, please..."));
    // The first element's index is read before the write, for the selection made afterwards.
    const int firstIndex = wholeBook ? 0 : replaced.first().sourceIndex();
    const UndoGroup step(DocumentEditing::of(document).undoStack());
    if (wholeBook) {
        body.setInnerHTML(after);
    } else {
        // All elements but the first are removed, last first; the first is then replaced by the
        // whole cleaned fragment, so the new HTML stands where the selection began.
        for (qsizetype i = replaced.size() - 1; i >= 1; --i)
            HtmlElement(replaced.at(i)).setOuterHTML(QString());
        HtmlElement(replaced.first()).setOuterHTML(after);
    }
    // With one element replaced, the text of the element now at its index is selected; with
    // several, the selection is dropped.
    if (!wholeBook && replaced.size() == 1) {
        TextRange range = context.selection.createRange();
        if (range.moveToElementText(document.all().item(firstIndex)))
            range.select();
    } else if (!wholeBook) {
        context.selection.empty();
    }
    outcome.changed = true;
    RefreshElementBrowserList();
    ShowStatusMessage(QString());
    return outcome;
}
