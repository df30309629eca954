#include "Form1.h"

#include "MainDefinition.h"

#include <QAction>
#include <QCloseEvent>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>

namespace {

QPointer<Form1Window> g_form1;

constexpr int EndAllDelayMs = 50;

// Window states as the settings keep them.
constexpr int NormalState = 0;
constexpr int MinimizedState = 1;
constexpr int MaximizedState = 2;

} // namespace

Form1Window::Form1Window()
{
    setWindowTitle(QStringLiteral(" Quillery"));

    Status = new QStatusBar(this);
    auto *msg = new QLabel(Status);
    msg->setObjectName(QStringLiteral("msg"));
    Status->addWidget(msg, 1);
    setStatusBar(Status);

    auto *central = new QWidget(this);
    PageNumB = new QLineEdit(central);
    PageNumB->setObjectName(QStringLiteral("PageNumB"));
    PageNumB->hide();
    VScroll = new QScrollBar(Qt::Vertical, central);
    VScroll->setObjectName(QStringLiteral("VScroll"));
    setCentralWidget(central);

    MnuRecentBooks = menuBar()->addMenu(QStringLiteral("Recent books"));
    MnuRecentBooks->setObjectName(QStringLiteral("MnuRecentBooks"));
    QAction *first = MnuRecentBooks->addAction(QStringLiteral("Empty"));
    first->setCheckable(true);
    mnuRecDocs.append(first);

    TimerEndAll = new QTimer(this);
    TimerEndAll->setSingleShot(true);
    connect(TimerEndAll, &QTimer::timeout, this, [this] {
        TimerEndAll->stop();
        close();
    });
}

Form1Window::~Form1Window()
{
    UnhookWindow(this);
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

void Form1Window::Form_Load()
{
    if (SubclassMainWindow && !Hooked) {
        HookWindow(this, *this);
        Hooked = true;
    }
}

bool Form1Window::WindowProc(QWidget *window, QEvent *event)
{
    if (window == this && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        FollowWithToolWindow();
    return false;
}

void Form1Window::FollowWithToolWindow()
{
    if (!ShowToolFloat || !ToolFloatMoveWithMain || !FloatingToolWindow || !FloatingToolWindow->isVisible())
        return;
    // The tool window keeps its size; its left edge goes to this window's right edge, tops aligned.
    const QRect main = frameGeometry();
    const QRect tool = FloatingToolWindow->frameGeometry();
    int left = main.x() + main.width();
    if (ToolFloatInsideScreen && left + tool.width() > ScreenWidthPx)
        left = static_cast<int>(ScreenWidthPx) - tool.width();
    FloatingToolWindow->move(left, main.y());
}

void Form1Window::closeEvent(QCloseEvent *event)
{
    // The window is never destroyed while hooked: the first request only removes
    // the hook, and the timer asks again a moment later.
    if (Hooked) {
        event->ignore();
        Hooked = false;
        UnhookWindow(this);
        TimerEndAll->start(EndAllDelayMs);
        return;
    }
    MainWindowState = isMaximized() ? MaximizedState : isMinimized() ? MinimizedState : NormalState;
    event->accept();
}

void Form1Window::Show_book(QString &path)
{
    // The book pipeline joins the main window later; until then the request is only reported.
    qWarning() << "Show_book: opening books is not available yet:" << path;
    emit BookRequested(path);
}

Form1Window *Form1()
{
    if (!g_form1) {
        g_form1 = new Form1Window;
        g_form1->Form_Load();
    }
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
