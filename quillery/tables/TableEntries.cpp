/*
 * Builds the table entries, binding each Entries item to the matching table command. Own passes
 * each lambda to the entry's Own with the editing context as the leading argument type. Each
 * command is therefore called with the context followed by the entry's own arguments, such as the
 * context point, a flag, a node name or an alignment. Most lambdas only forward these; the
 * double-click entry adds the selection's type and the clicked element.
 */
#include "quillery/tables/TableEntries.h"

#include "platform/web/HtmlElement.h"
#include "platform/web/Selection.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/tables/ElementsToTable.h"
#include "quillery/tables/TableAttributeCommands.h"
#include "quillery/tables/TableClipboardCommands.h"
#include "quillery/tables/TableHitTests.h"
#include "quillery/tables/TableMouseHandling.h"
#include "quillery/tables/TableRowCommands.h"
#include "quillery/tables/TableStructureCommands.h"

namespace {

using Context = const EditingContext &;
// Where the table menu was opened.
using At = const QPoint &;

template<typename... Args, typename Command>
TableEntry Own(const Entry<Args...> &entry, Command command)
{
    // `template` is needed because `entry` has a dependent type and Own is a member template.
    return entry.template Own<const EditingContext &>(command);
}

} // namespace

std::vector<TableEntry> TableEntries(std::function<HtmlElement()> clicked)
{
    return {
        Own(Entries::GetTableUnderMouse, [](Context c, At at) { return GetTableUnderMouse(c, at); }),
        Own(Entries::CancelTableControlSelect, [](Context, const QString &nodeName) { return CancelTableControlSelect(nodeName); }),
        Own(Entries::SelectTableOnDoubleClick,
            [clicked](Context context, const QString &nodeName) {
                // The selection type is read when the entry is called. A missing `clicked`
                // callback gives a null element.
                return SelectTableOnDoubleClick(context, nodeName, context.selection.type(),
                                                clicked ? clicked() : HtmlElement());
            }),
        Own(Entries::AddTableColumn, [](Context c, At at, bool afterSelection) { AddTableColumn(c, at, afterSelection); }),
        Own(Entries::DeleteTableColumn, [](Context c, At at) { DeleteTableColumn(c, at); }),
        Own(Entries::AddTableRow, [](Context c, At at, bool afterSelection) { AddTableRow(c, at, afterSelection); }),
        Own(Entries::DeleteTableRows, [](Context c, At at) { DeleteTableRows(c, at); }),
        Own(Entries::AlignTableText, [](Context c, At at, const QString &align) { AlignTableText(c, at, align); }),
        Own(Entries::AlignTable, [](Context c, At at, const QString &align) { AlignTable(c, at, align); }),
        Own(Entries::SetTableBorder, [](Context c, At at, int width) { SetTableBorder(c, at, width); }),
        Own(Entries::AddTableCaption, [](Context c, At at) { AddTableCaption(c, at); }),
        Own(Entries::RemoveTableCaption, [](Context c, At at) { RemoveTableCaption(c, at); }),
        Own(Entries::DeleteOrCutTable, [](Context c, At at, bool cut) { DeleteOrCutTable(c, at, cut); }),
        Own(Entries::CopyTable, [](Context c, At at) { CopyTable(c, at); }),
        Own(Entries::PasteTable, [](Context c) { PasteTable(c); }),
        Own(Entries::TableToText, [](Context c, At at) { TableToText(c, at); }),
        Own(Entries::ElementsToTable, [](Context c) { ElementsToTable(c); }),
        Own(Entries::RemoveOrConvertAllTables, [](Context c, bool toText) { RemoveOrConvertAllTables(c, toText); }),
    };
}
