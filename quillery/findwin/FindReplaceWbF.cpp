/*
 * Builds the find and replace window that sits beside a book's HtmlView and acts as the FindHost
 * that its FindEngine drives. Buttons, the F3 and F4 keys and the selection and direction controls
 * call into engine_, and the engine calls back here for the document, the options, the field
 * texts, reports, button states and showing a found range. The find and replace histories are kept
 * per mode (plain or RegExp) in the files of FindWindowBook: they are loaded when the window opens
 * and when the mode changes, and saved on each mode change and on close. One window at a time
 * lives in FindWindowInstance, and the free functions at the end reach the program through that
 * instance.
 */
#include "quillery/findwin/FindReplaceWbF.h"

#include "platform/forms/SingleWindow.h"
#include "quillery/find/FindWindowPlacement.h"
#include "quillery/findwin/FindControls.h"
#include "quillery/findwin/FindField.h"
#include "quillery/findwin/StopOnlyInput.h"

#include "platform/forms/FormPlacement.h"
#include "platform/forms/ModalSeam.h"
#include "platform/forms/ScreenMetrics.h"
#include "platform/sound/Sound.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/webview/HtmlView.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Holds the one open window; closeEvent removes the window from here, so the next call to
// FindReplaceWbF makes a new one.
SingleWindow<FindReplaceWindow> FindWindowInstance;

// Key codes in the form the engine's HandleFindKeys takes, the same form the free HandleFindKeys
// gets from the book view; eventFilter maps Qt::Key_F3 and Qt::Key_F4 onto them.
constexpr int KeyF3 = 114;
constexpr int KeyF4 = 115;

// Used as the caption of every message box this window shows.
QString ProgramTitle()
{
    return QGuiApplication::applicationDisplayName();
}

} // namespace

// engine_ is bound to *this before any control exists, so the engine must not call back during its
// own construction. buildControls must run before LoadFindHistories, because kind() reads RegExpB.
FindReplaceWindow::FindReplaceWindow(FindWindowBook book, QWidget *owner)
    : QWidget(owner, Qt::Tool)
    , book(std::move(book))
    , engine_(*this)
{
    // Closing deletes the window, so nothing may keep its pointer after closeEvent.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(this->book.caption);
    buildControls();
    TimerFindFocus = new QTimer(this);
    TimerFindFocus->setSingleShot(true);
    connect(TimerFindFocus, &QTimer::timeout, this, [this] { FindCB->setFocus(); });
    // Loads the plain-text histories here: RegExpB starts unchecked, so kind() picks the
    // plain-text files.
    LoadFindHistories();
    // The fields start with a short selected text of the book or the newest entries.
    const QString selected = engine_.TakeSelectionForFind();
    // value(0) gives an empty string when the history is empty, so a new window with no selection
    // and no history starts with empty fields.
    FindCB->setText(!selected.isEmpty() ? selected : findHistory.value(0));
    ReplaceCB->setText(replaceHistory.value(0));
    // Sets the search range only after the find text is in place.
    engine_.InitFindRange(false);
    // The find field gets focus 100 ms later, through the single-shot TimerFindFocus.
    SetFocusToFindWin(100);
}

// setBusyPointer(false) does nothing unless a run left the wait cursor on, so the override cursor
// stack stays balanced when the window is deleted in the middle of a run.
FindReplaceWindow::~FindReplaceWindow()
{
    setBusyPointer(false);
}

