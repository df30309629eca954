/*
 * Builds and runs the library browser's main window: a toolbar made from a button table, an
 * address row with a drop target, two web panes, and a status bar with a clock. One window lives
 * in a guarded global. BrowserF makes it on first use with web-engine panes, and CreateBrowserF
 * replaces it with panes from any factory. Form_Load reads the browser and downloader settings,
 * sizes the controls and opens the start page. Form_Unload saves both settings once and ends the
 * program. Each pane's signals go to its own handler set, and clicks on listed files are turned
 * into queued downloads first.
 */
#include "shelfrove/browser/BrowserF.h"

#include "platform/files/ProgramFolder.h"
#include "platform/forms/FormGeometry.h"
#include "platform/forms/ScreenMetrics.h"
#include "quillery/core/AppTitle.h"
#include "quillery/windows/MsgForm.h"
#include "shelfrove/browser/BrowserHistory.h"
#include "shelfrove/browser/BrowserSettings.h"
#include "shelfrove/browser/ListEditorF.h"
#include "shelfrove/browser/ShelfroveDefinition.h"
#include "shelfrove/browser/WebEnginePane.h"
#include "shelfrove/downloader/DownloaderF.h"
#include "shelfrove/engine/DownloadArrays.h"
#include "shelfrove/engine/DownloaderSettings.h"
#include "shelfrove/help/HelpForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <memory>

using namespace Shelfrove;

