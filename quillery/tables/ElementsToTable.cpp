/*
 * Turns a run of sibling book elements into one HTML table. ElementsToTable finds the elements at
 * the selection's first and last probe, which must share a parent, and joins the outerHTML of the
 * siblings from the first to the last. ElementsHtmlToTable flattens that markup into rows, ending
 * one at each closing DIV or H2 tag, and into cells split at non-breaking spaces. Inside one
 * RunAsOneUnit call the table is inserted before the first element and the elements are removed;
 * the text of the element now at the first's source index is then selected.
 */
#include "quillery/tables/ElementsToTable.h"

#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "quillery/core/TextConstants.h"
#include "quillery/editor/BookElementFinders.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/tables/TableCommand.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace {

// Single characters that mark cell and row breaks while the markup is flattened and split.
const QChar CellSeparator(1);
const QChar RowSeparator(13);

// Runs after each round of marker changes; the trim then drops blanks at both ends of the whole
// string.
void CollapseSeparatorsAndTrim(QString &s)
{
    CollapseRepeated(s, QString(CellSeparator), QString(), true);
    s = s.trimmed();
}

} // namespace

QString ElementsHtmlToTable(QString s)
{
    const QString separator(CellSeparator), blank = QStringLiteral(" ");
    // A CrLf after a blank goes and the blank stays; any other CrLf is removed, so source line
    // wraps join without doubled blanks.
    s.replace(blank + CrLf, blank);
    s.remove(CrLf);
    CollapseRepeated(s, blank, QString(), true);
    s.replace(QStringLiteral("&nbsp;"), separator);
    s.replace(NbspMark, separator);
    CollapseSeparatorsAndTrim(s);
    // Blanks beside a marker are dropped, so cells have no edge blanks.
    s.replace(separator + blank, separator);
    s.replace(blank + separator, separator);
    CollapseSeparatorsAndTrim(s);
    // Drops a justified DIV's opening tag together with the marker after it, so that row does not
    // start with an empty cell.
    s.remove(QStringLiteral("<DIV align=justify>") + separator);
    s.replace(QStringLiteral("</DIV>"), QString(RowSeparator));
    s.replace(QStringLiteral("</H2>"), QString(RowSeparator));
    // Every tag except IMG, A and /A becomes a blank, so pictures and links stay inside their
    // cells.
    s = RegExpReplace(s, QStringLiteral("<(?!(?:IMG|A|/A)[ >])[^>]*>"), blank, true);

    std::vector<QStringList> lines;
    // A line holding only markers and blanks makes no row. Each row gets columns + 1 cells, and
    // parts.value(j) pads short rows with empty cells. For example, "a", "b" and "c" split by two
    // markers give three parts, so columns is 2 and every row has three cells; a single-part line
    // still gets two.
    int columns = 1;
    for (const QString &line : s.split(RowSeparator)) {
        if (QString(line).remove(CellSeparator).trimmed().isEmpty())
            continue;
        lines.push_back(line.split(CellSeparator));
        columns = std::max(columns, int(lines.back().size()) - 1);
    }
    if (lines.empty())
        return {};
    QString table = QStringLiteral("<TABLE border=1><TBODY>") + CrLf;
    for (const QStringList &parts : lines) {
        table += QStringLiteral("<TR>");
        for (int j = 0; j <= columns; ++j)
            table += QStringLiteral("<TD>") + parts.value(j) + QStringLiteral("</TD>");
        table += QStringLiteral("</TR>");
    }
    return table + QStringLiteral("</TBODY></TABLE>");
}

void ElementsToTable(const EditingContext &context)
{
    // Each probe is given its own empty range.
    TextRange none;
    const HtmlElement first = ElementAtIndex(context, GetBookElementAtSelection(context, ProbeFirst, false, false, none));
    none = TextRange();
    const HtmlElement last = ElementAtIndex(context, GetBookElementAtSelection(context, ProbeLast, false, false, none));
    if (!first || !last || first.parentElement() != last.parentElement())
        return;
    // The elements from the first to the last, siblings in the book's order.
    std::vector<HtmlElement> elements;
    const ElementCollection siblings = first.parentElement().children();
    // Collection starts at the first element and stops at the last. If the last comes before the
    // first, the collected list never reaches it, and the check below returns.
    for (int i = 0; i < siblings.length(); ++i) {
        const HtmlElement e = siblings.item(i);
        if (e == first || !elements.empty())
            elements.push_back(e);
        if (e == last)
            break;
    }
    if (elements.empty() || elements.back() != last)
        return;
    QString html;
    for (const HtmlElement &e : elements)
        html += e.outerHTML();
    const QString table = ElementsHtmlToTable(html);
    if (table.isEmpty())
        return;
    // The index is saved before the first element is removed. The table is inserted before it, so
    // the table then holds that source index.
    const int index = first.sourceIndex();
    context.selection.empty();
    RunAsOneUnit(context, [&] {
        HtmlElement(first).insertAdjacentHTML(QStringLiteral("beforeBegin"), table);
        for (HtmlElement &e : elements)
            e.setOuterHTML(QString());
    });
    TextRange range = TextRange::create(context.document);
    if (range.moveToElementText(ElementAtIndex(context, index)))
        range.select();
}
