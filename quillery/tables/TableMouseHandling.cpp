/*
 * Two checks the book view makes on mouse events over tables: one decides from the node name
 * whether an object selection goes ahead, the other turns a double click on a table into a text
 * selection of the clicked element.
 */
#include "quillery/tables/TableMouseHandling.h"

#include "platform/web/HtmlElement.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "quillery/editor/EditingContext.h"

bool CancelTableControlSelect(const QString &nodeName)
{
    // Case-sensitive test on the first character; an empty name gives true.
    return !nodeName.startsWith(u'T');
}

bool SelectTableOnDoubleClick(const EditingContext &context, const QString &nodeName, const QString &selectionType,
                              const HtmlElement &clicked)
{
    if (nodeName != QLatin1String("TABLE") || selectionType != QLatin1String("None") || !clicked)
        return false;
    TextRange range = context.selection.createRange();
    // A null range or a failed move leaves the selection as it was.
    if (range.isNull() || !range.moveToElementText(clicked))
        return false;
    range.select();
    return true;
}
