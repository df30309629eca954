/*
 * A window for a table of find-and-replace rules: each row holds a search text, a replacement, and
 * check boxes for case, RegExp and use. Rows are edited in place and through the buttons or a
 * right-click menu whose "add before", "add after" and "remove" entries act on ContextRow,
 * recorded when the grid's viewport is pressed. The table is read from and written to
 * CleanUpFileName, loaded from a file dialog or a file dropped on the grid, and rule files can be
 * deleted from disk. Pressing apply gathers the rows through TableContents and runs them over the
 * scope named in the combo box, with a status text and a sound afterwards.
 */
#include "verexa/tools/CleanUpF.h"

#include "platform/forms/ModalSeam.h"
#include "platform/forms/SingleWindow.h"
#include "quillery/core/FileOperations.h"
#include "verexa/core/VerexaDefinition.h"
#include "verexa/core/VerexaSounds.h"
#include "verexa/editor/ViewLines.h"
#include "verexa/tools/CleanUpRun.h"

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>

#include <cmath>

namespace verexa {

namespace {

const QString FileFilter = QStringLiteral("CleanUp Files (*.dat)");
const QString NoFileCaption = QStringLiteral(" Book Cleaner");
// Smallest widths of the case, RegExp and use columns, indexed from Case.
constexpr int BoxWidths[] = {40, 50, 40};
// Pixels taken from the grid width before the rest is split between the two text columns.
constexpr int TextColumnsLess = 130;
// Equal to the sum of BoxWidths, so only the pixels a caption adds to a box column are taken from
// the text columns as well.
constexpr int BoxColumnsWidth = 40 + 50 + 40; // the box columns' share of TextColumnsLess

SingleWindow<CleanUpWindow> cleanerInstance;

// The cell lacks ItemIsEditable, so its empty text cannot be typed into; only its check state
// toggles.
QTableWidgetItem *boxItem(bool checked)
{
    auto *item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

// A row whose cell is missing counts as unchecked.
bool isChecked(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item && item->checkState() == Qt::Checked;
}

// A missing cell reads as empty text.
QString textOf(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

// The caller owns the dialog; closing must not delete it, because each caller holds it in a
// unique_ptr that deletes it afterwards.
QFileDialog *ruleFileDialog(QWidget *owner, const QString &title)
{
    auto *dialog = new QFileDialog(owner, title, UserCleanUpFolder, FileFilter);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    return dialog;
}

} // namespace

CleanUpWindow::CleanUpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    // Closing deletes the window, and with it the rows and any unsaved edits on screen.
    setAttribute(Qt::WA_DeleteOnClose);
    ListDH = new QTableWidget(0, 5, this);
    ListDH->setHorizontalHeaderLabels({QStringLiteral("replace what"), QStringLiteral("replace by"),
                                       QStringLiteral("case"), QStringLiteral("RegExp"), QStringLiteral("use")});
    ListDH->verticalHeader()->hide();
    ListDH->horizontalHeader()->setSectionsClickable(false);
    ListDH->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QFont captionFont = ListDH->horizontalHeader()->font();
    captionFont.setBold(true);
    ListDH->horizontalHeader()->setFont(captionFont);
    ListDH->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListDH->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListDH->setContextMenuPolicy(Qt::NoContextMenu);
    ListDH->setAcceptDrops(true);
    ListDH->viewport()->setAcceptDrops(true);
    // Presses, drags and drops on the grid reach eventFilter through the viewport.
    ListDH->viewport()->installEventFilter(this);

    CleanL = new QLabel(QStringLiteral("clean"), this);
    CleanWhere = new QComboBox(this);
    CleanWhere->setEditable(true);
    // The combo is editable, so the scope passed to the run may also be text other than these four
    // entries.
    CleanWhere->addItems({WholeBookScope, SelectedFragmentScope, FromCursorDownScope, FromCursorUpScope});
    const auto button = [this](const QString &caption) { return new QPushButton(caption, this); };
    AddB = button(QStringLiteral("add"));
    RemoveB = button(QStringLiteral("remove"));
    RemoveAllB = button(QStringLiteral("remove all"));
    SaveB = button(QStringLiteral("save"));
    SaveAsB = button(QStringLiteral("save as"));
    LoadB = button(QStringLiteral("load"));
    ApplyB = button(QStringLiteral("apply"));
    HelpB = button(QStringLiteral("help"));
    QFont applyFont(QStringLiteral("MS Sans Serif"));
    applyFont.setBold(true);
    ApplyB->setFont(applyFont);
    // "apply" runs on the mouse button going down; a keyboard click does nothing.
    ApplyB->installEventFilter(this);

    connect(AddB, &QPushButton::clicked, this, [this] { AddCleanUpRow(QStringLiteral("last")); });
    connect(RemoveB, &QPushButton::clicked, this, [this] { RemoveSelectedCleanUpRow(false); });
    connect(RemoveAllB, &QPushButton::clicked, this, &CleanUpWindow::RemoveAllCleanUpRows);
    connect(SaveB, &QPushButton::clicked, this, &CleanUpWindow::SaveCleanUpFile);
    connect(SaveAsB, &QPushButton::clicked, this, &CleanUpWindow::SaveCleanUpFileAs);
    // Only the button's load is followed by ReselectForCleaner, which may switch the scope to the
    // selected fragment; the menu's load is not.
    connect(LoadB, &QPushButton::clicked, this, [this] {
        LoadCleanUpFileDialog();
        ReselectForCleaner();
    });

    // A drop only records the path and starts this timer, so LoadCleanUpFile and its message boxes
    // run 200 ms later, after the drop event has returned.
    TimerWBDrop = new QTimer(this);
    TimerWBDrop->setSingleShot(true);
    TimerWBDrop->setInterval(200);
    connect(TimerWBDrop, &QTimer::timeout, this, [this] { LoadCleanUpFile(DroppedFile); });

    buildMenu();
    Form_Load();
}

CleanUpWindow::~CleanUpWindow() = default;

// The "add before", "add after" and "remove" entries use ContextRow, which gridPressed sets on the
// right press that opens this menu.
void CleanUpWindow::buildMenu()
{
    MnuCLeanUp = new QMenu(this);
    const auto entry = [this](const QString &name, const QString &caption, auto action) {
        QAction *item = MnuCLeanUp->addAction(caption);
        item->setObjectName(name);
        connect(item, &QAction::triggered, this, action);
    };
    entry(QStringLiteral("MnAdd"), QStringLiteral("add"), [this] { AddCleanUpRow(QStringLiteral("last")); });
    entry(QStringLiteral("MnAddBefore"), QStringLiteral("add before"),
          [this] { AddCleanUpRow(QStringLiteral("before")); });
    entry(QStringLiteral("MnAddAfter"), QStringLiteral("add after"),
          [this] { AddCleanUpRow(QStringLiteral("after")); });
    entry(QStringLiteral("MnRemove"), QStringLiteral("remove"), [this] { RemoveSelectedCleanUpRow(true); });
    entry(QStringLiteral("MnRemoveAll"), QStringLiteral("remove all"), [this] { RemoveAllCleanUpRows(); });
    MnuCLeanUp->addSeparator();
    entry(QStringLiteral("MnSave"), QStringLiteral("save"), [this] { SaveCleanUpFile(); });
    entry(QStringLiteral("MnSaveAs"), QStringLiteral("save as"), [this] { SaveCleanUpFileAs(); });
    entry(QStringLiteral("MnLoad"), QStringLiteral("load"), [this] { LoadCleanUpFileDialog(); });
    entry(QStringLiteral("MnDeleteCleanUpFile"), QStringLiteral("delete file"), [this] { DeleteCleanUpFiles(); });
    MnuCLeanUp->addSeparator();
    entry(QStringLiteral("MnCheckAll"), QStringLiteral("check all"),
          [this] { CheckAllCleanUpRows(QStringLiteral("check")); });
    entry(QStringLiteral("MnUnCheckAll"), QStringLiteral("uncheck all"),
          [this] { CheckAllCleanUpRows(QStringLiteral("uncheck")); });
    MnuCLeanUp->addSeparator();
    entry(QStringLiteral("MnHtmlFragmentEditor"), QStringLiteral("html fragment editor"), [this] {
        if (ShowFragmentEditor)
            ShowFragmentEditor();
    });
    MnuCLeanUp->addSeparator();
    entry(QStringLiteral("MnFont"), QStringLiteral("font"), [this] { ChooseCleanUpTableFont(); });
}

// The window is at least as wide as its bottom row of controls, and that first width becomes its
// minimum. The title is " " plus the file name when CleanUpFileName reads, and NoFileCaption
// otherwise.
void CleanUpWindow::Form_Load()
{
    setWindowTitle(QStringLiteral("Book Cleaner"));
    resize(std::max(640, bottomRowWidth()), 360);
    applyTableFont();
    CleanUpTable table;
    if (ReadCleanUpFile(CleanUpFileName, table) == CleanUpFileRead::Read) {
        ShowTable(table);
        showFileCaption(QStringLiteral(" "));
    } else {
        setWindowTitle(NoFileCaption);
    }
    setMinimumWidth(width());
    const int captionHeight = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // The window keeps one and a half button heights plus a title bar, e.g. a 24-pixel button and
    // a 30-pixel title bar give 66.
    setMinimumHeight(int(1.5 * ApplyB->sizeHint().height()) + captionHeight);
}

// The controls are placed by hand: the grid fills all but a bottom strip of one button height plus
// 12 pixels, e.g. height 360 and 24-pixel buttons give a 324-pixel grid and buttons at y 330.
// Buttons run left to right 4 pixels apart, then the label and the 150-pixel combo.
void CleanUpWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int buttonHeight = ApplyB->sizeHint().height();
    const int listHeight = std::max(0, height() - buttonHeight - 12);
    ListDH->setGeometry(4, 4, width() - 8, listHeight);
    int x = 4;
    const int top = 4 + listHeight + 2;
    for (QPushButton *b : {AddB, RemoveB, RemoveAllB, SaveB, SaveAsB, LoadB, ApplyB, HelpB}) {
        const int w = b->sizeHint().width();
        b->setGeometry(x, top, w, buttonHeight);
        x += w + 4;
    }
    CleanL->setGeometry(x + 4, top + 3, CleanL->sizeHint().width(), buttonHeight - 3);
    x += 8 + CleanL->width();
    CleanWhere->setGeometry(x, top, 150, buttonHeight);
    layoutColumns();
}

int CleanUpWindow::bottomRowWidth() const
{
    // Mirrors resizeEvent: 4 on the left, each button plus 4, 8 around the label, the label, the
    // 150-pixel combo and 4 on the right.
    int width = 4 + 8 + CleanL->sizeHint().width() + 150 + 4;
    for (const QPushButton *b : {AddB, RemoveB, RemoveAllB, SaveB, SaveAsB, LoadB, ApplyB, HelpB})
        width += b->sizeHint().width() + 4;
    return width;
}

int CleanUpWindow::TextColumnWidth() const
{
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // A half goes to the even neighbour.
    const int boxes = BoxColumnWidth(0) + BoxColumnWidth(1) + BoxColumnWidth(2);
    // E.g. a 600-pixel grid, a 16-pixel scroll bar and box columns at their 130 gives (600 - 16 -
    // 130 - 0) / 2 = 227, less 12 = 215; captions widening the boxes to 140 give 222, less 12 =
    // 210.
    return int(std::nearbyint((ListDH->width() - scrollBar - TextColumnsLess - (boxes - BoxColumnsWidth)) / 2.0)) - 12;
}

void CleanUpWindow::layoutColumns()
{
    // The floor of 20 keeps both text columns visible in a narrow window.
    const int w = std::max(20, TextColumnWidth());
    ListDH->setColumnWidth(RepWhat, w);
    ListDH->setColumnWidth(RepBy, w);
    for (int k = 0; k < 3; ++k)
        ListDH->setColumnWidth(Case + k, BoxColumnWidth(k));
}

// k runs from 0 to 2, matching BoxWidths and the three columns from Case on.
int CleanUpWindow::BoxColumnWidth(int k) const
{
    // A box column is never narrower than its caption.
    return std::max(BoxWidths[k], ListDH->horizontalHeader()->sectionSizeHint(Case + k));
}

void CleanUpWindow::applyTableFont()
{
    // The font comes from CleanUpFontName, CleanUpFontSize and CleanUpFontBold, which
    // ChooseCleanUpTableFont sets.
    QFont font(CleanUpFontName);
    font.setPointSizeF(CleanUpFontSize);
    font.setBold(CleanUpFontBold);
    ListDH->setFont(font);
}

void CleanUpWindow::showFileCaption(const QString &prefix)
{
    setWindowTitle(prefix + FileOperation(FoFileName, CleanUpFileName));
}

CleanUpTable CleanUpWindow::TableContents() const
{
    // The scope is the combo's current text. Each grid row gives one rule in setRow's field order,
    // and missing cells give empty text or false.
    CleanUpTable table{CleanWhere->currentText(), {}};
    for (int row = 0; row < ListDH->rowCount(); ++row)
        table.rows.append({textOf(ListDH, row, RepWhat), textOf(ListDH, row, RepBy), isChecked(ListDH, row, Case),
                           isChecked(ListDH, row, RegExp), isChecked(ListDH, row, Enabled)});
    return table;
}

void CleanUpWindow::setRow(int row, const CleanerRow &rule)
{
    ListDH->setItem(row, RepWhat, new QTableWidgetItem(rule.find));
    ListDH->setItem(row, RepBy, new QTableWidgetItem(rule.replacement));
    ListDH->setItem(row, Case, boxItem(rule.matchCase));
    ListDH->setItem(row, RegExp, boxItem(rule.regExp));
    ListDH->setItem(row, Enabled, boxItem(rule.enabled));
}

void CleanUpWindow::ShowTable(const CleanUpTable &table)
{
    CleanWhere->setCurrentText(table.scope);
    // Every row is replaced. The row trackers are reset because their old indices may point past
    // the new rows.
    ListDH->clearContents();
    ListDH->setRowCount(int(table.rows.size()));
    for (int row = 0; row < table.rows.size(); ++row)
        setRow(row, table.rows.at(row));
    ClickedRow = ContextRow = -1;
    rowsSelected = false;
}

// "last" appends and scrolls to the new row. Any other value needs a valid ContextRow: "before"
// inserts at it, anything else just below it, e.g. ContextRow 2 gives a new row 2 or 3. Without a
// valid ContextRow nothing is added.
void CleanUpWindow::AddCleanUpRow(const QString &where)
{
    int at = ListDH->rowCount();
    if (where != QLatin1String("last")) {
        if (ContextRow < 0 || ContextRow >= ListDH->rowCount()) {
            ContextRow = -1;
            return;
        }
        at = where == QLatin1String("before") ? ContextRow : ContextRow + 1;
    }
    ListDH->insertRow(at);
    setRow(at, CleanerRow{});
    if (where == QLatin1String("last"))
        ListDH->scrollToItem(ListDH->item(at, RepWhat));
    ContextRow = -1;
}

void CleanUpWindow::RemoveSelectedCleanUpRow(bool useContextRow)
{
    if (ListDH->rowCount() == 0)
        return;
    // A Ctrl or Shift press on a row set rowsSelected, so the button removes the whole selection.
    // The menu entry, and the button otherwise, remove only ContextRow or ClickedRow.
    if (!useContextRow && rowsSelected) {
        const QModelIndexList selected = ListDH->selectionModel()->selectedRows();
        QList<int> rows;
        for (const QModelIndex &index : selected)
            rows.append(index.row());
        // Removing from the highest row down keeps the indices still to be removed valid, e.g.
        // removing row 1 before row 3 would move old row 3 to row 2.
        std::sort(rows.begin(), rows.end(), std::greater<int>());
        for (int row : std::as_const(rows))
            ListDH->removeRow(row);
        rowsSelected = false;
    } else {
        int &row = useContextRow ? ContextRow : ClickedRow;
        if (row >= 0 && row < ListDH->rowCount())
            ListDH->removeRow(row);
    }
    ListDH->clearSelection();
    ClickedRow = ContextRow = -1;
}

void CleanUpWindow::RemoveAllCleanUpRows()
{
    ListDH->setRowCount(0);
    ClickedRow = ContextRow = -1;
    rowsSelected = false;
}

// Only the use column changes, and any kind other than "check" unchecks it.
void CleanUpWindow::CheckAllCleanUpRows(const QString &kind)
{
    const Qt::CheckState state = kind == QLatin1String("check") ? Qt::Checked : Qt::Unchecked;
    for (int row = 0; row < ListDH->rowCount(); ++row)
        if (QTableWidgetItem *item = ListDH->item(row, Enabled))
            item->setCheckState(state);
}

void CleanUpWindow::SaveCleanUpFile()
{
    // Without a current file name nothing is saved and no message is shown.
    if (CleanUpFileName.isEmpty())
        return;
    ListDH->setCurrentItem(nullptr); // an edit still open goes into its cell
    if (!WriteCleanUpFile(CleanUpFileName, TableContents())) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Verexa"),
                        QStringLiteral("cannot save file: ") + CleanUpFileName, QMessageBox::Ok, this);
        ShowModal(&box, this);
    }
}

