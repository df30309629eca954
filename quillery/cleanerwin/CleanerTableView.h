// The rule table of the Book Cleaner window: six columns ("find what",
// "replace by", "case", "RegExp", "use", "N"), one row per rule, and the row
// commands of its menus. Ctrl+click starts a row selection, Shift+click
// extends it from its start or its end; a plain click ends it.
#pragma once

#include "quillery/cleaner/RuleTable.h"

#include <QTableWidget>

#include <optional>

class CleanerTableView : public QTableWidget
{
    Q_OBJECT

public:
    explicit CleanerTableView(QWidget *parent = nullptr);

    void setRows(const QList<CleanerRow> &rows);
    QList<CleanerRow> rows() const; // as the user left them, typing included

    // The commands. `fromContextMenu` takes the row right-clicked last, else
    // the row of the last click in the table, else the row of the caret; each
    // recorded click serves one command. The texts they return are messages for
    // the user (empty when none).
    void addRow(const QString &where, bool fromContextMenu);
    void removeRows(bool fromContextMenu);
    QString copyRows(bool cut);
    QString pasteRows(bool before, bool fromContextMenu);
    void checkAll(bool on);
    void clearTexts();

    // The row selection made with Ctrl and Shift, first and last row; nullopt when none.
    std::optional<std::pair<int, int>> selectedRowSpan() const;
    void setFontFromSettings(const QFont &font);

signals:
    void contextMenuWanted(const QPoint &globalPosition);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fillRow(int row, const CleanerRow &rule);
    CleanerRow ruleAt(int row) const;
    int targetRow(bool fromContextMenu);
    void insertRules(int at, const QList<CleanerRow> &rules);
    void renumber();
    void showRowSpan();
    void focusFindCell(int row);
    void fitColumns();

    std::optional<std::pair<int, int>> m_span;
    // Rows at the recorded points: nullopt when none is recorded, -1 when the point held no row.
    std::optional<int> m_lastClickRow = -1; // a point (0, 0) is recorded when the window opens
    std::optional<int> m_contextRow;
};
