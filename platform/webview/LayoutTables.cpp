// Table layout: column widths from the cells' content and width attributes, then rows of cells.

#include "platform/webview/LayoutEngine.h"

#include "platform/web/HtmlDocument.h"
#include "platform/webview/LayoutAttributes.h"

#include <QTextLine>
#include <algorithm>
#include <cmath>

using namespace layout;

// The width of a cell's content laid out without wrapping. It does not
// depend on the table around the cell, so it is measured once per layout:
// nested tables would otherwise measure every inner cell again for each
// table around it, in time that doubles with every level.
double LayoutEngine::maxContentWidth(Node *element)
{
    // The cache is keyed by the element pointer, so each cell is measured at most once while
    // `maxContentOf` keeps its entries.
    if (auto known = maxContentOf.constFind(element); known != maxContentOf.constEnd())
        return *known;
    // The content is laid out into a throwaway cell 100000 px wide, so lines break only where the
    // content forces them.
    LayoutEntry scratch;
    auto box = std::make_unique<LayoutBox>();
    box->kind = LayoutBox::Kind::Cell;
    box->rect = QRectF(0, 0, 100000, 0);
    // `maxRight` is saved and put back, so this measurement leaves no mark on the real document's
    // width.
    double savedRight = maxRight;
    layoutChildren(*box, element, 0, 100000, scratch);
    maxRight = savedRight;
    double widest = 0;
    // Every box in the scratch tree is visited: runs count each line's x plus natural width, and
    // tables and rules count their right edge.
    std::vector<const LayoutBox *> pending {box.get()};
    while (!pending.empty()) {
        const LayoutBox &b = *pending.back();
        pending.pop_back();
        if (b.run) {
            for (const LineBox &l : b.run->lines)
                widest = std::max(widest, b.rect.x() + b.run->layout().lineAt(l.qtLine).naturalTextWidth());
        } else if (b.kind == LayoutBox::Kind::Table || b.kind == LayoutBox::Kind::Rule) {
            widest = std::max(widest, b.rect.right());
        }
        for (const auto &c : b.children)
            pending.push_back(c.get());
    }
    // Rounded up so that the result is never below the measured width: 52.3 becomes 53.
    widest = std::ceil(widest);
    maxContentOf.insert(element, widest);
    return widest;
}