namespace {

// A guarded pointer: it reads null once the window is deleted, for example after Form_Unload's
// deleteLater, so BrowserF then builds a new window.
QPointer<BrowserFWindow> g_browserF;

// showEvent looks for the window frame every 50 ms, up to 40 times, which is about two seconds.
constexpr int FrameWatchMs = 50;
constexpr int FrameWatchTries = 40;

// The system's millisecond counter, wrapping as a signed 32-bit number.
qint32 MillisecondCounter()
{
    // The 64-bit epoch milliseconds are cut to their low 32 bits and read as signed, so 2^32 + 5
    // gives 5 and 2^31 gives -2147483648.
    return static_cast<qint32>(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
}

QIcon ToolbarPicture(int image)
{
    // The image number picks a file in the program folder's icons/Shelfrove folder; for example,
    // 16 gives ImageList1_16.png.
    return QIcon(ProgramFileFolder() + QStringLiteral("/icons/Shelfrove/ImageList1_%1.png").arg(image));
}

struct ToolbarEntry
{
    const char *key; // null for a separator
    const char *tooltip;
    int image;
    // Makes the action checkable; in the table only the two search buttons have it set.
    bool check;
};

// Table order is the toolbar's order from left to right; the four null keys become separators, so
// the 17 entries give 13 buttons.
constexpr ToolbarEntry ToolbarButtons[] = {
    {"Back", "go back", 1, false},
    {"history", "see history", 16, false},
    {"Forward", "go forward", 2, false},
    {nullptr, nullptr, 0, false},
    {"Refresh", "refresh", 3, false},
    {"Stop", "stop", 4, false},
    {"Find", "find text", 13, false},
    {"Smaller", "decrease font", 14, false},
    {"Bigger", "increase font", 15, false},
    {nullptr, nullptr, 0, false},
    {"Search", "show search engines list", 5, true},
    {"Show search window", "show search window", 6, true},
    {nullptr, nullptr, 0, false},
    {"Libraries", "show net libraries list", 7, false},
    {"Add", "add to library list", 8, false},
    {nullptr, nullptr, 0, false},
    {"Help", "show help", 9, false},
};

} // namespace

BrowserFWindow *BrowserF()
{
    // Built on first use, and built again after the window has been deleted, always with
    // web-engine panes.
    if (!g_browserF)
        g_browserF = new BrowserFWindow([](QWidget *parent) { return new WebEnginePane(parent); });
    return g_browserF;
}

BrowserFWindow *LoadedBrowserF()
{
    return g_browserF;
}

BrowserFWindow *CreateBrowserF(const PaneFactory &makePane)
{
    // Any current window is deleted first, so at most one exists; the factory decides what kind of
    // panes the new window gets.
    delete g_browserF;
    g_browserF = new BrowserFWindow(makePane);
    return g_browserF;
}

BrowserFWindow::BrowserFWindow(const PaneFactory &makePane)
    : Clock(MillisecondCounter)
    , EndProgram([] { QCoreApplication::exit(0); })
{
    setWindowTitle(ProgramCaption);
    setWindowIcon(QIcon(ProgramFileFolder() + QStringLiteral("/icons/Shelfrove/Shelfrove.png")));
    MakeToolbar();
    MakeAddressRow();

    // Both panes come from the same factory; the search pane starts hidden, and ConnectPane's flag
    // decides which handler set each pane gets.
    Browser = makePane(this);
    Browser->setObjectName(QStringLiteral("Browser"));
    WebSearch = makePane(this);
    WebSearch->setObjectName(QStringLiteral("WebSearch"));
    WebSearch->hide();
    ConnectPane(Browser, true);
    ConnectPane(WebSearch, false);

    Separator = new QFrame(this);
    Separator->setObjectName(QStringLiteral("Separator"));
    Separator->setCursor(Qt::SplitHCursor);
    Separator->setFrameShape(QFrame::VLine);
    // Separator and Pic both pass their events to SeparatorEvent through eventFilter.
    Separator->installEventFilter(this);
    Separator->hide();
    Pic = new QFrame(this);
    Pic->setObjectName(QStringLiteral("Pic"));
    Pic->setAutoFillBackground(true);
    Pic->setStyleSheet(QStringLiteral("background: #404040"));
    Pic->installEventFilter(this);
    Pic->hide();

    MakeStatusBar();
    // The address row reaches a little below the toolbar's height, over the panes' top edge.
    for (QWidget *control : {static_cast<QWidget *>(AddressBox), static_cast<QWidget *>(go1),
                             static_cast<QWidget *>(Mouth), static_cast<QWidget *>(DownBut)})
        control->raise();

    mnuRecent = new QMenu(QStringLiteral("Recent Files"), this);
    // The menu's actions carry their list index as data, which mnuRecDocs_Click turns into a place
    // in the recent lists.
    ClearRecentMenu(*mnuRecent);
    connect(mnuRecent, &QMenu::triggered, this, [this](QAction *item) { mnuRecDocs_Click(item->data().toInt()); });
}

BrowserFWindow::~BrowserFWindow() = default;

void BrowserFWindow::MakeToolbar()
{
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Seventeen buttons fit the toolbar's fixed width only with small margins.
    Toolbar1->setStyleSheet(QStringLiteral("QToolBar { spacing: 0px; padding: 0px; border: 0px; }"
                                           "QToolButton { padding: 1px; margin: 0px; }"));
    for (const ToolbarEntry &entry : ToolbarButtons) {
        if (!entry.key) {
            Toolbar1->addSeparator();
            continue;
        }
        const QString key = QString::fromLatin1(entry.key);
        QAction *button = Toolbar1->addAction(ToolbarPicture(entry.image), QString());
        button->setToolTip(QString::fromLatin1(entry.tooltip));
        button->setCheckable(entry.check);
        button->setObjectName(key);
        // The key is both the action's object name and its lookup key for ToolbarButton; a click
        // passes the key, not the action, to Toolbar1_ButtonClick.
        buttons.insert(key, button);
        connect(button, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
    }
}

void BrowserFWindow::MakeAddressRow()
{
    AddressBox = new QLineEdit(this);
    AddressBox->setObjectName(QStringLiteral("AddressBox"));
    AddressBox->installEventFilter(this);
    go1 = new QPushButton(QStringLiteral("go"), this);
    go1->setObjectName(QStringLiteral("go1"));
    connect(go1, &QPushButton::clicked, this, &BrowserFWindow::go1_Click);
    Mouth = new QLabel(this);
    Mouth->setObjectName(QStringLiteral("Mouth"));
    Mouth->setPixmap(QPixmap(ProgramFileFolder() + QStringLiteral("/icons/mouth.bmp")));
    Mouth->setAcceptDrops(true);
    Mouth->installEventFilter(this);
    DownBut = new QToolButton(this);
    DownBut->setObjectName(QStringLiteral("DownBut"));
    DownBut->setIcon(QIcon(ProgramFileFolder() + QStringLiteral("/icons/Shelfrove/DownBut.png")));
    DownBut->setToolTip(QStringLiteral("run Tovrelay"));
    connect(DownBut, &QToolButton::clicked, this, &BrowserFWindow::DownBut_Click);
}

void BrowserFWindow::MakeStatusBar()
{
    Status = new QStatusBar(this);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setSizeGripEnabled(false);
    // Panel 1 stretches to take the remaining width; panels 2 and 3 have fixed widths and hold the
    // time and the date.
    for (int panel = 1; panel <= 3; ++panel) {
        auto *label = new QLabel(Status);
        label->setTextFormat(Qt::PlainText); // page texts and addresses may hold tags
        label->setFrameShape(QFrame::StyledPanel);
        statusPanels << label;
        Status->addWidget(label, panel == 1 ? 1 : 0);
    }
    statusPanels[1]->setFixedWidth(70);
    statusPanels[2]->setFixedWidth(80);
    // Runs once right away and then every second, so the time and date change within a second of
    // turning over.
    auto showClock = [this] {
        const QDateTime now = QDateTime::currentDateTime();
        statusPanels[1]->setText(now.toString(QStringLiteral("HH:mm")));
        statusPanels[2]->setText(now.toString(QStringLiteral("dd.MM.yyyy")));
    };
    showClock();
    auto *clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, showClock);
    clock->start(1000);
}

void BrowserFWindow::ConnectPane(BrowserPane *pane, bool library)
{
    // Both panes hand offered files to the drop target's handler.
    connect(pane, &BrowserPane::FileOffered, this,
            [this](const QString &address, HandedTransfer *transfer) { OfferFileAtMouth(Mouth, address, transfer); });
    // Before the pane's own handler: a click that is taken as a download is no navigation of the pane.
    connect(pane, &BrowserPane::BeforeNavigate2, this, [this](const QString &address, bool linkClick, bool *cancel) {
        *cancel = *cancel || TakeClickOnListedFile(address, linkClick);
    });
    // Qt calls the slots of one signal in the order they were connected. These BeforeNavigate2
    // handlers come after the listed-file check and run only when no earlier slot has cancelled,
    // so a click taken as a download never reaches them.
    if (library) {
        connect(pane, &BrowserPane::GotFocus, this, &BrowserFWindow::Browser_GotFocus);
        connect(pane, &BrowserPane::StatusTextChange, this, &BrowserFWindow::Browser_StatusTextChange);
        connect(pane, &BrowserPane::TitleChange, this, &BrowserFWindow::Browser_TitleChange);
        connect(pane, &BrowserPane::BeforeNavigate2, this,
                [this](const QString &address, bool linkClick, bool *cancel) {
                    if (!*cancel)
                        Browser_BeforeNavigate2(address, linkClick, *cancel);
                });
        connect(pane, &BrowserPane::DownloadBegin, this, &BrowserFWindow::Browser_DownloadBegin);
        connect(pane, &BrowserPane::DownloadComplete, this, &BrowserFWindow::Browser_DownloadComplete);
        connect(pane, &BrowserPane::DocumentComplete, this, &BrowserFWindow::Browser_DocumentComplete);
        // The library pane stores the clock reading of each mouse press, while the search pane's
        // presses go to HTDS_onmousedown instead.
        connect(pane, &BrowserPane::MouseDown, this, [this] { libraryClickTime = Clock(); });
    } else {
        connect(pane, &BrowserPane::GotFocus, this, &BrowserFWindow::WebSearch_GotFocus);
        connect(pane, &BrowserPane::StatusTextChange, this, &BrowserFWindow::WebSearch_StatusTextChange);
        connect(pane, &BrowserPane::TitleChange, this, &BrowserFWindow::WebSearch_TitleChange);
        connect(pane, &BrowserPane::BeforeNavigate2, this,
                [this](const QString &address, bool linkClick, bool *cancel) {
                    if (!*cancel)
                        WebSearch_BeforeNavigate2(address, linkClick, *cancel);
                });
        connect(pane, &BrowserPane::DownloadBegin, this, &BrowserFWindow::WebSearch_DownloadBegin);
        connect(pane, &BrowserPane::DocumentComplete, this, &BrowserFWindow::WebSearch_DocumentComplete);
        connect(pane, &BrowserPane::MouseDown, this, &BrowserFWindow::HTDS_onmousedown);
    }
}

// A clicked link that the download list fetched before is a file, known without asking its server: the
// click is queued as at the drop target, so any "already downloaded" question comes before the server is
// asked, and the answer "no" leaves nothing fetched. The web engine would fetch it first to learn that it
// is a file, and hold the transfer while the question is open. Queued after the pane's navigation callback
// has returned, so that the question is not shown from inside it.
bool BrowserFWindow::TakeClickOnListedFile(const QString &address, bool linkClick)
{
    // Only link clicks whose address the download list knows are taken; typed addresses and other
    // links navigate as usual.
    if (!linkClick || !ListedDownloadAddress(address))
        return false;
    // The link is queued fully percent-encoded; for example, a blank in the path becomes %20.
    const QString link = QUrl(address).toString(QUrl::FullyEncoded);
    // The zero-delay single shot runs after the current event has been handled, and because it is
    // tied to this window it is dropped if the window is gone.
    QTimer::singleShot(0, this, [this, link] { QueueLinkAtMouth(Mouth, link); });
    return true;
}

QAction *BrowserFWindow::ToolbarButton(const QString &key) const
{
    // Null for a key that is not in the table.
    return buttons.value(key);
}

QLabel *BrowserFWindow::StatusPanel(int panel) const
{
    // Panels are counted from 1, so 1 is the text panel and 3 the date; 0 or 4 gives null.
    return statusPanels.value(panel - 1);
}

BrowserPane *BrowserFWindow::ActivePane() const
{
    return LibraryPaneActive ? Browser : WebSearch;
}

void BrowserFWindow::Form_Load(const QStringList &arguments)
{
    SetProgramFolderAtStart(ProgramFileFolder());
    // The shared windows are the library browser's: its title and its build of the message box.
    AppTitle = ProgramCaption;
    MessageBoxBuild = MsgBoxBuild::Shelfrove;
    TwipsPerPixelX = ScreenTwipsPerPixelX();
    TwipsPerPixelY = ScreenTwipsPerPixelY();
    BrowserSettingsFile = ProgramFolder + QStringLiteral("/Shelfrove.ini");
    QString damagedSettings;
    // When the settings file is damaged, its kept copy's name comes back in damagedSettings, and
    // the recent lists start empty.
    RestoreBrowserSettings(this, &damagedSettings);
    if (!damagedSettings.isEmpty())
        MyMsgBox(QStringLiteral("the browser settings could not be read, their file is damaged; the recent lists "
                                "start empty.\r\nThe damaged file is kept as:\r\n")
                 + damagedSettings);
    // Kept for showEvent, which moves the outer frame here once the window is framed; an empty
    // rectangle means the window is not moved.
    restoredBounds = QRectF(BrowserLeft, BrowserTop, BrowserWidth, BrowserHeight);

    DownloaderSettingsFile = ProgramFolder + QStringLiteral("/Tovrelay.ini");
    DownOutPath = ProgramFolder + QStringLiteral("/Downloads");
    // Captures a guarded pointer, so a downloader placed after this window is gone is simply left
    // where it is.
    PlaceDownloaderF = [browser = QPointer<BrowserFWindow>(this)](QWidget *downloader) {
        if (browser)
            browser->PlaceDownloaderBelowAddressRow(downloader);
    };
    IdSpaceChar = QStringLiteral("_");

    LastLibraryRow = -1;
    // Pixel sizes are turned into twips using the screen's ratio; at 15 twips per pixel the
    // toolbar is 334.4 × 15 = 5016 twips wide. SeparatorWidth is set without scaling.
    ToolbarWidth = 334.4 * TwipsPerPixelX;
    DropTargetWidth = 42 * TwipsPerPixelX;
    ButtonWidth = 30 * TwipsPerPixelX;
    SeparatorWidth = 40;
    ResizeTw(Toolbar1, ToolbarWidth, 20 * TwipsPerPixelY);
    ResizeTw(AddressBox, WidthTw(AddressBox), 22 * TwipsPerPixelY);
    ResizeTw(Mouth, WidthTw(Mouth), 26 * TwipsPerPixelY);
    ResizeTw(Pic, SeparatorWidth, HeightTw(Pic));
    // Lays out the controls with the sizes just set, before the first page loads.
    Form_Resize();

    // The command line is one text, taken only with one of the four prefixes, compared exactly; the secure
    // one, since the panes show secure pages and the suite's help windows hand their links here.
    const QString commandLine = arguments.join(QLatin1Char(' '));
    QString start = QStringLiteral("file:///") + ProgramFolder + QStringLiteral("/ShelfroveBlank.htm");
    for (const char *prefix : {"http://", "https://", "ftp://", "file://"}) {
        if (commandLine.startsWith(QLatin1String(prefix)))
            start = commandLine;
    }
    // The start-page and user-navigation flags are set before Navigate, so the handlers see them
    // for this first load.
    LibraryShowsStartPage = true;
    SearchShowsStartPage = true;
    libraryUserNavigation = true;
    Browser->Navigate(start);
}

void BrowserFWindow::Form_Unload()
{
    // closeEvent and other callers can both reach this method; the flag keeps the settings from
    // being saved twice and the program from ending twice.
    if (unloaded)
        return;
    unloaded = true;
    if (!SaveBrowserSettings(this))
        MyMsgBox(QStringLiteral("file not saved: ") + BrowserSettingsFile);

    RestoreDownloadList();
    // The count saved is two less than the number of locations, never below 0; for example, 5
    // locations save 3.
    DownListCount = std::max<int>(0, DownFileLocation.size() - 2);
    if (!SaveDownloaderSettings())
        MyMsgBox(QStringLiteral("file not saved: ") + DownloaderSettingsFile);

    LibsFExit();
    SearchFExit();
    // Cleared before deletion, so the downloader no longer calls back into this window.
    PlaceDownloaderF = nullptr;
    hide();
    // The window goes after the current event finishes, and the guarded global then reads null.
    deleteLater();
    // With EndProgram empty, the window is only hidden and deleted.
    if (EndProgram)
        EndProgram();
}

// Once the window manager has framed the window, its outer frame goes where the settings put it. The frame
// arrives some time after the window is shown, without an event of its own, so it is looked for a few times.
void BrowserFWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The frame is placed once per window, and only when the settings gave a non-empty rectangle.
    if (framePlaced || restoredBounds.isEmpty())
        return;
    framePlaced = true;
    auto *watch = new QTimer(this);
    auto tries = std::make_shared<int>(0);
    connect(watch, &QTimer::timeout, this, [this, watch, tries] {
        // Frame margins that are all zero mean the window manager has not framed the window yet.
        const bool framed = windowHandle() && !windowHandle()->frameMargins().isNull();
        if (framed)
            MoveTw(this, restoredBounds.left(), restoredBounds.top(), restoredBounds.width(), restoredBounds.height());
        // The timer stops at the first framed reading or after 40 tries, whichever comes first,
        // and then deletes itself.
        if (framed || ++*tries >= FrameWatchTries) {
            watch->stop();
            watch->deleteLater();
        }
    });
    watch->start(FrameWatchMs);
}