void CleanUpWindow::SaveCleanUpFileAs()
{
    std::unique_ptr<QFileDialog> dialog(ruleFileDialog(this, QStringLiteral("Save CleanUp file as")));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // The overwrite question is asked below instead, with this code's own box.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    if (ShowModal(dialog.get(), this) != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    const QString path = dialog->selectedFiles().constFirst();
    if (QFileInfo::exists(path)) {
        QMessageBox ask(QMessageBox::Question, QStringLiteral("File Exists"),
                        path + QStringLiteral(" exists") + CrLf + QStringLiteral("Do you want to replace it?"),
                        QMessageBox::Yes | QMessageBox::No, this);
        if (ShowModal(&ask, this) != QMessageBox::Yes)
            return;
    }
    // The new name is taken before writing, and the title then gets the " Book Cleaner: " prefix.
    CleanUpFileName = path;
    SaveCleanUpFile();
    showFileCaption(QStringLiteral(" Book Cleaner: "));
}

bool CleanUpWindow::LoadCleanUpFile(const QString &path)
{
    CleanUpTable table;
    // A missing file returns false silently. A bad signature is reported. A read file becomes
    // current and replaces the rows on screen without asking about unsaved edits.
    switch (ReadCleanUpFile(path, table)) {
    case CleanUpFileRead::Missing:
        return false;
    case CleanUpFileRead::BadSignature: {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Verexa"),
                        QStringLiteral("cannot load file: bad file signature"), QMessageBox::Ok, this);
        ShowModal(&box, this);
        return false;
    }
    case CleanUpFileRead::Read: break;
    }
    CleanUpFileName = path;
    ShowTable(table);
    showFileCaption(QStringLiteral(" "));
    return true;
}

