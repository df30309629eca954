/*
 * Shows cleaner rules as table rows: find text, replacement, three check columns (case, RegExp,
 * use) and a read-only row number. Qt's own selection is switched off. Instead a row span kept in
 * m_span is painted with the highlight brush; it is built by Ctrl+click then Shift+click, and
 * remove, copy and cut act on it. Clicks record the last pressed or right-clicked row, and
 * targetRow uses that record once for add, remove and paste. Rows go to the clipboard as text from
 * CleanerRowsToClipboardText and come back through ParseCleanerRowsText. Every change to the row
 * count ends in renumber, which also drops the span.
 */
#include "quillery/cleanerwin/CleanerTableView.h"

#include "quillery/cleaner/RowClipboardText.h"
#include "quillery/cleanerwin/CleanerMessages.h"
#include "quillery/core/SettingsGlobals.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMouseEvent>
#include <QString>

namespace {

enum Column { FindColumn, ReplaceColumn, CaseColumn, RegExpColumn, UseColumn, NumberColumn, ColumnCount };
// Sum of the fixed widths of the case, RegExp, use and N columns set in the constructor (160);
// fitColumns splits the rest of the viewport between the two text columns.
constexpr int FixedColumnWidths = 40 + 50 + 40 + 30;

QString badSelectionMessage()
{
    return RussianInterface ? QString::fromUtf8(" неправильно выбрана строка\r\nвыбор одной строки: поставить курсор "
                                                "внутрь любой ячейки;\r\nвыбор нескольких строк: Ctrl+click внутри "
                                                "первой строки, затем Shift+click внутри последней строки.")
                            : QStringLiteral(" bad selection\r\nto select a single row: put cursor inside a cell;\r\n"
                                             "to select many rows: Ctrl+click inside the first row, then Shift+click "
                                             "inside the last row.");
}

QTableWidgetItem *checkItem(bool on)
{
    auto *item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    return item;
}

} // namespace

CleanerTableView::CleanerTableView(QWidget *parent)
    : QTableWidget(0, ColumnCount, parent)
{
    setHorizontalHeaderLabels({QStringLiteral("find what"), QStringLiteral("replace by"), QStringLiteral("case"),
                               QStringLiteral("RegExp"), QStringLiteral("use"), QStringLiteral("N")});
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are never selected by Qt; the span in m_span is painted by showRowSpan instead.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    // No Qt context menu: a right-button release emits contextMenuWanted instead.
    setContextMenuPolicy(Qt::NoContextMenu);
    setColumnWidth(CaseColumn, 40);
    setColumnWidth(RegExpColumn, 50);
    setColumnWidth(UseColumn, 40);
    setColumnWidth(NumberColumn, 30);
}

void CleanerTableView::setFontFromSettings(const QFont &font)
{
    setFont(font);
    // Rows are at least 17 pixels high: a font 12 high gives 17, one 16 high gives 20.
    verticalHeader()->setDefaultSectionSize(qMax(17, QFontMetrics(font).height() + 4));
}

void CleanerTableView::fillRow(int row, const CleanerRow &rule)
{
    setItem(row, FindColumn, new QTableWidgetItem(rule.find));
    setItem(row, ReplaceColumn, new QTableWidgetItem(rule.replacement));
    setItem(row, CaseColumn, checkItem(rule.matchCase));
    setItem(row, RegExpColumn, checkItem(rule.regExp));
    setItem(row, UseColumn, checkItem(rule.enabled));
    auto *number = new QTableWidgetItem;
    // Only enabled, so the number can't be edited or checked; renumber writes its text.
    number->setFlags(Qt::ItemIsEnabled);
    number->setTextAlignment(Qt::AlignCenter);
    setItem(row, NumberColumn, number);
}

CleanerRow CleanerTableView::ruleAt(int row) const
{
    // A missing item reads as empty text or as unchecked.
    const auto textOf = [&](int column) { return item(row, column) ? item(row, column)->text() : QString(); };
    const auto checkedAt = [&](int column) { return item(row, column) && item(row, column)->checkState() == Qt::Checked; };
    return {textOf(FindColumn), textOf(ReplaceColumn), checkedAt(CaseColumn), checkedAt(RegExpColumn),
            checkedAt(UseColumn)};
}

void CleanerTableView::setRows(const QList<CleanerRow> &rules)
{
    setRowCount(0);
    insertRules(0, rules);
}