void BrowserFWindow::closeEvent(QCloseEvent *event)
{
    // Closing runs the unload, which saves both settings and ends the program.
    Form_Unload();
    event->accept();
}

void BrowserFWindow::NavigateLibrary(const QString &address)
{
    libraryUserNavigation = true;
    Browser->Navigate(address);
}

void BrowserFWindow::NavigateSearch(const QString &address)
{
    SearchUserNavigation = true;
    WebSearch->Navigate(address);
}

void BrowserFWindow::AddressBox_KeyPress(int keyAscii)
{
    // 13 is the Enter code that eventFilter passes for either Return key.
    if (keyAscii == 13)
        NavigateLibrary(AddressBox->text());
}

void BrowserFWindow::go1_Click()
{
    const QString address = AddressBox->text();
    // The go button loads only addresses starting with "ftp" or "http", while Enter in the box
    // loads any text.
    if (address.startsWith(QLatin1String("ftp")) || address.startsWith(QLatin1String("http")))
        NavigateLibrary(address);
}

void BrowserFWindow::DownBut_Click()
{
    // Restores a minimized downloader first, then shows it, raises it and gives it focus.
    QWidget *downloader = DownloaderF();
    if (downloader->isMinimized())
        downloader->showNormal();
    downloader->show();
    downloader->raise();
    downloader->activateWindow();
}

