// The book cleaner window: a grid of replacement rules (find text, replacement,
// and the boxes case, regular expression and use), the scope of a run, the
// rule-file commands and "apply", which runs the rules over the source view.
// One instance; the main window shows it without blocking.
#pragma once

#include "verexa/core/CleanUpFile.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QMenu;
class QMimeData;
class QPushButton;
class QTableWidget;
class QTimer;

namespace verexa {

class CleanUpWindow : public QWidget
{
    Q_OBJECT

public:
    explicit CleanUpWindow(QWidget *parent = nullptr);
    ~CleanUpWindow() override;

    // Set by the main window: its status panel, and showing the fragment editor.
    std::function<void(const QString &)> ShowStatus;
    std::function<void()> ShowFragmentEditor;

    // The grid's columns.
    enum Column { RepWhat, RepBy, Case, RegExp, Enabled };

    // The table as shown, and a table shown (rows and scope).
    CleanUpTable TableContents() const;
    void ShowTable(const CleanUpTable &table);

    // "last" adds at the end; "before" and "after" next to the row under the
    // right click, nothing when there was none.
    void AddCleanUpRow(const QString &where);
    // The rows selected with Ctrl and Shift clicks, else the row last clicked
    // (with `useContextRow`, the row under the right click); each click serves once.
    void RemoveSelectedCleanUpRow(bool useContextRow);
    void RemoveAllCleanUpRows();
    // "check" ticks every use box, any other kind clears them.
    void CheckAllCleanUpRows(const QString &kind);

    void SaveCleanUpFile();
    void SaveCleanUpFileAs();
    void LoadCleanUpFileDialog();
    void DeleteCleanUpFiles();
    // Reads `path`; only a file it accepts becomes the current rule file and is shown.
    bool LoadCleanUpFile(const QString &path);
    // A file dropped on the grid: loaded as "load" does, 200 ms later, without the dialog.
    bool DropCleanUpFile(const QMimeData &mime);
    void ChooseCleanUpTableFont();
    // Runs the rules over the view with the chosen scope.
    void CleanUpBookFragment();
    // A selection with a width in the view sets the scope to "selected fragment".
    void ReselectForCleaner();

    // Width of each text column for the grid's current width.
    int TextColumnWidth() const;
    int BoxColumnWidth(int k) const;

    QTableWidget *ListDH = nullptr;
    QLabel *CleanL = nullptr;
    QComboBox *CleanWhere = nullptr;
    QPushButton *AddB = nullptr;
    QPushButton *RemoveB = nullptr;
    QPushButton *RemoveAllB = nullptr;
    QPushButton *SaveB = nullptr;
    QPushButton *SaveAsB = nullptr;
    QPushButton *LoadB = nullptr;
    QPushButton *ApplyB = nullptr;
    QPushButton *HelpB = nullptr;
    QMenu *MnuCLeanUp = nullptr;
    QTimer *TimerWBDrop = nullptr;

    int ClickedRow = -1; // row of the last press into the grid, -1 when none
    int ContextRow = -1; // row under the last right click
    QString DroppedFile;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void buildMenu();
    void setRow(int row, const CleanerRow &rule);
    void layoutColumns();
    int bottomRowWidth() const;
    void applyTableFont();
    void showFileCaption(const QString &prefix);
    void gridPressed(QMouseEvent *event);

    bool rowsSelected = false; // the last press used Ctrl or Shift
};

// The single instance, created on first use (again after it was closed).
CleanUpWindow *CleanUpF();
// The instance when one is open, else null.
CleanUpWindow *OpenCleanUpF();

} // namespace verexa