QList<CleanerRow> CleanerTableView::rows() const
{
    // Text still in an open editor belongs to the table.
    if (QWidget *editor = QApplication::focusWidget(); editor && state() == EditingState)
        const_cast<CleanerTableView *>(this)->commitData(editor);
    QList<CleanerRow> rules;
    for (int row = 0; row < rowCount(); ++row)
        rules.append(ruleAt(row));
    return rules;
}

void CleanerTableView::insertRules(int at, const QList<CleanerRow> &rules)
{
    for (qsizetype i = 0; i < rules.size(); ++i) {
        // Rows are inserted at consecutive indices, so they keep the order of `rules`.
        insertRow(at + int(i));
        fillRow(at + int(i), rules.at(i));
    }
    renumber();
}

void CleanerTableView::renumber()
{
    for (int row = 0; row < rowCount(); ++row) {
        if (QTableWidgetItem *number = item(row, NumberColumn))
            number->setText(QString::number(row + 1));
    }
    // Any insertion or removal ends here, so the row span never outlives a change of rows.
    m_span.reset();
    showRowSpan();
}

void CleanerTableView::showRowSpan()
{
    for (int row = 0; row < rowCount(); ++row) {
        const bool inSpan = m_span && row >= m_span->first && row <= m_span->second;
        for (int column = 0; column < ColumnCount; ++column) {
            if (QTableWidgetItem *cell = item(row, column))
                cell->setBackground(inSpan ? palette().highlight() : QBrush());
        }
    }
}

std::optional<std::pair<int, int>> CleanerTableView::selectedRowSpan() const
{
    return m_span;
}

void CleanerTableView::focusFindCell(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    setCurrentCell(row, FindColumn);
    setFocus();
}

int CleanerTableView::targetRow(bool fromContextMenu)
{
    // Priority: the right-clicked row for menu commands, else the row of the last mouse release,
    // else the current cell. Both records are cleared so each click serves one command; an
    // out-of-range row gives -1.
    int row = -1;
    if (fromContextMenu)
        row = m_contextRow.value_or(-1);
    else if (m_lastClickRow)
        row = *m_lastClickRow;
    else
        row = currentRow();
    m_lastClickRow.reset();
    m_contextRow.reset();
    return row >= 0 && row < rowCount() ? row : -1;
}

void CleanerTableView::addRow(const QString &where, bool fromContextMenu)
{
    CleanerRow empty;
    if (where == u"before" || where == u"after") {
        const int target = targetRow(fromContextMenu);
        // Before/after with no valid target does nothing in a filled table; an empty table falls
        // through and gets one row appended.
        if (target < 0 && rowCount() > 0)
            return;
        if (target >= 0) {
            const int at = where == u"before" ? target : target + 1;
            insertRules(at, {empty});
            focusFindCell(at);
            return;
        }
    } else if (where != u"last") {
        return;
    }
    insertRules(rowCount(), {empty});
    focusFindCell(rowCount() - 1);
}

void CleanerTableView::removeRows(bool fromContextMenu)
{
    // A table of one row (or none) keeps it.
    if (rowCount() < 2)
        return;
    if (m_span) {
        // Bottom to top, so the indices still to be removed don't shift; a span that covered every
        // row leaves one empty row behind.
        for (int row = m_span->second; row >= m_span->first; --row)
            removeRow(row);
        if (rowCount() == 0)
            insertRules(0, {CleanerRow()});
        renumber();
        return;
    }
    const int target = targetRow(fromContextMenu);
    if (target < 0)
        return;
    removeRow(target);
    renumber();
}

QString CleanerTableView::copyRows(bool cut)
{
    QList<CleanerRow> rules;
    int first = -1;
    int last = -1;
    if (m_span) {
        first = m_span->first;
        last = m_span->second;
    } else {
        // Without a span the current cell's row is used; with no current cell it is -1 and the
        // message is returned.
        first = last = currentRow();
    }
    if (first < 0 || last >= rowCount())
        return badSelectionMessage();
    for (int row = first; row <= last; ++row)
        rules.append(ruleAt(row));
    QApplication::clipboard()->setText(CleanerRowsToClipboardText(rules));
    if (!cut)
        return QString();
    // Cutting the only row without a span acts as a copy.
    if (!m_span && rowCount() < 2)
        return QString(); // the only row is copied, not cut
    for (int row = last; row >= first; --row)
        removeRow(row);
    if (rowCount() == 0)
        insertRules(0, {CleanerRow()});
    renumber();
    return QString();
}

