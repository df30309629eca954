#include "verexa/mainwin/Form1.h"

#include "platform/forms/FormGeometry.h"
#include "platform/forms/FormPlacement.h"
#include "platform/forms/ToolbarControl.h"
#include "platform/web/DocumentEditing.h"
#include "platform/web/DomEvents.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/findwin/FindReplaceWbF.h"
#include "quillery/reader/PositionHistory.h"
#include "quillery/toolbar/ClTB.h"
#include "verexa/core/BookChangeKeys.h"
#include "verexa/core/FbLoading.h"
#include "verexa/core/VerexaDefinition.h"
#include "verexa/core/VerexaSettings.h"
#include "verexa/core/VerexaSounds.h"
#include "verexa/core/ViewPages.h"
#include "verexa/core/ViewText.h"
#include "verexa/mainwin/CommLineInfoF.h"
#include "verexa/mainwin/VerexaAboutF.h"
#include "verexa/mainwin/VerexaDialogs.h"
#include "verexa/tools/PictureWindows.h"

#include "platform/forms/ModalSeam.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QStatusBar>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>

namespace verexa {

namespace {

QPointer<Form1Window> form1;

QStatusBar *statusBarWithPanels(QWidget *parent, int panels)
{
    auto *bar = new QStatusBar(parent);
    bar->setSizeGripEnabled(false);
    for (int i = 0; i < panels; ++i) {
        auto *label = new QLabel(bar);
        label->setTextFormat(Qt::PlainText); // messages quote tags and file names
        label->setObjectName(QStringLiteral("panel%1").arg(i + 1));
        bar->addWidget(label, i == 0 ? 1 : 0);
    }
    return bar;
}

QLabel *panelOf(const QStatusBar *bar, int panel)
{
    return bar->findChild<QLabel *>(QStringLiteral("panel%1").arg(panel));
}

bool isFbFile(const QString &path)
{
    return CheckFbFileName(path);
}

} // namespace

Form1Window *Form1()
{
    if (!form1)
        form1 = new Form1Window;
    return form1;
}

Form1Window::Form1Window(QWidget *parent) : QMainWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAcceptDrops(true);
    buildControls();
    buildEditMenus();
}

Form1Window::~Form1Window() = default;

void Form1Window::buildControls()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    HTMLread = new HtmlView(central);
    HTMLread->installEventFilter(this);
    HTMLread->viewport()->installEventFilter(this);
    HTMLread->setAcceptDrops(false); // the window takes dropped files
    layout->addWidget(HTMLread, 1);
    Status = statusBarWithPanels(central, 5);
    // Panel widths of the design (twips): caret 4000, file length 1500, time 600, date 1000.
    const int panelTwips[] = {4000, 1500, 600, 1000};
    for (int panel = 2; panel <= 5; ++panel)
        panelOf(Status, panel)->setMinimumWidth(int(panelTwips[panel - 2] / TwipsPerPixelX));
    layout->addWidget(Status);
    setCentralWidget(central);
    StatusMsg = statusBarWithPanels(this, 1);
    setStatusBar(StatusMsg);

    // The toolbar row: the buttons, then the two schema controls after the last one.
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    layout->insertLayout(0, row);
    makeTB(central);
    row->addWidget(TB);
    ValidateOptL = new QComboBox(central);
    ValidateOptL->setObjectName(QStringLiteral("ValidateOptL"));
    ValidateOptL->setToolTip(QStringLiteral("validate against"));
    ValidateOptL->addItems({QStringLiteral("schema"), QStringLiteral("namespace")});
    ValidateOptL->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); // stays put while the box is hidden
    row->addWidget(ValidateOptL);
    SchemaFileL = new QLineEdit(central);
    SchemaFileL->setObjectName(QStringLiteral("SchemaFileL"));
    SchemaFileL->setReadOnly(true);
    SchemaFileL->setAcceptDrops(false); // a file dropped on it reaches the window's drop handler
    row->addWidget(SchemaFileL, 1);
    row->addStretch(0); // takes the room of the hidden box
    // A click on an item looks at the schema file again, even when the mode stays the same.
    connect(ValidateOptL, &QComboBox::activated, this, &Form1Window::UpdateSchemaFileLabel);
    connect(ValidateOptL, &QComboBox::currentTextChanged, this, &Form1Window::UpdateSchemaFileLabel);

    const auto oneShot = [this](int interval, auto tick) {
        auto *timer = new QTimer(this);
        timer->setSingleShot(true);
        timer->setInterval(interval);
        connect(timer, &QTimer::timeout, this, tick);
        return timer;
    };
    TimerWBDrop = oneShot(200, [this] { LoadFbFile(DroppedFilePath, false); });
    TimerDesignMode = oneShot(50, [this] { HTMLread->document().setDesignMode(QStringLiteral("On")); });
    TimerValidate = oneShot(50, [this] {
        ValidateAfterLoad = false;
        ValidateFbDocument();
    });
    TmpBookmarkTimer = oneShot(50, [this] { GoToTemporalBookmark(); });
    TimerCaretPanel = oneShot(100, [this] { ShowCaretPositionInStatus(); });
    auto *clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, &Form1Window::ShowTimeAndDate);
    clock->start(1000);
    ShowTimeAndDate();

    buildTimers();
    attachViewHandlers();
    connect(&HTMLread->document(), &HtmlDocument::readyStateChanged, this, &Form1Window::FileDoc_onreadystatechange);
    connect(HTMLread, &HtmlView::BeforeNavigate2, this, &Form1Window::HTMLread_BeforeNavigate2);
    connect(HTMLread, &HtmlView::DocumentComplete, this, &Form1Window::HTMLread_DocumentComplete);
    connect(&DocumentEditing::of(HTMLread->document()), &DocumentEditing::selectionChanged, TimerCaretPanel,
            qOverload<>(&QTimer::start));
    connect(&HTMLread->document(), &HtmlDocument::contentChanged, this, [this] {
        if (HTMLread->document().designMode() == QLatin1String("On") && !ProgramNavigating) {
            BookSaved = false;
            UndoStepCount = 1;
            FileLines.Clear(); // the view no longer holds the file's text
        }
    });
}