void FindReplaceWindow::buildControls()
{
    FindL = new QLabel(QStringLiteral("find"), this);
    FindCB = new FindField(this);
    DropF = new QToolButton(this);
    DropF->setArrowType(Qt::DownArrow);
    ReplaceL = new QLabel(QStringLiteral("replace"), this);
    ReplaceCB = new FindField(this);
    DropR = new QToolButton(this);
    DropR->setArrowType(Qt::DownArrow);

    // Assigns the whole FindControls base from MakeFindControls. From here on the shared buttons
    // and frames (FindB, ReplaceB, ReplaceAllB, the option boxes and ReportL) exist, and the two
    // checkboxes below are added into its frames.
    FindControls &c = *this;
    c = MakeFindControls(this, QStringLiteral("find (F3)"), QStringLiteral("replace (F4)"));
    RegExpB = new QCheckBox(QStringLiteral("RegExp"));
    RegExpB->setToolTip(QStringLiteral("find/replace regular expressions"));
    RegExpB->setStyleSheet(QStringLiteral("color: #800000"));
    AddToFrame(c.searchOF, RegExpB);
    MarkReplacedB = new QCheckBox(QStringLiteral("mark replaced"));
    AddToFrame(c.frame1, MarkReplacedB);
    // frame1's layout is taken to be a QVBoxLayout. The stretch keeps its checkboxes at the top.
    static_cast<QVBoxLayout *>(c.frame1->layout())->addStretch();

    // Rows 0 and 1 hold the fields with their drop buttons and commands, rows 2 to 4 hold the
    // option frames beside the right-hand buttons, and row 5 holds the report across all six
    // columns.
    auto *grid = new QGridLayout(this);
    grid->addWidget(FindL, 0, 0);
    grid->addWidget(FindCB, 0, 1, 1, 3);
    grid->addWidget(DropF, 0, 4);
    grid->addWidget(FindB, 0, 5);
    grid->addWidget(ReplaceL, 1, 0);
    grid->addWidget(ReplaceCB, 1, 1, 1, 3);
    grid->addWidget(DropR, 1, 4);
    grid->addWidget(ReplaceB, 1, 5);
    grid->addWidget(c.searchOF, 2, 0, 3, 2);
    grid->addWidget(c.directionOF, 2, 2, 3, 1);
    grid->addWidget(c.frame1, 2, 3, 3, 2);
    grid->addWidget(ReplaceAllB, 2, 5);
    grid->addWidget(UpdateB, 3, 5);
    grid->addWidget(HelpB, 4, 5);
    grid->addWidget(ReportL, 5, 0, 1, 6);
    grid->setColumnStretch(1, 1);

    // The history lists drop down over the window's lower part, under their fields.
    for (QListWidget **list : {&ListF, &ListR}) {
        *list = new QListWidget(this);
        (*list)->setStyleSheet(QStringLiteral("QListWidget { background: #FFFAFA; color: #FF0000; }"));
        (*list)->setContextMenuPolicy(Qt::CustomContextMenu);
        (*list)->hide();
    }
    // A click on a non-empty entry copies it into the field. Every click, on an empty entry too,
    // closes both lists.
    const auto pick = [this](QListWidget *list, FindField *field) {
        connect(list, &QListWidget::itemClicked, this, [this, field](QListWidgetItem *item) {
            if (!item->text().isEmpty())
                field->setText(item->text());
            HideHistoryDropLists();
        });
    };
    pick(ListF, FindCB);
    pick(ListR, ReplaceCB);
    // The list's local position is mapped to global coordinates, because listMenu finds the
    // clicked entry and opens its menu from a global point.
    connect(ListF, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { listMenu(false, ListF->viewport()->mapToGlobal(at)); });
    connect(ListR, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { listMenu(true, ListR->viewport()->mapToGlobal(at)); });
    connect(DropF, &QToolButton::clicked, this, [this] { ToggleHistoryDropList(false); });
    connect(DropR, &QToolButton::clicked, this, [this] { ToggleHistoryDropList(true); });

    MnFind = fieldMenu(FindCB, true);
    MnRepl = fieldMenu(ReplaceCB, false);
    for (FindField *field : {FindCB, ReplaceCB}) {
        QMenu *menu = field == FindCB ? MnFind : MnRepl;
        connect(field, &FindField::contextMenuWanted, this, [menu](const QPoint &at) { menu->popup(at); });
        // Pressing in either field closes any open history list.
        connect(field, &FindField::pressedDown, this, &FindReplaceWindow::HideHistoryDropLists);
    }

    connect(FindB, &QPushButton::clicked, this, [this] { engine_.FindNextCommand(); });
    connect(ReplaceB, &QPushButton::clicked, this, [this] { engine_.ReplaceCommand(); });
    // ReplaceAllB is also the stop button. setButtonsIdle sets its text, so the text decides
    // whether a click starts a run or asks the running one to stop.
    connect(ReplaceAllB, &QPushButton::clicked, this, [this] {
        if (ReplaceAllB->text() == QLatin1String("replace all"))
            engine_.ReplaceAllCommand();
        else
            engine_.RequestStop();
    });
    // Re-reads the range from the book. A non-empty selection offered by the engine replaces the
    // find text; otherwise the field is left as it is.
    connect(UpdateB, &QPushButton::clicked, this, [this] {
        engine_.InitFindRange(false);
        const QString selected = engine_.TakeSelectionForFind();
        if (!selected.isEmpty())
            FindCB->setText(selected);
    });
    connect(HelpB, &QPushButton::clicked, this, [this] {
        if (book.showHelp)
            book.showHelp();
    });
    // The direction buttons call InitFindRange with true, while the selection box below calls it
    // with false.
    connect(DownB, &QRadioButton::clicked, this, [this] { engine_.InitFindRange(true); });
    connect(UpB, &QRadioButton::clicked, this, [this] { engine_.InitFindRange(true); });
    connect(SelectionB, &QCheckBox::clicked, this, [this] { engine_.InitFindRange(false); });
    connect(RegExpB, &QCheckBox::clicked, this, &FindReplaceWindow::RegExpB_Click);

    // F3 and F4 act from every control of the window, with any modifier.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);

    // The height is fixed at the layout's size hint, so the drop-down lists, which reach down to
    // ReportL's bottom, always lie inside the window. The minimum width keeps FindB's right edge
    // plus 8 pixels in view.
    adjustSize();
    setFixedHeight(sizeHint().height());
    setMinimumWidth(FindB->geometry().right() + 8);
}