std::unique_ptr<LayoutBox> LayoutEngine::layoutTable(Node *table, double x, double width, LayoutEntry &entry)
{
    const ComputedStyle &s = css.styleOf(*table);
    auto box = std::make_unique<LayoutBox>();
    box->kind = LayoutBox::Kind::Table;
    box->node = table;
    box->entry = &entry;
    box->marginTop = s.marginTop;
    box->marginBottom = s.marginBottom;
    const Attribute *borderAttr = table->attribute(u"border");
    // With no border attribute the border is 0, a bare `border` gives 1, and otherwise the integer
    // value is used with 1 as default; a negative value is then raised to 0.
    int border = borderAttr ? (borderAttr->value.trimmed().isEmpty() ? 1 : intAttribute(*table, u"border", 1)) : 0;
    border = std::max(0, border);
    int spacing = std::max(0, intAttribute(*table, u"cellspacing", 2));
    int padding = std::max(0, intAttribute(*table, u"cellpadding", 1));
    // Cells get a 1 px border whenever the table has any border.
    int cellBorder = border > 0 ? 1 : 0;
    box->border = border;
    box->padding = padding;

    Node *caption = nullptr;
    std::vector<Node *> rows;
    // Only TR elements directly under the table or under TBODY, THEAD or TFOOT count as rows,
    // taken in document order; only the first CAPTION is kept.
    std::function<void(Node *)> gather = [&](Node *n) {
        for (const auto &c : n->children) {
            if (c->is(u"TR"))
                rows.push_back(c.get());
            else if (c->is(u"TBODY") || c->is(u"THEAD") || c->is(u"TFOOT"))
                gather(c.get());
            else if (c->is(u"CAPTION") && !caption)
                caption = c.get();
        }
    };
    gather(table);
    std::vector<std::vector<Node *>> cells(rows.size());
    // For a row of a TD with colspan 2 followed by a TD, `firstColumn` is {0, 2} and that row
    // spans 3 columns.
    std::vector<std::vector<size_t>> firstColumn(rows.size()); // a cell with colspan covers several columns
    auto spanOf = [](const Node *cell) { return size_t(std::clamp(intAttribute(*cell, u"colspan", 1), 1, 1000)); };
    size_t columns = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        size_t column = 0;
        for (const auto &c : rows[r]->children) {
            if (c->is(u"TD") || c->is(u"TH")) {
                cells[r].push_back(c.get());
                firstColumn[r].push_back(column);
                column += spanOf(c.get());
            }
        }
        columns = std::max(columns, column);
    }

    // At least 1 px, so width and percentage maths never work with zero or a negative width.
    double available = std::max(1.0, width - s.marginLeft - s.marginRight);
    double specifiedTable = widthAttribute(*table, available);
    // A CSS width replaces the width attribute; a negative value means no width was given.
    if (s.width >= 0)
        specifiedTable = s.width;
    // Two outer borders plus spacing before each column and after the last: 3 columns with border
    // 1 and spacing 2 give 2 + 8 = 10.
    double extras = 2 * border + double(columns + 1) * spacing;
    std::vector<double> preferred(columns, 0);
    std::vector<bool> fixed(columns, false);
    double cellExtra = 2 * (padding + cellBorder);
    for (int pass = 0; pass < 2; ++pass) {
        // Single cells first; then spanning cells widen their columns evenly where they need more.
        for (size_t r = 0; r < rows.size(); ++r) {
            for (size_t c = 0; c < cells[r].size(); ++c) {
                size_t span = spanOf(cells[r][c]);
                size_t first = firstColumn[r][c];
                // Pass 0 handles only single cells and pass 1 only spanning ones, so spanning
                // cells see the widths that single cells already set.
                if ((span == 1) != (pass == 0))
                    continue;
                double w = widthAttribute(*cells[r][c], specifiedTable >= 0 ? specifiedTable : available);
                if (span == 1) {
                    // A given width marks the column fixed and content widths of its other cells
                    // no longer count; among several given widths the largest wins.
                    if (w >= 0) {
                        preferred[first] = std::max(preferred[first], w);
                        fixed[first] = true;
                    } else if (!fixed[first]) {
                        preferred[first] = std::max(preferred[first], maxContentWidth(cells[r][c]) + cellExtra);
                    }
                    continue;
                }
                // A spanning cell widens its columns only by what they lack, split evenly: need
                // 100 over columns of 30 and 40 with spacing 2 has 72, so each column gains 14.
                double need = w >= 0 ? w : maxContentWidth(cells[r][c]) + cellExtra;
                double have = double(span - 1) * spacing;
                for (size_t k = first; k < first + span; ++k)
                    have += preferred[k];
                for (size_t k = first; k < first + span && need > have; ++k)
                    preferred[k] += (need - have) / double(span);
            }
        }
    }
    double sum = 0;
    for (double p : preferred)
        sum += p;
    // A table with a given width gets exactly that width, less extras; an automatic table takes
    // its content's width, capped at what is available.
    double inner = specifiedTable >= 0 ? std::max(0.0, specifiedTable - extras) : std::min(sum, available - extras);
    if (columns > 0 && sum != inner) {
        double flexible = 0;
        for (size_t c = 0; c < columns; ++c)
            flexible += fixed[c] ? 0 : preferred[c];
        // All columns scale when none is flexible or when the flexible ones cannot absorb the
        // whole cut; otherwise only flexible ones change, in proportion to their widths.
        bool scaleAll = flexible <= 0 || (sum > inner && flexible < sum - inner);
        double base = scaleAll ? sum : flexible;
        double delta = inner - sum;
        for (size_t c = 0; c < columns; ++c) {
            if (scaleAll || !fixed[c])
                preferred[c] += base > 0 ? delta * preferred[c] / base : delta / double(columns);
            // Every column keeps at least room for its padding and borders, so the sum can end up
            // above `inner`.
            preferred[c] = std::max(preferred[c], cellExtra);
        }
    }
    double tableWidth = extras;
    for (double p : preferred)
        tableWidth += p;
    double tx = x + s.marginLeft;
    QString align = table->attributeValue(u"align").toLower();
    if (align == u"center")
        tx += std::max(0.0, (available - tableWidth) / 2);
    else if (align == u"right")
        tx += std::max(0.0, available - tableWidth);
    box->rect = QRectF(tx, 0, tableWidth, 0);

    // `y` runs from the table's top: the caption comes first, at full table width, above the top
    // border.
    double y = 0;
    if (caption) {
        auto cap = std::make_unique<LayoutBox>();
        cap->kind = LayoutBox::Kind::Caption;
        cap->node = caption;
        cap->entry = &entry;
        cap->rect = QRectF(tx, y, tableWidth, 0);
        layoutChildren(*cap, caption, tx, tableWidth, entry);
        y += cap->rect.height();
        box->children.push_back(std::move(cap));
    }
    y += border + spacing;
    for (size_t r = 0; r < rows.size(); ++r) {
        auto row = std::make_unique<LayoutBox>();
        row->kind = LayoutBox::Kind::Row;
        row->node = rows[r];
        row->entry = &entry;
        double rowHeight = 0;
        for (size_t c = 0; c < cells[r].size(); ++c) {
            size_t first = firstColumn[r][c];
            double cx = tx + border + spacing;
            for (size_t k = 0; k < first; ++k)
                cx += preferred[k] + spacing;
            // The cell's width is its spanned columns, clipped at the last column, plus the
            // spacings between them.
            double cellWidth = double(std::min(spanOf(cells[r][c]), columns - first) - 1) * spacing;
            for (size_t k = first; k < std::min(columns, first + spanOf(cells[r][c])); ++k)
                cellWidth += preferred[k];
            auto cell = std::make_unique<LayoutBox>();
            cell->kind = LayoutBox::Kind::Cell;
            cell->node = cells[r][c];
            cell->entry = &entry;
            cell->border = cellBorder;
            cell->padding = padding;
            cell->rect = QRectF(cx, 0, cellWidth, 0);
            // Content starts inside the cell border and padding, and gets at least 1 px of width.
            layoutChildren(*cell, cells[r][c], cx + cellBorder + padding, std::max(1.0, cellWidth - cellExtra), entry);
            double h = cell->rect.height() + 2 * padding;
            // The height attribute is a minimum; content taller than it wins.
            h = std::max(h, double(intAttribute(*cells[r][c], u"height", 0)));
            cell->rect.setHeight(h);
            rowHeight = std::max(rowHeight, h);
            row->children.push_back(std::move(cell));
        }
        for (auto &cell : row->children) {
            // Content sits in the middle of a taller row, below the top border and padding.
            double shift = padding + (rowHeight - cell->rect.height()) / 2;
            for (auto &child : cell->children)
                child->rect.translate(0, shift);
            cell->rect.setHeight(rowHeight);
        }
        // The row spans the table's width between the outer borders and spacing.
        row->rect = QRectF(tx + border + spacing, y, std::max(0.0, tableWidth - 2 * (border + spacing)), rowHeight);
        y += rowHeight + spacing;
        box->children.push_back(std::move(row));
    }
    y += border;
    if (rows.empty())
        y = caption ? y : 2 * border;
    box->rect.setHeight(y);
    // Keeps the document's widest right edge up to date with this table.
    maxRight = std::max(maxRight, box->rect.right());
    return box;
}