void CleanUpWindow::LoadCleanUpFileDialog()
{
    std::unique_ptr<QFileDialog> dialog(ruleFileDialog(this, QStringLiteral("Load CleanUp file")));
    dialog->setFileMode(QFileDialog::ExistingFile);
    if (ShowModal(dialog.get(), this) == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
        LoadCleanUpFile(dialog->selectedFiles().constFirst());
}

void CleanUpWindow::DeleteCleanUpFiles()
{
    std::unique_ptr<QFileDialog> dialog(ruleFileDialog(this, QStringLiteral("Delete CleanUp file(s)")));
    dialog->setFileMode(QFileDialog::ExistingFiles);
    if (ShowModal(dialog.get(), this) != QDialog::Accepted)
        return;
    // Paths that could not be removed are gathered and reported in one message, one per line.
    QStringList kept;
    for (const QString &path : dialog->selectedFiles()) {
        const QFileInfo file(path);
        if (!file.isFile())
            continue;
        // The same file, however its path is spelt; "Rules.dat" beside "rules.dat" is another file here.
        const bool current = !CleanUpFileName.isEmpty() && file == QFileInfo(CleanUpFileName);
        // A file that stays keeps its rows on screen, unsaved edits and all.
        if (!QFile::remove(path)) {
            kept << path;
            continue;
        }
        // When the current file is deleted, its rows are cleared and the window has no file name,
        // so save does nothing until "save as" or a load.
        if (!current)
            continue;
        RemoveAllCleanUpRows();
        CleanUpFileName.clear();
        setWindowTitle(NoFileCaption);
    }
    if (!kept.isEmpty()) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Verexa"),
                        QStringLiteral("cannot delete file: ") + kept.join(CrLf), QMessageBox::Ok, this);
        ShowModal(&box, this);
    }
}