void BrowserFWindow::mnuRecDocs_Click(int index)
{
    QStringList &titles = LibraryPaneActive ? RecentTitles : SearchRecentTitles;
    QStringList &urls = LibraryPaneActive ? RecentUrls : SearchRecentUrls;
    // Works on the active pane's lists. The menu's 0-based index is passed on as index + 1, and
    // that pane then opens urls[0]; an index past the list's end does nothing.
    if (index + 1 > urls.size())
        return;
    MoveListItemToTop(titles, index + 1);
    MoveListItemToTop(urls, index + 1);
    if (LibraryPaneActive)
        NavigateLibrary(urls[0]);
    else
        NavigateSearch(urls[0]);
}

bool BrowserFWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == AddressBox && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter on the main keyboard or the keypad navigates and is consumed, so the line edit
        // does not handle it as well.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            AddressBox_KeyPress(13);
            return true;
        }
    } else if (watched == Mouth && event->type() == QEvent::DragEnter) {
        auto *drag = static_cast<QDragEnterEvent *>(event);
        // Drags that carry text or addresses are accepted; the drag event is consumed either way.
        if (drag->mimeData()->hasText() || drag->mimeData()->hasUrls())
            drag->acceptProposedAction();
        return true;
    } else if (watched == Mouth && event->type() == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(event);
        Mouth_OLEDragDrop(Mouth, drop->mimeData());
        drop->acceptProposedAction();
        return true;
    } else if (watched == Separator || watched == Pic) {
        // Every event of Separator and Pic goes to SeparatorEvent, whose result decides whether
        // the event is consumed.
        return SeparatorEvent(event);
    }
    return QWidget::eventFilter(watched, event);
}