void Form1Window::MoveSchemaControls()
{
    // The schema boxes follow the toolbar in its row: a new set of buttons only needs a new layout pass.
    if (!TB || !ValidateOptL)
        return;
    TB->layout()->invalidate();
    TB->layout()->activate();
    TB->updateGeometry();
    centralWidget()->layout()->activate();
}

void Form1Window::Form_Load()
{
    setWindowTitle(QStringLiteral(" Verexa"));
    BuildToolbar();
    setMinimumSize(620, 300);
    UpdateSchemaFileLabel(); // the schema box's text sets how narrow the window may be
    PlaceAsStored();
    UndoStepCount = 0;
    DeleteViewTempFiles(true);
    // A book being opened for validation brings its own page.
    if (!ValidateAfterLoad) {
        if (FirstRun)
            WriteWelcomePage();
        else
            WriteEmptyViewPage(QString(), QString(), QString());
    }
    FirstRun = false;
}

void Form1Window::PlaceAsStored()
{
    // The stored place is the inner area's: the frame and caption stay on the screen.
    PlaceClientRectTw(this,
                      {Settings.WindowLeft, Settings.WindowTop,
                       std::max<double>(Settings.WindowWidth, minimumWidth() * TwipsPerPixelX), Settings.WindowHeight});
    KeepClearOfToolWindows(this);
}

void Form1Window::ReloadForm1()
{
    if (ConfirmLeavingBook())
        Form_Load();
}

QString Form1Window::StatusMsgText() const
{
    return panelOf(StatusMsg, 1)->text();
}

void Form1Window::SetStatusMsg(const QString &text)
{
    QLabel *panel = panelOf(StatusMsg, 1);
    panel->setText(text);
    // A message longer than the line is read whole in its tool tip (a genre error lists every name there),
    // as plain text like the line itself.
    panel->setToolTip(text.isEmpty() ? QString() : QStringLiteral("<p>") + text.toHtmlEscaped() + QStringLiteral("</p>"));
}

QString Form1Window::StatusPanel(int panel) const
{
    return panelOf(Status, panel)->text();
}

void Form1Window::SetStatusPanel(int panel, const QString &text)
{
    panelOf(Status, panel)->setText(text);
}

void Form1Window::showOutcome(const BookOutcome &outcome)
{
    if (!outcome.status.isEmpty() || !outcome.ok)
        SetStatusMsg(outcome.status);
    if (!outcome.sound.isEmpty() || outcome.beep)
        PlaySoundFile(outcome.sound, outcome.beep);
}

void Form1Window::WriteEmptyViewPage(const QString &caption, const QString &message, const QString &sound)
{
    SetStatusMsg(message);
    for (int panel = 1; panel <= 3; ++panel)
        SetStatusPanel(panel, QString());
    if (!caption.isEmpty())
        setWindowTitle(caption);
    if (!sound.isEmpty())
        PlaySoundFile(sound, false);
    QDir().mkpath(TempFolder);
    (void)WriteWholeFile(EmptyViewPagePath, EmptyPageText());
    HTMLread->Navigate(EmptyViewPagePath);
}

void Form1Window::WriteWelcomePage()
{
    QDir().mkpath(TempFolder);
    (void)WriteWholeFile(WelcomePagePath, WelcomePageText());
    HTMLread->Navigate(WelcomePagePath);
}

void Form1Window::HTMLread_BeforeNavigate2(const QString &url, bool *cancel)
{
    const QString path = url.startsWith(QLatin1String("file:///")) ? url.mid(7) : url;
    const bool ownPage = path == ViewPagePath || path == EmptyViewPagePath || path == WelcomePagePath;
    if (!ownPage) {
        *cancel = true;
        if (!ProgramNavigating && isFbFile(path) && FileExists(path)) {
            DroppedFilePath = path;
            TimerWBDrop->start();
        } else if (!QuietNavigationRefusal) {
            SetStatusMsg(QStringLiteral("file loading error: not allowed file extension"));
            PlaySoundFile(QStringLiteral("FileLoadError.wav"), true);
        }
    }
    QuietNavigationRefusal = false;
}

