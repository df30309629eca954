/*
 * Implements whole-table clipboard and conversion commands. Cut and copy briefly select the table
 * as a control, copy it in the view's formats plus an "LW" record, and then give back the earlier
 * selection. Paste parses the system clipboard's HTML in a scratch document and inserts its first
 * table before the book element at the selection. Removing or converting every table runs as one
 * undo unit. When no table lies inside another, this is a single body rewrite; otherwise the
 * tables go one by one from the last.
 */
#include "quillery/tables/TableClipboardCommands.h"

#include "platform/clipboard/LwClipboard.h"
#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/web/WebClipboard.h"
#include "quillery/book/BodyRewrite.h"
#include "quillery/core/MainWindowServices.h"
#include "quillery/core/StatusLine.h"
#include "quillery/editor/BookElementFinders.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditorHost.h"
#include "quillery/editor/SymNumStatus.h"
#include "quillery/tables/TableCommand.h"
#include "quillery/tables/TableHitTests.h"
#include "quillery/text/TableTextConversions.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <QString>
#include <algorithm>

namespace {

// The table, selected as an object for the moment, goes on the clipboard in
// the view's formats, then its HTML as the "LW" record beside them.
void PutTableOnClipboard(const EditingContext &context, const HtmlElement &table)
{
    // The user's range is kept because selectControl replaces it. A null range is not restored.
    const TextRange before = context.selection.createRange();
    context.selection.selectControl(table);
    WebClipboard::copy(context.document);
    SetLwClipboardData(QStringLiteral("LW"), table.outerHTML(), false, false);
    if (!before.isNull())
        context.selection.selectRange(before);
}

void ClearElementName()
{
    if (EditorHost *host = InstalledEditorHost())
        host->SetToolWindowElementName(QString());
}

// The first whole table of the clipboard's HTML, "" when it holds none.
QString ClipboardTableHtml()
{
    // The clipboard is only read in a GUI application. Otherwise the result is "" and a paste
    // changes nothing.
    const QClipboard *clipboard
        = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
    const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data || !data->hasHtml())
        return {};
    HtmlDocument scratch;
    // The HTML is parsed in a document of its own, so nothing of it touches the book until the
    // insert.
    scratch.loadHtml(QStringLiteral("<HTML><BODY>") + WebClipboard::fragmentOf(data->html())
                     + QStringLiteral("</BODY></HTML>"));
    // The collection is in document order, so item 0 is the first table of the fragment, with any
    // table nested in it included in its outer HTML. No table gives a null item and "".
    const HtmlElement table = scratch.getElementsByTagName(QStringLiteral("TABLE")).item(0);
    return table ? table.outerHTML() : QString();
}

} // namespace

void DeleteOrCutTable(const EditingContext &context, const QPoint &at, bool cut)
{
    HtmlElement table = ContextMenuTable(context, at);
    if (!table)
        return;
    if (cut)
        PutTableOnClipboard(context, table);
    RunAsOneUnit(context, [&] { table.setOuterHTML(QString()); });
    ShowSymNumStatus(QString());
}

void CopyTable(const EditingContext &context, const QPoint &at)
{
    if (const HtmlElement table = ContextMenuTable(context, at))
        PutTableOnClipboard(context, table);
}

void PasteTable(const EditingContext &context)
{
    TextRange none;
    // When the selection is not in a book element, the element is null and nothing is pasted.
    HtmlElement element = ElementAtIndex(context, GetBookElementAtSelection(context, ProbeFirst, false, false, none));
    if (!element)
        return;
    const QString table = ClipboardTableHtml();
    if (table.isEmpty())
        return;
    RunAsOneUnit(context, [&] { element.insertAdjacentHTML(QStringLiteral("beforeBegin"), table); });
}

void TableToText(const EditingContext &context, const QPoint &at)
{
    HtmlElement table = ContextMenuTable(context, at);
    if (!table)
        return;
    QString html = table.outerHTML();
    // The markup is converted in place before the edit begins, so the undo unit holds a single
    // outer HTML replacement.
    TableHtmlToParagraphs(html);
    RunAsOneUnit(context, [&] { table.setOuterHTML(html); });
    ShowStatusMessage(QString());
    ClearElementName();
}

void RemoveOrConvertAllTables(const EditingContext &context, bool toText)
{
    const ElementCollection found = context.document.getElementsByTagName(QStringLiteral("TABLE"));
    std::vector<HtmlElement> tables;
    // The tables are copied into a vector so they can be indexed from the last and handed to the
    // body rewrite as a list.
    for (int i = 0; i < found.length(); ++i)
        tables.push_back(found.item(i));
    const int n = int(tables.size());
    if (n < 1)
        return;
    StatusServices *status = InstalledStatusServices();
    // The wait pointer begun here is ended after the undo unit closes.
    if (status)
        status->BeginWaitPointer();
    ShowStatusMessage(QString(), false, true);
    // One undo unit for all tables: a unit each would outnumber the units the
    // editor keeps, and a book of many tables could not be undone whole.
    RunAsOneUnit(context, [&] {
        const auto progress = [n](int done) {
            // Integer percent of tables done: with 8 tables, the third shows 3*100/8 = 37%, and
            // the last shows 100%.
            ShowStatusMessage(QStringLiteral("...removing tables...%1%").arg(done * 100 / n));
        };
        // An empty result removes the table. Otherwise the table's HTML becomes paragraphs.
        const auto replacement = [toText](QString html) {
            if (toText)
                TableHtmlToParagraphs(html);
            else
                html.clear();
            return html;
        };
        // Tables without nested ones are written in one rewrite of the body.
        const bool nested = std::any_of(tables.begin(), tables.end(), [](const HtmlElement &table) {
            // Each table's ancestors are walked up to the root, looking for an enclosing TABLE.
            for (HtmlElement e = table.parentElement(); e; e = e.parentElement())
                if (e.tagName() == QLatin1String("TABLE"))
                    return true;
            return false;
        });
        // When the rewrite reports false, the loop below does the work element by element instead.
        if (!nested
            && RewriteElementsInBody(context.document, tables, QStringLiteral("<TABLE"),
                                  [&](size_t i, QStringView table, QString &written) {
                                      progress(int(i) + 1);
                                      written += replacement(table.toString());
                                      return true;
                                  }))
            return;
        // From the last: a nested table is converted before the table that holds it.
        for (int i = 0; i < n; ++i) {
            progress(i + 1);
            HtmlElement table = tables[n - 1 - i];
            table.setOuterHTML(replacement(table.outerHTML()));
        }
    });
    if (status) {
        status->EndWaitPointer();
        status->SetPageBoxShown(true);
    }
    ShowStatusMessage(QString());
    ShowSymNumStatus(QString());
}