// Builds the context menu of one field. Only the find field's menu has "paste as RegExp hex", and
// RegExpB_Click enables it only in RegExp mode.
QMenu *FindReplaceWindow::fieldMenu(FindField *field, bool findField)
{
    auto *menu = new QMenu(this);
    menu->addAction(findField ? QStringLiteral("paste (Ctrl+V, Shift+Ins)") : QStringLiteral("paste  (Ctrl+V, Shift+Ins)"),
                    this, [field] { field->PasteIntoField(false); });
    menu->addAction(QStringLiteral("paste selected"), this, [this, field] { PasteSelectionToField(field); });
    if (findField) {
        FPasteHex = menu->addAction(QStringLiteral("paste as RegExp hex"), this, [this, field] {
            if (HtmlDocument *doc = document()) {
                const QString hex = SelectionToRegExpHex(*doc);
                // A blank hex result pastes nothing.
                if (!hex.trimmed().isEmpty())
                    field->PasteIntoField(false, hex);
            }
        });
        FPasteHex->setEnabled(false);
    }
    menu->addSeparator();
    menu->addAction(QStringLiteral("clear and paste"), this, [field] { field->PasteIntoField(true); });
    menu->addAction(QStringLiteral("clear (Ctrl+Del)"), this, [field] { field->ClearField(false); });
    menu->addAction(QStringLiteral("delete (Del)"), this, [field] { field->ClearField(true); });
    menu->addSeparator();
    // "add to history" from the find field goes into the find list, and from the replace field
    // into the replace list.
    menu->addAction(QStringLiteral("add to history"), this,
                    [this, field, findField] { addToHistory(!findField, field->text()); });
    return menu;
}