void Form1Window::HTMLread_DocumentComplete(const QString &url)
{
    Q_UNUSED(url);
    UnloadCommLineInfoF();
    ProgramNavigating = false;
    if (!ViewPagePath.isEmpty() && FileExists(ViewPagePath))
        TimerDesignMode->start();
}

// Finishes a load once the document is complete in design mode.
void Form1Window::FileDoc_onreadystatechange()
{
    HtmlDocument &document = HTMLread->document();
    if (document.readyState() != QLatin1String("complete") || document.designMode() != QLatin1String("On"))
        return;
    UndoStepCount = 0;
    BookSaved = true;
    if (document.URL().contains(FileOperation(FoFileName, EmptyViewPagePath))) {
        // The view holds no file now, but a book being opened keeps its file text for its own page: the
        // empty page the program starts on can complete behind the message about that book.
        if (!FileLines.WaitsForViewText())
            FileLines.Clear();
        SetStatusMsg(QStringLiteral("ready"));
    } else {
        // Only the book's own page is matched with its file: the page before it may complete while a
        // message about the book waits for the user.
        if (FileLines.WaitsForViewText()
            && FileOperation(FoFileName, document.URL()) == FileOperation(FoFileName, ViewPagePath))
            FileLines.SetViewText(Fb2TextFromViewLines(ViewLines()));
        // The panels speak of the book just opened: no error place or caret of the one before it.
        SetStatusPanel(1, QString());
        ShowCaretPositionInStatus();
        TrackScrollPosition(true, true);
        if (ValidateAfterLoad) {
            ValidateAfterLoad = false;
            TimerValidate->start();
        } else {
            SetStatusMsg(QStringLiteral("document complete"));
            PlaySoundFile(QStringLiteral("DocComplete.wav"), false);
        }
    }
    ShowFileLengthInStatus();
    ValidateAfterLoad = false;
}

bool Form1Window::ConfirmLeavingBook()
{
    if (BookSaved || CurrentFilePath.isEmpty() || IsSourceViewEmpty())
        return true;
    switch (AskAboutUnsavedBook(this)) {
    case UnsavedAnswer::Save: return SaveFbFile(CurrentFilePath, false);
    case UnsavedAnswer::Discard: return true;
    case UnsavedAnswer::Cancel: return false;
    }
    return false;
}

void Form1Window::ExitProgram()
{
    close();
}

void Form1Window::closeEvent(QCloseEvent *event)
{
    if (!ConfirmLeavingBook()) {
        event->ignore();
        return;
    }
    SaveToolbarLayout();
    UnloadPictureWindows();
    // The inner area, as the next start places it; a maximised one shrinks by a pixel a side.
    const QRect place = geometry();
    (void)SaveVerexaSettings({float(place.x() * TwipsPerPixelX), float(place.y() * TwipsPerPixelY),
                              float(place.width() * TwipsPerPixelX), float(place.height() * TwipsPerPixelY),
                              isMaximized()});
    DeleteViewTempFiles(false);
    event->accept();
    // The program ends with its main window: a tool window left open would keep it running on a book
    // that no window can save any more.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QPointer<QWidget> window : windows) {
        if (window && window != this && window->isVisible())
            window->close();
    }
}

void Form1Window::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void Form1Window::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty())
        return;
    event->acceptProposedAction();
    const QString path = urls.constFirst().toLocalFile();
    const QPoint onBox = SchemaFileL->mapFrom(this, event->position().toPoint());
    if (SchemaFileL->isVisible() && SchemaFileL->rect().contains(onBox)) {
        UseSchemaFile(path);
        return;
    }
    QMetaObject::invokeMethod(this, [this, path] { LoadFbFile(path, false); }, Qt::QueuedConnection);
}

bool Form1Window::eventFilter(QObject *watched, QEvent *event)
{
    // The view re-flows after a resize; the return to the temporary mark waits until it has settled.
    if (watched == HTMLread && event->type() == QEvent::Resize)
        TmpBookmarkTimer->start();
    return QMainWindow::eventFilter(watched, event);
}

QStringList Form1Window::ViewLines() const
{
    return ViewLinesOfDocument(HTMLread->document());
}

bool Form1Window::IsSourceViewEmpty() const
{
    const HtmlElement body = HTMLread->document().body();
    if (!body.node())
        return false;
    return body.innerText().trimmed().isEmpty();
}

void Form1Window::ShowTimeAndDate()
{
    const QDateTime now = QDateTime::currentDateTime();
    SetStatusPanel(4, now.time().toString(QStringLiteral("HH:mm")));
    SetStatusPanel(5, QLocale::system().toString(now.date(), QLocale::ShortFormat));
}

void Form1Window::ShowFileLengthInStatus()
{
    const QFileInfo file(CurrentFilePath);
    if (!file.exists())
        return;
    QString digits = QString::number(file.size());
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u' ');
    SetStatusPanel(3, QStringLiteral("file len:") + digits);
}

} // namespace verexa
