/*
 * Builds the main window and wires it to the rest of the program: the constructor lays out the
 * book view, page boxes, scroll bar and page covers, routes the view's navigation events to the
 * window's handlers, creates the one-shot timers and installs the window behind the core's service
 * interfaces. The destructor undoes those installations, clearing shared services only where this
 * window is still the installed one. Moves and resizes keep the floating tool window docked at the
 * right edge, and minimising hides it until the window is restored. One instance lives behind
 * Form1(), created on first call.
 */
#include "quillery/mainwin/Form1.h"

#include "platform/forms/FormGeometry.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/RecentBooks.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/mainwin/BookEditorHost.h"
#include "quillery/mainwin/BookOpeningState.h"
#include "quillery/mainwin/HiddenBrowsers.h"
#include "quillery/mainwin/MainMenuTree.h"
#include "quillery/mainwin/SubsystemEntries.h"
#include "quillery/mainwin/ToolFloatWindow.h"
#include "quillery/text/CharsetLanguageFunctions.h"
#include "quillery/toolbar/ClTB.h"

#include "platform/web/HtmlDocument.h"
#include "platform/webview/HtmlView.h"
#include "quillery/windows/DialogOwner.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>
#include <QStatusBar>
#include <QString>
#include <QTimer>
#include <QToolBar>

namespace {

// Guarded pointer: it turns null when the window is deleted, so Form1() then builds a fresh one
// and Form1Loaded() reports false.
QPointer<Form1Window> g_form1;

constexpr int PageNumBWidthPx = 60;

// The status bar's panels, in order.
const char *const StatusPanelKeys[] = {"TotPg", "msg", "SymNum", "Time"};

// Makes a single-shot timer owned by `parent`, so it dies with the window; nothing starts it here.
QTimer *OneShot(QObject *parent, int intervalMs)
{
    auto *timer = new QTimer(parent);
    timer->setSingleShot(true);
    timer->setInterval(intervalMs);
    return timer;
}

} // namespace

Form1Window::Form1Window()
{
    setWindowTitle(QStringLiteral(" Quillery"));
    BuildMenus();
    BuildStatusBar();

    auto *central = new QWidget(this);
    // Zero margins and spacing leave no gap between the book view and the page scroll bar.
    auto *layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    HTMLread = new HtmlView(central);
    HTMLread->setObjectName(QStringLiteral("HTMLread"));
    layout->addWidget(HTMLread);
    // The page-number box sits in the status bar, out of the book's way.
    PageNumB = new QLineEdit(Status);
    PageNumB->setObjectName(QStringLiteral("PageNumB"));
    PageNumB->setMaximumWidth(PageNumBWidthPx);
    Status->addPermanentWidget(PageNumB);
    PageNumB->hide();
    ArPgNumB = new QLineEdit(Status);
    ArPgNumB->setObjectName(QStringLiteral("ArPgNumB"));
    ArPgNumB->setMaximumWidth(PageNumBWidthPx);
    ArPgNumB->hide();
    // The page scroll bar stands right of the book, never over it.
    VScroll = new QScrollBar(Qt::Vertical, central);
    VScroll->setObjectName(QStringLiteral("VScroll"));
    layout->addWidget(VScroll);
    VScroll->hide();
    setCentralWidget(central);
    // The page covers are children of the central widget but are not added to its layout, so the
    // layout never places them over or beside the view.
    TopScreen = new QLabel(central);
    TopScreen->setObjectName(QStringLiteral("TopScreen"));
    TopScreen->hide();
    BottomScreen = new QLabel(central);
    BottomScreen->setObjectName(QStringLiteral("BottomScreen"));
    BottomScreen->hide();
    CurDragP = new QWidget(this);
    CurDragP->setObjectName(QStringLiteral("CurDragP"));
    CurDragP->hide();
    MakeToolbar1();
    setAcceptDrops(true);
    // Drops on the status bar, toolbar and page covers are accepted too, and their events pass
    // through this window's eventFilter.
    for (QWidget *target : {static_cast<QWidget *>(Status), static_cast<QWidget *>(Toolbar1),
                            static_cast<QWidget *>(TopScreen), static_cast<QWidget *>(BottomScreen)}) {
        target->setAcceptDrops(true);
        target->installEventFilter(this);
    }
    // The page boxes and every status panel also report to eventFilter, so their keys and clicks
    // reach this window.
    PageNumB->installEventFilter(this);
    ArPgNumB->installEventFilter(this);
    for (QLabel *panel : Status->findChildren<QLabel *>())
        panel->installEventFilter(this);

    connect(HTMLread, &HtmlView::BeforeNavigate2, this,
            [this](const QString &url, bool *cancel) { HTMLread_BeforeNavigate2(url, *cancel); });
    connect(HTMLread, &HtmlView::DocumentComplete, this,
            [this](const QString &url) { HTMLread_DocumentComplete(url); });
    // Reads the body's scrollTop and also stores its scrollHeight in DocScrollHeight; with no
    // document it leaves both untouched and answers false.
    BookViewScrollTop = [this](double &scrollTop) {
        if (!FileDoc)
            return false;
        scrollTop = FileDoc->body().scrollTop();
        DocScrollHeight = FileDoc->body().scrollHeight();
        return true;
    };

    WBzoomBrowser = new ZoomTestView(central);
    DhPaste = new HtmlView(central);
    DhPaste->setObjectName(QStringLiteral("DhPaste"));
    DhPaste->hide();

    BuildTimers();
    BuildScrolling();
    BuildReaderControls();
    // When the book view loses the focus, the window's focus-out handling runs first and then the
    // current range is selected again through its entry.
    connect(HTMLread, &HtmlView::focusLost, this, [this] {
        FileDoc_onfocusout();
        CallEntry(Entries::ReselectCurrentRange);
    });
    // The window's Initialize event.
    SetMenuCaptions();
    // Each of these installations has a matching removal in the destructor.
    InstallStatusServices(this);
    InstallShownDocument(this);
    InstallRecentBooksMenu(this);
    InstallDialogOwner(this);
    InstallBookEditorHost(this);
    InstallBuiltEntryOwners();
}

