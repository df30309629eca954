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
using Args = const QVariantList &;

// A command: it runs and the entry answers that it did.
template<typename Command> TableEntry Run(const char *name, Command command)
{
    return {QLatin1String(name), [command](Context context, Args args) {
                command(context, args);
                return true;
            }};
}

} // namespace

std::vector<TableEntry> TableEntries(std::function<HtmlElement()> clicked)
{
    return {
        {QStringLiteral("GetTableUnderMouse"), [](Context context, Args) { return GetTableUnderMouse(context); }},
        {QStringLiteral("CancelTableControlSelect"),
         [](Context, Args args) { return CancelTableControlSelect(args.value(0).toString()); }},
        {QStringLiteral("SelectTableOnDoubleClick"),
         [clicked](Context context, Args args) {
             return SelectTableOnDoubleClick(context, args.value(0).toString(), context.selection.type(),
                                             clicked ? clicked() : HtmlElement());
         }},
        Run("AddTableColumn", [](Context c, Args a) { AddTableColumn(c, a.value(0).toBool()); }),
        Run("DeleteTableColumn", [](Context c, Args) { DeleteTableColumn(c); }),
        Run("AddTableRow", [](Context c, Args a) { AddTableRow(c, a.value(0).toBool()); }),
        Run("DeleteTableRows", [](Context c, Args) { DeleteTableRows(c); }),
        Run("AlignTableText", [](Context c, Args a) { AlignTableText(c, a.value(0).toString()); }),
        Run("AlignTable", [](Context c, Args a) { AlignTable(c, a.value(0).toString()); }),
        Run("SetTableBorder", [](Context c, Args a) { SetTableBorder(c, a.value(0).toInt()); }),
        Run("AddTableCaption", [](Context c, Args) { AddTableCaption(c); }),
        Run("RemoveTableCaption", [](Context c, Args) { RemoveTableCaption(c); }),
        Run("DeleteOrCutTable", [](Context c, Args a) { DeleteOrCutTable(c, a.value(0).toBool()); }),
        Run("CopyTable", [](Context c, Args) { CopyTable(c); }),
        Run("PasteTable", [](Context c, Args) { PasteTable(c); }),
        Run("TableToText", [](Context c, Args) { TableToText(c); }),
        Run("ElementsToTable", [](Context c, Args) { ElementsToTable(c); }),
        Run("RemoveOrConvertAllTables", [](Context c, Args a) { RemoveOrConvertAllTables(c, a.value(0).toBool()); }),
    };
}
