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

template<typename... Args, typename Command>
TableEntry Own(const Entry<Args...> &entry, Command command)
{
    return entry.template Own<const EditingContext &>(command);
}

} // namespace

std::vector<TableEntry> TableEntries(std::function<HtmlElement()> clicked)
{
    return {
        Own(Entries::GetTableUnderMouse, [](Context context) { return GetTableUnderMouse(context); }),
        Own(Entries::CancelTableControlSelect, [](Context, const QString &nodeName) { return CancelTableControlSelect(nodeName); }),
        Own(Entries::SelectTableOnDoubleClick,
            [clicked](Context context, const QString &nodeName) {
                return SelectTableOnDoubleClick(context, nodeName, context.selection.type(),
                                                clicked ? clicked() : HtmlElement());
            }),
        Own(Entries::AddTableColumn, [](Context c, bool afterSelection) { AddTableColumn(c, afterSelection); }),
        Own(Entries::DeleteTableColumn, [](Context c) { DeleteTableColumn(c); }),
        Own(Entries::AddTableRow, [](Context c, bool afterSelection) { AddTableRow(c, afterSelection); }),
        Own(Entries::DeleteTableRows, [](Context c) { DeleteTableRows(c); }),
        Own(Entries::AlignTableText, [](Context c, const QString &align) { AlignTableText(c, align); }),
        Own(Entries::AlignTable, [](Context c, const QString &align) { AlignTable(c, align); }),
        Own(Entries::SetTableBorder, [](Context c, int width) { SetTableBorder(c, width); }),
        Own(Entries::AddTableCaption, [](Context c) { AddTableCaption(c); }),
        Own(Entries::RemoveTableCaption, [](Context c) { RemoveTableCaption(c); }),
        Own(Entries::DeleteOrCutTable, [](Context c, bool cut) { DeleteOrCutTable(c, cut); }),
        Own(Entries::CopyTable, [](Context c) { CopyTable(c); }),
        Own(Entries::PasteTable, [](Context c) { PasteTable(c); }),
        Own(Entries::TableToText, [](Context c) { TableToText(c); }),
        Own(Entries::ElementsToTable, [](Context c) { ElementsToTable(c); }),
        Own(Entries::RemoveOrConvertAllTables, [](Context c, bool toText) { RemoveOrConvertAllTables(c, toText); }),
    };
}