// item is null when the right click was beside the entries. "remove" then only refills the list,
// while "remove all" empties the history of the current mode. exec blocks until the menu closes,
// so item is still valid when an action runs.
void FindReplaceWindow::listMenu(bool replaceList, const QPoint &globalPos)
{
    QListWidget *list = replaceList ? ListR : ListF;
    QListWidgetItem *item = list->itemAt(list->viewport()->mapFromGlobal(globalPos));
    QMenu menu(this);
    menu.addAction(QStringLiteral("remove"), this, [this, list, item, replaceList] {
        if (item)
            (replaceList ? replaceHistory : findHistory).removeAt(list->row(item));
        fillList(replaceList);
    });
    menu.addAction(QStringLiteral("remove all"), this, [this, replaceList] {
        (replaceList ? replaceHistory : findHistory).clear();
        fillList(replaceList);
    });
    menu.addSeparator();
    menu.addAction(QStringLiteral("save as"), this, [this, replaceList] { SaveHistoryToFile(replaceList); });
    menu.addAction(QStringLiteral("load from file"), this, [this, replaceList] { LoadHistoryFromFile(replaceList); });
    menu.exec(globalPos);
}

// The mode comes from RegExpB, and the resulting kind indexes both book.historyFiles and the label
// array in SaveHistoryToFile, so their order must follow HistoryKind.
HistoryKind FindReplaceWindow::kind(bool replaceList) const
{
    if (RegExpB->isChecked())
        return replaceList ? HistoryKind::ReplaceRegExp : HistoryKind::FindRegExp;
    return replaceList ? HistoryKind::Replace : HistoryKind::Find;
}

void FindReplaceWindow::fillList(bool replaceList)
{
    QListWidget *list = replaceList ? ListR : ListF;
    list->clear();
    list->addItems(replaceList ? replaceHistory : findHistory);
}

// Replaces both in-memory histories with the current mode's files and refills both list widgets to
// match.
void FindReplaceWindow::LoadFindHistories()
{
    findHistory = ReadHistoryFile(book.historyFiles[size_t(kind(false))]);
    replaceHistory = ReadHistoryFile(book.historyFiles[size_t(kind(true))]);
    fillList(false);
    fillList(true);
}

// Writes under the current mode, so callers must set RegExpB to the mode whose lists are in
// memory.
void FindReplaceWindow::SaveFindHistories()
{
    // A history that cannot be written keeps its old file; nothing is lost from the open lists.
    (void)WriteHistoryFile(findHistory, book.historyFiles[size_t(kind(false))]);
    (void)WriteHistoryFile(replaceHistory, book.historyFiles[size_t(kind(true))]);
}

// The clicked signal arrives after the box has already toggled. Setting the old state briefly lets
// SaveFindHistories write the lists under the mode being left, and setChecked emits no clicked
// signal, so this does not call itself again. Whole word and up are then disabled in RegExp mode,
// and down is forced.
void FindReplaceWindow::RegExpB_Click()
{
    engine_.ResetRegExpState();
    const bool on = RegExpB->isChecked();
    RegExpB->setChecked(!on); // save under the mode being left
    SaveFindHistories();
    RegExpB->setChecked(on);
    LoadFindHistories();
    FPasteHex->setEnabled(on);
    WholeWordB->setEnabled(!on);
    UpB->setEnabled(!on);
    if (on)
        DownB->setChecked(true);
}

// An empty list is not written; the user gets a message instead.
void FindReplaceWindow::SaveHistoryToFile(bool replaceList)
{
    const QStringList &entries = replaceList ? replaceHistory : findHistory;
    HideHistoryDropLists();
    if (entries.isEmpty()) {
        ShowSystemMessage(QStringLiteral("list is empty, no sence to save"), ProgramTitle());
        return;
    }
    const HistoryKind k = kind(replaceList);
    const QString ext = HistoryExtension(k);
    static const char *labels[] = {"find history ", "replace history ", "find history (RegExp) ",
                                   "replace history (RegExp) "};
    // The folder is created first, so the dialog can open in it.
    QDir().mkpath(book.historyFolder);
    QFileDialog dialog(this, QStringLiteral("Save history to file"), book.historyFolder,
                       QString::fromLatin1(labels[size_t(k)]) + QStringLiteral("(*.%1)").arg(ext));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog does not confirm overwriting, because the final path only exists after
    // HistorySaveAsPath adjusts the chosen name; MayReplaceFile then asks about that path.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (ShowModal(&dialog, this) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = HistorySaveAsPath(dialog.selectedFiles().first(), k);
    if (!MayReplaceFile(path, this, ProgramTitle()))
        return;
    if (!WriteHistoryFile(entries, path))
        ShowSystemMessage(QStringLiteral("cannot write file:\n") + path, ProgramTitle());
}