Form1Window::~Form1Window()
{
    // The child windows die later, in the base destructor, and still signal on the way (the book view
    // loses the focus as the window closes): nothing of theirs may reach this window once it is gone.
    for (QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
    // The status, document, recent-menu and dialog services are cleared only while they still
    // point at this window, so a newer window's installations stay in place.
    RemoveBuiltEntryOwners();
    RemoveBookEditorHost(this);
    if (InstalledStatusServices() == this)
        InstallStatusServices(nullptr);
    if (InstalledShownDocument() == this) {
        InstallShownDocument(nullptr);
        ShownDocumentCharset = nullptr;
        ShownDocumentText = nullptr;
    }
    if (InstalledRecentBooksMenu() == this)
        InstallRecentBooksMenu(nullptr);
    if (DialogOwner() == this)
        InstallDialogOwner(nullptr);
    // The global WBzoom is cleared before the zoom browser is deleted, so no one reaches the
    // deleted view through it.
    if (WBzoom == WBzoomBrowser)
        WBzoom = nullptr;
    delete WBzoomBrowser;
    UnhookWindow(this);
}

void Form1Window::SetMenuCaptions()
{
    // A non-breaking space in front of each word, as the menu bar has always shown them.
    const QString nbsp(QChar(0xA0));
    for (const auto &[name, word] : TopMenus()) {
        if (QMenu *menu = menuBar()->findChild<QMenu *>(name))
            menu->setTitle(nbsp + word);
    }
}

void Form1Window::BuildStatusBar()
{
    Status = new QStatusBar(this);
    // Panels are added in StatusPanelKeys order; only "msg" gets stretch 1, so it takes the spare
    // width and the others keep their natural size.
    for (const char *key : StatusPanelKeys) {
        auto *panel = new QLabel(Status);
        panel->setTextFormat(Qt::PlainText); // messages quote tags and file names
        panel->setObjectName(QLatin1String(key));
        Status->addWidget(panel, QLatin1String(key) == QLatin1String("msg") ? 1 : 0);
    }
    setStatusBar(Status);
}

QLabel *Form1Window::StatusPanel(const QString &key) const
{
    return Status ? Status->findChild<QLabel *>(key) : nullptr;
}

QAction *Form1Window::LoadMnuRecDocs(int index)
{
    // Items can only be appended: with three items, index 3 creates the fourth, while index 5
    // creates nothing and returns null.
    if (index != mnuRecDocs.size())
        return nullptr;
    QAction *item = MnuRecentBooks->addAction(QString());
    item->setCheckable(true);
    mnuRecDocs.append(item);
    // The index is looked up when the item is clicked rather than captured, so it stays right
    // after lower items are unloaded.
    connect(item, &QAction::triggered, this, [this, item] { mnuRecDocs_Click(static_cast<int>(mnuRecDocs.indexOf(item))); });
    return item;
}

void Form1Window::UnloadMnuRecDocs(int index)
{
    // Item 0 belongs to the design and stays.
    if (index < 1 || index >= mnuRecDocs.size())
        return;
    QAction *item = mnuRecDocs.takeAt(index);
    MnuRecentBooks->removeAction(item);
    delete item;
}

void Form1Window::SetStatusPanelText(const QString &key, const QString &text)
{
    // Painted at once: the texts of long operations are shown while the
    // operation holds the window thread (a word processor starting, say).
    QLabel *panel = StatusPanel(key);
    // An unchanged text skips the forced repaint, which would otherwise run on every call.
    if (!panel || panel->text() == text)
        return;
    panel->setText(text);
    panel->repaint();
}

void Form1Window::SetPageBoxShown(bool shown)
{
    PageNumB->setVisible(shown);
    PageNumB->repaint();
}

void Form1Window::SetMousePointer(int pointer)
{
    SetScreenMousePointer(pointer);
}

void Form1Window::BeginWaitPointer()
{
    // Override cursors stack, so each BeginWaitPointer needs its own EndWaitPointer before the
    // normal pointer comes back.
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void Form1Window::EndWaitPointer()
{
    QGuiApplication::restoreOverrideCursor();
}

int Form1Window::ItemCount() const
{
    return static_cast<int>(mnuRecDocs.size());
}

bool Form1Window::AddItem(int index)
{
    return LoadMnuRecDocs(index) != nullptr;
}

void Form1Window::RemoveItem(int index)
{
    UnloadMnuRecDocs(index);
}

void Form1Window::SetItemText(int index, const QString &text)
{
    // QList::value gives null for an index out of range, so a missing item is passed over.
    if (QAction *item = mnuRecDocs.value(index))
        item->setText(text);
}

void Form1Window::SetItemChecked(int index, bool checked)
{
    if (QAction *item = mnuRecDocs.value(index))
        item->setChecked(checked);
}

void Form1Window::SetItemEnabled(int index, bool enabled)
{
    if (QAction *item = mnuRecDocs.value(index))
        item->setEnabled(enabled);
}

bool Form1Window::ReadBookViewScrollTop(double &scrollTop)
{
    return BookViewScrollTop && BookViewScrollTop(scrollTop);
}

void Form1Window::ShowBook(QString &path)
{
    // The tutorial books of the help menu and the input settings' reload replace the book on view.
    if (ReadyToReplaceBook())
        Show_book(path);
}

void Form1Window::BuildTimers()
{
    TimerEndAll = OneShot(this, 50);
    connect(TimerEndAll, &QTimer::timeout, this, [this] { close(); });

    TimerWBDrop = OneShot(this, 200);
    // A dropped file opens 200 ms after the timer starts, and only if the book on view may be
    // replaced; DroppedFilePath is read when the timer fires, so it must be set before the start.
    connect(TimerWBDrop, &QTimer::timeout, this, [this] {
        if (ReadyToReplaceBook())
            OpenNewBook(OpenRequest {DroppedFilePath, OpeningMode::NewBook});
    });

    TimerHtwFocus = OneShot(this, 50);
    connect(TimerHtwFocus, &QTimer::timeout, this, [this] {
        if (HTMLread)
            HTMLread->setFocus();
    });

    TimerRefreshBookMakers = OneShot(this, 200);
    connect(TimerRefreshBookMakers, &QTimer::timeout, this, [this] {
        SetTextEncodingFromView();
        RefreshBookMakers(false);
    });

    TimerScroll = new QTimer(this); // repeats while the left button is held
    TimerScroll->setInterval(10);
    TimerChangeScrollHeight = OneShot(this, 200);
    TimerTripleClick = OneShot(this, 500);
    connect(TimerTripleClick, &QTimer::timeout, this, [this] { TimerTripleClick_Timer(); });
    TimerSel = OneShot(this, 100);
    connect(TimerSel, &QTimer::timeout, this, [this] { TimerSel_Timer(); });
    TimerBlank = OneShot(this, 200);
    connect(TimerBlank, &QTimer::timeout, this, [this] { TimerBlank_Timer(); });

    // Once a ready-state change has settled, the focus goes back to the book view after 50 ms
    // unless the help window is open, and the export windows refresh 200 ms later unless start-up
    // is still running.
    TimerReadyState = OneShot(this, 10);
    connect(TimerReadyState, &QTimer::timeout, this, [this] {
        if (!HelpWindowOpen)
            TimerHtwFocus->start();
        if (!StartupInProgress)
            TimerRefreshBookMakers->start();
    });
}

bool Form1Window::WindowProc(QWidget *window, QEvent *event)
{
    if (window == this && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        DockToolWindow();
    return false;
}

void Form1Window::DockToolWindow()
{
    if (!ShowToolFloat || !ToolFloatMoveWithMain || !ToolFloatFLoaded())
        return;
    QWidget *tool = ToolFloatF();
    // The tool window keeps its size; its left edge goes to this window's right edge, tops aligned.
    const QRect main = frameGeometry();
    const int width = tool->frameGeometry().width();
    int left = main.x() + main.width();
    // With the inside-screen setting, a tool window that would pass the right edge is pulled back:
    // on a 1920-pixel screen, with the main frame ending at 1700 and a 300-pixel tool window, 2000
    // exceeds 1920, so left becomes 1620.
    if (ToolFloatInsideScreen && left + width > ScreenWidthPx)
        left = static_cast<int>(ScreenWidthPx) - width;
    tool->move(left, main.y());
}

void Form1Window::ShowFloatingToolWindow(const QString &action, bool force)
{
    if (!ShowToolFloat)
        return;
    // `force` shows and docks the window even while ToolFloatOwned is set, and skips the loaded
    // check.
    if (force) {
        ToolFloatF()->show();
        DockToolWindow();
        return;
    }
    if (ToolFloatOwned)
        return;
    if (action == QLatin1String("unload")) {
        if (ToolFloatFLoaded())
            ToolFloatF()->hide();
    } else {
        ToolFloatF()->show();
        DockToolWindow();
    }
}

void Form1Window::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        OnMainWindowResize();
    // Gaining activation refreshes the scroll bar and records that the main window has been
    // active; losing it runs Form_Deactivate.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        CallEntry(Entries::RefreshScrollBarOnResize);
        MainWindowActivated = true;
    } else if (event->type() == QEvent::ActivationChange) {
        Form_Deactivate();
    }
}

void Form1Window::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    OnMainWindowResize();
}

void Form1Window::OnMainWindowResize()
{
    // The first resize or state change seen is ignored; each later one is handled.
    if (!resizeSeen_) {
        resizeSeen_ = true;
        return;
    }
    // Minimising hides the tool window and remembers that it did, so the first resize after the
    // restore shows it again before the reader screen is laid out.
    if (isMinimized()) {
        wasMinimised_ = true;
        ShowFloatingToolWindow(QStringLiteral("unload"), false);
        return;
    }
    if (wasMinimised_) {
        wasMinimised_ = false;
        ShowFloatingToolWindow(QStringLiteral("load"), false);
    }
    // The progress bars and the view's page margins follow the window's size.
    CallEntry(Entries::LayoutReaderScreen);
}

Form1Window *Form1()
{
    // Creates the window on the first call, and again after an earlier one has been deleted;
    // Form_Load is not called here.
    if (!g_form1)
        g_form1 = new Form1Window;
    return g_form1;
}

bool Form1Loaded()
{
    return !g_form1.isNull();
}

void UnloadForm1()
{
    delete g_form1.data();
}
