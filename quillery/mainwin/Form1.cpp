#include "quillery/mainwin/Form1.h"

#include "quillery/mainwin/BookOpeningState.h"
#include "quillery/text/CharsetLanguageFunctions.h"
#include "quillery/mainwin/HiddenBrowsers.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/core/RecentBooks.h"
#include "quillery/mainwin/ToolFloatWindow.h"
#include "platform/forms/FormGeometry.h"

#include "platform/web/HtmlDocument.h"
#include "platform/web/view/HtmlView.h"
#include "quillery/windows/DialogOwner.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QHBoxLayout>

namespace {

QPointer<Form1Window> g_form1;

constexpr int PageNumBWidthPx = 60;

// The status bar's panels, in order.
const char *const StatusPanelKeys[] = {"TotPg", "msg", "SymNum", "Time"};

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
    // The page scroll bar stands right of the book, never over it.
    VScroll = new QScrollBar(Qt::Vertical, central);
    VScroll->setObjectName(QStringLiteral("VScroll"));
    layout->addWidget(VScroll);
    VScroll->hide();
    setCentralWidget(central);

    connect(HTMLread, &HtmlView::BeforeNavigate2, this,
            [this](const QString &url, bool *cancel) { HTMLread_BeforeNavigate2(url, *cancel); });
    connect(HTMLread, &HtmlView::DocumentComplete, this,
            [this](const QString &url) { HTMLread_DocumentComplete(url); });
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
    // The window's Initialize event.
    SetMenuCaptions();
    InstallStatusServices(this);
    InstallShownDocument(this);
    InstallRecentBooksMenu(this);
    InstallDialogOwner(this);
}

Form1Window::~Form1Window()
{
    if (InstalledStatusServices() == this)
        InstallStatusServices(nullptr);
    if (InstalledShownDocument() == this)
        InstallShownDocument(nullptr);
    if (InstalledRecentBooksMenu() == this)
        InstallRecentBooksMenu(nullptr);
    if (DialogOwner() == this)
        InstallDialogOwner(nullptr);
    if (WBzoom == WBzoomBrowser)
        WBzoom = nullptr;
    delete WBzoomBrowser;
    UnhookWindow(this);
}

void Form1Window::BuildMenus()
{
    QMenuBar *bar = menuBar();
    MnFile = bar->addMenu(QString());
    MnEdit = bar->addMenu(QString());
    MnFormat = bar->addMenu(QString());
    MnInsert = bar->addMenu(QString());
    MnView = bar->addMenu(QString());
    MnGo = bar->addMenu(QString());
    MnTools = bar->addMenu(QString());
    MnConfiguration = bar->addMenu(QString());
    MnHelp = bar->addMenu(QString());

    MnuRecentBooks = MnFile->addMenu(QStringLiteral("recent books"));
    MnuRecentBooks->setObjectName(QStringLiteral("MnuRecentBooks"));
    QAction *first = MnuRecentBooks->addAction(QStringLiteral("Empty"));
    first->setCheckable(true);
    mnuRecDocs.append(first);
}

void Form1Window::SetMenuCaptions()
{
    // A non-breaking space in front of each word, as the menu bar has always shown them.
    const QString nbsp(QChar(0xA0));
    const std::pair<QMenu *, const char *> captions[] = {
        {MnFile, "File"}, {MnEdit, "Edit"}, {MnFormat, "Format"}, {MnInsert, "Insert"},
        {MnView, "View"}, {MnGo, "Go"},     {MnTools, "Tools"},   {MnConfiguration, "Configuration"},
        {MnHelp, "Help"},
    };
    for (const auto &[menu, word] : captions)
        menu->setTitle(nbsp + QLatin1String(word));
}

void Form1Window::BuildStatusBar()
{
    Status = new QStatusBar(this);
    for (const char *key : StatusPanelKeys) {
        auto *panel = new QLabel(Status);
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
    if (index != mnuRecDocs.size())
        return nullptr;
    QAction *item = MnuRecentBooks->addAction(QString());
    item->setCheckable(true);
    mnuRecDocs.append(item);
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
    if (QLabel *panel = StatusPanel(key))
        panel->setText(text);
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
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void Form1Window::EndWaitPointer()
{
    QGuiApplication::restoreOverrideCursor();
}

void Form1Window::SetPageScrollBarShown(bool shown)
{
    VScroll->setVisible(shown);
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
    Show_book(path);
}

void Form1Window::BuildTimers()
{
    TimerEndAll = OneShot(this, 50);
    connect(TimerEndAll, &QTimer::timeout, this, [this] { close(); });

    TimerWBDrop = OneShot(this, 200);
    connect(TimerWBDrop, &QTimer::timeout, this, [this] {
        StoreShownBookPosition();
        VScrollValueSaved = 0;
        NewBookOpening = true;
        ScrollChangeToggle = 1;
        QString path = DroppedFilePath;
        Show_book(path);
    });

    TimerHtwFocus = OneShot(this, 50);
    connect(TimerHtwFocus, &QTimer::timeout, this, [this] {
        if (HTMLread)
            HTMLread->setFocus();
    });

    TimerRefreshBookMakers = OneShot(this, 200);
    connect(TimerRefreshBookMakers, &QTimer::timeout, this, [] { SetTextEncodingFromView(); });

    TimerReadyState = OneShot(this, 10);
    connect(TimerReadyState, &QTimer::timeout, this, [this] {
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
    if (ToolFloatInsideScreen && left + width > ScreenWidthPx)
        left = static_cast<int>(ScreenWidthPx) - width;
    tool->move(left, main.y());
}

void Form1Window::ShowFloatingToolWindow(const QString &action, bool force)
{
    if (!ShowToolFloat)
        return;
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
}

void Form1Window::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    OnMainWindowResize();
}

void Form1Window::OnMainWindowResize()
{
    if (!resizeSeen_) {
        resizeSeen_ = true;
        return;
    }
    if (isMinimized()) {
        wasMinimised_ = true;
        ShowFloatingToolWindow(QStringLiteral("unload"), false);
        return;
    }
    if (wasMinimised_) {
        wasMinimised_ = false;
        ShowFloatingToolWindow(QStringLiteral("load"), false);
    }
}

Form1Window *Form1()
{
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