QString CleanerTableView::pasteRows(bool before, bool fromContextMenu)
{
    const QString text = QApplication::clipboard()->text();
    const QList<CleanerRow> rules = IsCleanerRowsText(text) ? ParseCleanerRowsText(text) : QList<CleanerRow>();
    if (rules.isEmpty()) {
        return CleanerText(" bad clipboard data\r\nmake \"cut/copy row\" operation before",
                         " некорректные данные клипборда\r\nданные для этой операции заносятся в клипборд через "
                         "\"cut/copy row\"");
    }
    // An empty table takes the pasted rows at the top without needing a target row.
    if (rowCount() == 0) {
        insertRules(0, rules);
        focusFindCell(0);
        return QString();
    }
    const int target = targetRow(fromContextMenu);
    if (target < 0) {
        return CleanerText(" bad row selection\r\n- put the cursor into a row after (before) which you want to paste "
                         "the clipboard data\r\n- repeat the \"paste row after (before)\" operation",
                         " некорректные выбор строки\r\n- поставьте курсор внурть строки, перед (после) которой надо "
                         "вставить данные из клипборда\r\n- повторите операцию \"paste row after (before)\"");
    }
    // With target 2, pasting after inserts at 3, and focus goes to the first pasted row.
    const int at = before ? target : target + 1;
    insertRules(at, rules);
    focusFindCell(at);
    return QString();
}

// Only the "use" column changes; case and RegExp stay as they are.
void CleanerTableView::checkAll(bool on)
{
    for (int row = 0; row < rowCount(); ++row) {
        if (QTableWidgetItem *use = item(row, UseColumn))
            use->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
}

// Rows and their check states stay; only the two text columns are emptied.
void CleanerTableView::clearTexts()
{
    for (int row = 0; row < rowCount(); ++row) {
        for (int column : {FindColumn, ReplaceColumn}) {
            if (QTableWidgetItem *cell = item(row, column))
                cell->setText(QString());
        }
    }
}

void CleanerTableView::mousePressEvent(QMouseEvent *event)
{
    // rowAt gives -1 below the last row.
    const int row = rowAt(event->position().toPoint().y());
    if (event->button() != Qt::LeftButton) {
        // Middle and other buttons forget the right-clicked row; the right button keeps it until
        // its release sets a new one.
        if (event->button() != Qt::RightButton)
            m_contextRow.reset();
        QTableWidget::mousePressEvent(event);
        return;
    }
    m_contextRow.reset();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // A plain click, or Shift with no span begun by Ctrl, is an ordinary editing click and drops
    // any span.
    if (!ctrl && !(shift && m_span)) {
        if (m_span) {
            m_span.reset();
            showRowSpan();
        }
        QTableWidget::mousePressEvent(event);
        return;
    }
    // A row-selection click: no editing.
    if (row < 0) {
        m_span.reset();
    } else if (ctrl) {
        m_span = std::make_pair(row, row);
    } else if (row < m_span->first) {
        m_span->first = row;
    } else {
        m_span->second = row;
    }
    showRowSpan();
    // Accepted without the base call, so neither the current cell changes nor an editor opens.
    event->accept();
}

void CleanerTableView::mouseReleaseEvent(QMouseEvent *event)
{
    const int row = rowAt(event->position().toPoint().y());
    if (event->button() == Qt::RightButton) {
        // The row, possibly -1, is recorded before the menu is asked for at the screen position.
        m_contextRow = row;
        emit contextMenuWanted(event->globalPosition().toPoint());
    }
    // Every release, of any button, becomes the last-click row that targetRow prefers.
    m_lastClickRow = row;
    QTableWidget::mouseReleaseEvent(event);
}

void CleanerTableView::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    fitColumns();
}

void CleanerTableView::fitColumns()
{
    // A viewport 560 wide gives (560 - 160) / 2 - 2 = 198 to each text column, never less than 40.
    const int text = qMax(40, (viewport()->width() - FixedColumnWidths) / 2 - 2);
    setColumnWidth(FindColumn, text);
    setColumnWidth(ReplaceColumn, text);
}
