#include "quillery/cleanerwin/CleanLoadedBook.h"

#include "quillery/cleanerwin/CleanerMessages.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/core/StatusLine.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/SelectionSpan.h"
#include "platform/web/DocumentEditing.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/web/UndoStack.h"

namespace {

QString unwrapped(QString html)
{
    html.replace(QLatin1String(" \r\n"), QLatin1String(" "));
    html.replace(QLatin1String("\r\n"), QLatin1String(" "));
    html.replace(u'\n', u' ');
    html.replace(u'\r', u' ');
    return html;
}

// The top-level elements from the one at `first` through the one holding `last`, in order.
QList<HtmlElement> elementsFromTo(const HtmlDocument &document, int first, int last)
{
    QList<HtmlElement> elements;
    const HtmlElement start = document.all().item(first);
    if (start.isNull())
        return elements;
    const ElementCollection siblings = start.parentElement().children();
    bool inside = false;
    for (int i = 0; i < siblings.length(); ++i) {
        const HtmlElement element = siblings.item(i);
        if (element.sourceIndex() == first)
            inside = true;
        if (!inside)
            continue;
        if (element.sourceIndex() > last)
            break;
        elements.append(element);
    }
    return elements;
}

} // namespace

QString CleanerFailuresMessage(const QList<CleanerRowFailure> &failures)
{
    if (failures.isEmpty())
        return QString();
    QStringList lines {CleanerText("these rows changed nothing:", "эти строки ничего не изменили:")};
    for (const CleanerRowFailure &failure : failures)
        lines << QStringLiteral("N ") + QString::number(failure.row) + QStringLiteral(": ") + failure.reason;
    return lines.join(QStringLiteral("\r\n"));
}

LoadedBookCleaning CleanLoadedBook(const EditingContext &context, const QList<CleanerRow> &rows, bool wholeBook)
{
    LoadedBookCleaning outcome;
    HtmlDocument &document = context.document;
    HtmlElement body;
    SelectionElements selected;
    QString fragment;
    if (wholeBook) {
        ShowStatusMessage(QStringLiteral("...getting book html...wait, please..."));
        body = document.body();
        if (body.isNull() || body.sourceIndex() < 1)
            return outcome;
        fragment = body.innerHTML();
    } else {
        if (context.selection.type() == QLatin1String("None")) {
            outcome.message = CleanerText("nothing selected - nothing cleaned", "ничего не выбрано - нечего чистить");
            return outcome;
        }
        selected = GetSelectionElements(context, true, true, true);
        fragment = selected.html;
        if (fragment.isEmpty() || selected.kind == 0 || selected.firstIndex < 1) {
            outcome.message = CleanerText("cannot proceed with chosen fragment",
                                        "преобразование выбранного фрагмента невозможно");
            return outcome;
        }
    }

    const QString before = unwrapped(fragment);
    CleanerRunOptions options;
    options.beforeRow = [](int row, const CleanerRow &) {
        ShowStatusMessage(QStringLiteral("...user-defined book clean up...") + QString::number(row + 1));
    };
    const QString after = ApplyCleanerRows(before, rows, options, &outcome.failures);
    outcome.message = CleanerFailuresMessage(outcome.failures);
    ShowStatusMessage(QString());
    if (after == before)
        return outcome;

    ShowStatusMessage(QStringLiteral("...inserting new fragment...wait, please..."));
    const UndoGroup step(DocumentEditing::of(document).undoStack());
    if (wholeBook) {
        body.setInnerHTML(after);
    } else {
        const QList<HtmlElement> elements = elementsFromTo(document, selected.firstIndex, selected.lastIndex);
        for (qsizetype i = elements.size() - 1; i >= 1; --i)
            HtmlElement(elements.at(i)).setOuterHTML(QString());
        document.all().item(selected.firstIndex).setOuterHTML(after);
    }
    if (!wholeBook && selected.kind == 1) {
        TextRange range = context.selection.createRange();
        if (range.moveToElementText(document.all().item(selected.firstIndex)))
            range.select();
    } else if (!wholeBook) {
        context.selection.empty();
    }
    BookSaved = false;
    outcome.changed = true;
    ShowStatusMessage(QString());
    return outcome;
}
