/*
 * Implements the table menu's look commands. Each one finds the table at the context point with
 * ContextMenuTable and returns when there is none or when the attribute or caption is already as
 * asked. Otherwise it makes its change inside RunAsOneUnit. Attributes are set in place, while
 * taking away the table's alignment and removing a caption both rewrite outer HTML.
 */
#include "quillery/tables/TableAttributeCommands.h"

#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlElement.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/text/StringOperations.h"
#include "quillery/tables/TableCommand.h"
#include "quillery/tables/TableHitTests.h"

namespace {

const QString Align = QStringLiteral("align");
const QString Center = QStringLiteral("center");

// The table's own caption, null when it has none.
HtmlElement OwnCaption(const HtmlElement &table)
{
    // Only the table's direct children are searched, so the caption of a table nested in one of
    // its cells is not taken for this table's own.
    const ElementCollection children = table.children();
    for (int i = 0; i < children.length(); ++i)
        if (children.item(i).tagName() == QLatin1String("CAPTION"))
            return children.item(i);
    return {};
}

// The markup with the attribute taken out of its start tag alone. Written
// back whole, so that an undo gives the tag back exactly as it was.
QString WithoutStartTagAttribute(const QString &html, const QString &name)
{
    // The first '>' ends the start tag. Markup without one is returned unchanged.
    const qsizetype end = html.indexOf(u'>');
    if (end < 0)
        return html;
    // Whitespace before the name and the whole value go, whether the value is double-quoted,
    // single-quoted or bare up to whitespace or '>'. For example, `<TABLE border=1 align=center`
    // becomes `<TABLE border=1`.
    const QString tag = RegExpReplace(html.left(end), QStringLiteral("\\s+") + name + QStringLiteral("=(\"[^\"]*\"|'[^']*'|[^\\s>]*)"),
                                      QString(), false);
    return tag + html.mid(end);
}

} // namespace

void AlignTableText(const EditingContext &context, const QPoint &at, const QString &alignment)
{
    const HtmlElement table = ContextMenuTable(context, at);
    if (!table)
        return;
    const ElementCollection rows = table.rows();
    RunAsOneUnit(context, [&] {
        // Only rows whose alignment differs are set, so a table already aligned this way is left
        // untouched.
        for (int i = 0; i < rows.length(); ++i)
            if (rows.item(i).getAttribute(Align) != alignment)
                rows.item(i).setAttribute(Align, alignment);
    });
}

void AlignTable(const EditingContext &context, const QPoint &at, const QString &alignment)
{
    HtmlElement table = ContextMenuTable(context, at);
    if (!table)
        return;
    const QString old = table.getAttribute(Align);
    // Any alignment other than "center" only removes the attribute. When the table has none (read
    // as null), there is nothing to do. For example, old "left" with "" goes on to the removal.
    const bool centre = alignment == Center;
    if (old == alignment || (!centre && old.isNull()))
        return;
    RunAsOneUnit(context, [&] {
        if (centre)
            table.setAttribute(Align, Center);
        else
            table.setOuterHTML(WithoutStartTagAttribute(table.outerHTML(), Align));
    });
}

void SetTableBorder(const EditingContext &context, const QPoint &at, int border)
{
    HtmlElement table = ContextMenuTable(context, at);
    if (!table || table.border() == border)
        return;
    RunAsOneUnit(context, [&] { table.setAttribute(QStringLiteral("border"), QString::number(border)); });
}

void AddTableCaption(const EditingContext &context, const QPoint &at)
{
    HtmlElement table = ContextMenuTable(context, at);
    if (!table || OwnCaption(table))
        return;
    RunAsOneUnit(context, [&] {
        table.insertAdjacentHTML(QStringLiteral("afterBegin"),
                                 QStringLiteral("<CAPTION align=center vAlign=center><B>Table Caption</B></CAPTION>"));
    });
}

void RemoveTableCaption(const EditingContext &context, const QPoint &at)
{
    // A null table gives a null caption, and so no change.
    HtmlElement caption = ContextMenuTable(context, at) ? OwnCaption(ContextMenuTable(context, at)) : HtmlElement();
    if (!caption)
        return;
    // An empty outer HTML takes the caption element out of the table.
    RunAsOneUnit(context, [&] { caption.setOuterHTML(QString()); });
}