bool CleanUpWindow::DropCleanUpFile(const QMimeData &mime)
{
    const QList<QUrl> urls = mime.urls();
    // Only the first URL is used, and it must be a local file; its contents are checked only when
    // LoadCleanUpFile reads it.
    if (urls.isEmpty() || !urls.constFirst().isLocalFile())
        return false;
    DroppedFile = urls.constFirst().toLocalFile();
    TimerWBDrop->start();
    return true;
}

void CleanUpWindow::ChooseCleanUpTableFont()
{
    QFontDialog dialog(ListDH->font(), this);
    dialog.setWindowTitle(QStringLiteral("Change viewer font"));
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (ShowModal(&dialog, this) != QDialog::Accepted)
        return;
    const QFont chosen = dialog.selectedFont();
    // The chosen font goes into the shared font settings, applied here and read by applyTableFont
    // when the table font is next set.
    CleanUpFontName = chosen.family();
    CleanUpFontSize = chosen.pointSizeF();
    CleanUpFontBold = chosen.bold();
    applyTableFont();
    layoutColumns();
}

void CleanUpWindow::CleanUpBookFragment()
{
    // An edit still open goes into its cell before the rows are read.
    ListDH->setCurrentItem(nullptr);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Status text is dropped while ShowStatus is unset.
    const auto status = [this](const QString &text) {
        if (ShowStatus)
            ShowStatus(text);
    };
    const CleanUpRunResult result = verexa::CleanUpBookFragment(TableContents().rows, CleanWhere->currentText(),
                                                                status);
    status(result.statusText);
    // A run that is not done plays the error sound, passing true where the other passes false.
    if (result.done)
        PlaySoundFile(QStringLiteral("NoParseError.wav"), false);
    else
        PlaySoundFile(QStringLiteral("ParseError.wav"), true);
    QApplication::restoreOverrideCursor();
}