// The file's entries replace the current mode's list completely; they are not merged into it.
void FindReplaceWindow::LoadHistoryFromFile(bool replaceList)
{
    HideHistoryDropLists();
    const HistoryKind k = kind(replaceList);
    const QString ext = HistoryExtension(k);
    QDir().mkpath(book.historyFolder);
    QFileDialog dialog(this, QStringLiteral("Load history from file"), book.historyFolder,
                       QStringLiteral("(*.%1)").arg(ext));
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (ShowModal(&dialog, this) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    (replaceList ? replaceHistory : findHistory) = ReadHistoryFile(dialog.selectedFiles().first());
    fillList(replaceList);
}

// At most one list is open at a time: the other one is always hidden, and a second click on the
// same drop button closes its list.
void FindReplaceWindow::ToggleHistoryDropList(bool replaceList)
{
    QListWidget *list = replaceList ? ListR : ListF;
    QListWidget *other = replaceList ? ListF : ListR;
    other->hide();
    if (list->isVisible()) {
        list->hide();
        return;
    }
    const FindField *field = replaceList ? ReplaceCB : FindCB;
    const QToolButton *drop = replaceList ? DropR : DropF;
    // Cleared so that leaving the new list only closes it once the pointer has been inside it.
    enteredList_ = nullptr;
    // The list spans from the field's left edge to its drop button's right edge, and from just
    // below the field down to ReportL's bottom. For example, with the field at x 40 with bottom
    // 25, the drop button's right edge at 300 and ReportL's bottom at 150, the list is 261 wide,
    // starts at y 26 and is 124 high.
    const int top = field->geometry().bottom() + 1;
    list->setGeometry(field->x(), top, drop->geometry().right() - field->x() + 1,
                      ReportL->geometry().bottom() - top);
    list->show();
    list->raise();
}

void FindReplaceWindow::HideHistoryDropLists()
{
    ListF->hide();
    ListR->hide();
}

// Takes the book's selection. With no document the range is null, and the text becomes empty.
void FindReplaceWindow::PasteSelectionToField(FindField *field)
{
    HtmlDocument *doc = document();
    const TextRange selection = doc ? selectionOf(*doc).createRange() : TextRange();
    const QString text = selection.isNull() ? QString() : selection.text();
    if (text.trimmed().isEmpty()) {
        ShowSystemMessage(QStringLiteral("no text selected in the main window"), ProgramTitle());
        return;
    }
    // Only selections of up to 50 characters go in; 51 or more are refused with a message.
    if (text.size() >= 51) {
        ShowSystemMessage(QStringLiteral("too long text selected in the main window"), ProgramTitle());
        return;
    }
    field->insert(text);
}

// A delay of 0 focuses the field at once; otherwise the single-shot timer does it, and a new start
// replaces any focus still pending.
void FindReplaceWindow::SetFocusToFindWin(int delayMs)
{
    if (delayMs == 0) {
        FindCB->setFocus();
        return;
    }
    TimerFindFocus->start(delayMs);
}

void FindReplaceWindow::closeEvent(QCloseEvent *event)
{
    // The RegExp state is reset before the histories are saved under the current mode; any help
    // window opened through book is then closed.
    engine_.ResetRegExpState();
    SaveFindHistories();
    if (book.closeHelp)
        book.closeHelp();
    QWidget::closeEvent(event);
    // The next opening makes a fresh window, also before this one is deleted.
    FindWindowInstance.forget(this);
}

// The lists were placed from the fields' geometry when they opened, so any resize closes them.
void FindReplaceWindow::resizeEvent(QResizeEvent *event)
{
    HideHistoryDropLists();
    QWidget::resizeEvent(event);
}

// Every child widget passes through here, including the lists' viewports, which is where mouse
// releases on the lists arrive. A handled F3 or F4 press returns true, so the focused control
// never sees the key.
bool FindReplaceWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        // A click beside the entries picks nothing, yet closes the list as a pick does.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        for (QListWidget *list : {ListF, ListR}) {
            if (watched == list->viewport() && mouse->button() == Qt::LeftButton
                && !list->itemAt(mouse->position().toPoint()))
                HideHistoryDropLists();
        }
    }
    // Enter and Leave of any child drive the closing of an open list on its field side.
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave)
        closeListLeftTowardsItsField(watched, event->type() == QEvent::Enter);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_F3 || key == Qt::Key_F4) {
            // From the window's own controls F3 and F4 act whatever modifiers are held.
            engine_.HandleFindKeys(key == Qt::Key_F3 ? KeyF3 : KeyF4, true, false, false, false);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// For example, a pointer at (-3, 40) in the list's coordinates has x below 1 and closes the list,
// while one at (300, 200), beyond the right or bottom edge, leaves it open.
void FindReplaceWindow::closeListLeftTowardsItsField(QObject *watched, bool entered)
{
    // Once the pointer has been in an open list, leaving it over its top or left
    // edge (towards its field) closes it; over the other edges it stays open.
    if (enteredList_ && enteredList_->isVisible()) {
        const QPoint at = enteredList_->mapFromGlobal(QCursor::pos());
        if (!enteredList_->rect().contains(at) && (at.x() < 1 || at.y() < 1)) {
            enteredList_->hide();
            enteredList_ = nullptr;
        }
    }
    for (QListWidget *list : {ListF, ListR}) {
        if (entered && list->isVisible() && (watched == list || watched == list->viewport()))
            enteredList_ = list;
    }
}

// Null when the book gives no view getter or no view exists at the moment.
HtmlDocument *FindReplaceWindow::document()
{
    HtmlView *view = book.view ? book.view() : nullptr;
    return view ? &view->document() : nullptr;
}

FindOptions FindReplaceWindow::options() const
{
    FindOptions o;
    // Whole word only counts while its box is enabled, so it is always off in RegExp mode, even if
    // it is still ticked.
    o.wholeWord = WholeWordB->isChecked() && WholeWordB->isEnabled();
    o.matchCase = MatchCaseB->isChecked();
    o.regExp = RegExpB->isChecked();
    o.up = UpB->isChecked();
    o.selection = SelectionB->isChecked();
    o.autoFindNext = AutoFindNextB->isChecked();
    o.markReplaced = MarkReplacedB->isChecked();
    return o;
}

// setChecked emits no clicked signal, so ticking the box for the engine does not run the
// InitFindRange connected to SelectionB.
void FindReplaceWindow::setSelectionOption()
{
    SelectionB->setChecked(true);
}

QString FindReplaceWindow::findText() const
{
    return FindCB->text();
}

QString FindReplaceWindow::replaceText() const
{
    return ReplaceCB->text();
}

// Entries go through AddToFindHistory, and the list widget is refilled so it shows the result.
void FindReplaceWindow::addToHistory(bool replaceList, const QString &text)
{
    AddToFindHistory(replaceList ? replaceHistory : findHistory, text);
    fillList(replaceList);
}

// repaint paints the label at once, for reports sent while a run keeps the event loop busy.
void FindReplaceWindow::showReport(const QString &text, bool repaint)
{
    ReportL->setText(text);
    if (repaint)
        ReportL->repaint();
}

bool FindReplaceWindow::replaceEnabled() const
{
    return ReplaceB->isEnabled();
}

void FindReplaceWindow::setReplaceEnabled(bool enabled)
{
    ReplaceB->setEnabled(enabled);
}

// Replace is disabled both when a run starts and when it ends; the engine turns it on again
// through setReplaceEnabled. runInput exists only while a run is on and is built around
// ReplaceAllB, which then reads "stop".
void FindReplaceWindow::setButtonsIdle(bool idle)
{
    FindB->setEnabled(idle);
    ReplaceB->setEnabled(false);
    ReplaceAllB->setText(idle ? QStringLiteral("replace all") : QStringLiteral("stop"));
    UpdateB->setEnabled(idle);
    if (idle)
        runInput.reset();
    else if (!runInput)
        runInput = std::make_unique<StopOnlyInput>(ReplaceAllB);
    // The book is not laid out and painted again for every step of a run.
    if (HtmlView *view = book.view ? book.view() : nullptr)
        view->setUpdatesEnabled(idle);
}

// busy keeps the override cursor's pushes and pops paired: Qt stacks override cursors, so two
// pushes and one pop would leave the wait cursor showing.
void FindReplaceWindow::setBusyPointer(bool on)
{
    if (on == busy)
        return;
    busy = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void FindReplaceWindow::beep()
{
    Beep();
}

// Called by the engine during long runs, so pending input such as a click on the stop button is
// handled before the run ends.
void FindReplaceWindow::processEvents()
{
    QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
}

// Selects the range, centres it when asked and when the book can, then moves this window off it.
void FindReplaceWindow::showRange(TextRange &range, bool centre)
{
    range.select();
    if (centre && book.centreRange)
        book.centreRange(range);
    moveClearOf(range);
}

// Only the window's top changes. WindowTopClearOfRange gets the range in global coordinates and
// the limits of the main window. For example, with the main window's bottom at 799, a status bar
// of 20 pixels and one bar at the bottom, bottomLimit is 780.
void FindReplaceWindow::moveClearOf(const TextRange &range)
{
    HtmlView *view = book.view ? book.view() : nullptr;
    QWidget *owner = parentWidget();
    if (!view || !owner || !isVisible())
        return;
    const QRect inView = range.getBoundingClientRect();
    ClearOfRangeRequest request;
    request.window = frameGeometry();
    request.range = QRect(view->viewport()->mapToGlobal(inView.topLeft()), inView.size());
    const QRect main = owner->frameGeometry();
    const int status = book.statusBarHeight ? book.statusBarHeight() : 0;
    request.bottomLimit = main.bottom() + 1 - book.statusBarsAtBottom * status;
    request.rightLimit = main.right() + 1;
    request.screenHeight = screen() ? screen()->geometry().height() : 0;
    // The frame height minus the client height, i.e. the window's title bar and frame.
    request.titleHeight = frameGeometry().height() - height();
    const int top = WindowTopClearOfRange(request);
    if (top != request.window.top())
        move(x(), top);
}

// Forwards the engine's undo count to the program; without a callback the change is not reported.
void FindReplaceWindow::documentChanged(int undoUnits)
{
    if (book.documentChanged)
        book.documentChanged(undoUnits);
}

void FindReplaceWindow::focusFindField()
{
    FindCB->setFocus();
}

// Placement happens inside the factory, so only a newly made window is placed beside the owner.
// Its vertical offset is the status bar height converted to twips and made negative.
FindReplaceWindow *FindReplaceWbF(const FindWindowBook &book, QWidget *owner)
{
    return FindWindowInstance.instance([&] {
        auto *window = new FindReplaceWindow(book, owner);
        if (owner) {
            const int status = book.statusBarHeight ? book.statusBarHeight() : 0;
            PlaceFormRelativeTo(owner, window, 16, 0, float(-status * ScreenTwipsPerPixelY()));
        }
        return window;
    });
}

FindReplaceWindow *OpenFindReplaceWbF()
{
    return FindWindowInstance.existing();
}

// Returns false when no window is open; otherwise the engine decides whether the key was handled.
bool HandleFindKeys(int keyCode, bool shift, bool ctrl, bool alt)
{
    FindReplaceWindow *window = FindWindowInstance.existing();
    return window && window->engine().HandleFindKeys(keyCode, true, shift, ctrl, alt);
}

// Does nothing while no window is open.
void EnableFindButtonAfterSelection()
{
    if (FindReplaceWindow *window = FindWindowInstance.existing()) {
        window->FindB->setEnabled(true);
        window->engine().EnableFindButtonAfterSelection(true);
    }
}