void CleanUpWindow::ReselectForCleaner()
{
    if (ReselectFragmentForCleaner())
        CleanWhere->setCurrentText(SelectedFragmentScope);
}

void CleanUpWindow::gridPressed(QMouseEvent *event)
{
    // rowAt gives -1 for a press below the last row, so ClickedRow and ContextRow may be -1.
    const int row = ListDH->rowAt(event->position().toPoint().y());
    if (event->button() == Qt::RightButton) {
        ContextRow = row;
        MnuCLeanUp->popup(event->globalPosition().toPoint());
    } else {
        ContextRow = -1;
        // Only a Ctrl or Shift press on a row marks a multi-row selection for the remove button.
        rowsSelected = (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) && row >= 0;
    }
    ClickedRow = row;
}

bool CleanUpWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ApplyB && event->type() == QEvent::MouseButtonPress) {
        CleanUpBookFragment();
        // Returning false lets the button still receive the press.
        return false;
    }
    if (watched != ListDH->viewport())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        gridPressed(static_cast<QMouseEvent *>(event));
        // A right press is consumed, so the table does not change its selection or current cell
        // under the menu; other presses go on to the table.
        return static_cast<QMouseEvent *>(event)->button() == Qt::RightButton;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDropEvent *>(event);
        // Drags without URLs are left to the table.
        if (!drag->mimeData()->hasUrls())
            return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        // A drop that is not a local file falls through to the table unaccepted.
        if (!DropCleanUpFile(*drop->mimeData()))
            return false;
        drop->acceptProposedAction();
        return true;
    }
    default: return false;
    }
}

CleanUpWindow *CleanUpF()
{
    return cleanerInstance.instance();
}

CleanUpWindow *OpenCleanUpF()
{
    return cleanerInstance.existing();
}

} // namespace verexa
