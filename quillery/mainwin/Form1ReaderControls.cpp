// The small controls around the book view: the reader's status line and
// reading-progress bar, the table resize handle, the wake-up alarm, the paste
// buffer and the refresh of the export windows. Each passes the user's action
// on to the routine that does the work.
#include "quillery/mainwin/Form1.h"

#include "platform/web/HtmlDocument.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/mainwin/SubsystemEntries.h"

#include <QLabel>
#include <QMouseEvent>
#include <QStatusBar>
#include <QString>
#include <QTimer>

namespace {

constexpr int ProgressScrollMs = 100;

QLabel *HiddenControl(QWidget *parent, const char *name)
{
    auto *control = new QLabel(parent);
    control->setObjectName(QLatin1String(name));
    control->hide();
    return control;
}

int MouseX(QEvent *event)
{
    return static_cast<int>(static_cast<QMouseEvent *>(event)->position().x());
}

} // namespace

void Form1Window::BuildReaderControls()
{
    // Hidden until the reader lays them out.
    QWidget *central = centralWidget();
    TotalPagesL = HiddenControl(central, "TotalPagesL");
    TimeL = HiddenControl(central, "TimeL");
    // The reader's cover lies over the status line, under the page number that sits on it.
    ArStatusCover = HiddenControl(Status, "ArStatusCover");
    ProgressWhite = HiddenControl(central, "ProgressWhite");
    ProgressBlue = HiddenControl(central, "ProgressBlue");
    ProgIndL = HiddenControl(central, "ProgIndL");
    WakeUpP = HiddenControl(central, "WakeUpP");
    for (QWidget *control : {TotalPagesL, TimeL, ArStatusCover, ProgressWhite, ProgressBlue, ProgIndL, WakeUpP})
        control->installEventFilter(this);

    TimerAutoScroll = new QTimer(this);
    connect(TimerAutoScroll, &QTimer::timeout, this, [] { CallEntry(Entries::AutoScrollStep); });
    TimerProgScroll = new QTimer(this);
    TimerProgScroll->setInterval(ProgressScrollMs);
    connect(TimerProgScroll, &QTimer::timeout, this, [] { CallEntry(Entries::ProgressScrollStep); });

    // The paste buffer only ever shows its empty page, kept in design mode for the paste code.
    connect(DhPaste, &HtmlView::BeforeNavigate2, this, [](const QString &url, bool *cancel) {
        const QString name = FileOperation(FoFileName, ClipEmptyFile);
        if (!FileExists(ClipEmptyFile) || !url.contains(name, Qt::CaseInsensitive))
            *cancel = true;
    });
    connect(DhPaste, &HtmlView::DocumentComplete, this, [this](const QString &url) {
        const QString name = FileOperation(FoFileName, ClipEmptyFile);
        if (!url.contains(name, Qt::CaseInsensitive) || !FileExists(ClipEmptyFile))
            return;
        DhDoc = &DhPaste->document();
        DhDoc->setDesignMode(QStringLiteral("On"));
    });
}

bool Form1Window::ReaderControlEvent(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool press = type == QEvent::MouseButtonPress, move = type == QEvent::MouseMove,
               release = type == QEvent::MouseButtonRelease;
    if ((watched == TotalPagesL || watched == TimeL || watched == ArStatusCover) && press) {
        const int button = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton ? 1 : 2;
        RunCommand(Entries::PageByMouseButton, button);
        return true;
    }
    if (watched == ProgressWhite || watched == ProgressBlue) {
        if (press)
            RunCommand(Entries::ProgressBar_MouseDown, MouseX(event));
        else if (move)
            CallEntry(Entries::ProgressBar_MouseMove, MouseX(event));
        else if (release)
            CallEntry(Entries::ProgressBar_MouseUp);
        return press || move || release;
    }
    if (watched == ProgIndL) {
        if (press)
            RunCommand(Entries::ProgressIndicator_MouseDown);
        else if (move)
            CallEntry(Entries::ProgressIndicator_MouseMove, MouseX(event));
        else if (release)
            CallEntry(Entries::ProgressBar_MouseUp);
        return press || move || release;
    }
    if (watched == WakeUpP) {
        if (move || type == QEvent::Enter)
            // The stored texts are joined as they stand: no leading zeros.
            WakeUpP->setToolTip(QStringLiteral("wake me up at ") + AlarmHour + QLatin1Char(':') + AlarmMinute);
        else if (type == QEvent::MouseButtonDblClick)
            ShowFormCommand(Entries::ReaderPreferencesF, FormShow::Owned);
        return false;
    }
    return false;
}

void Form1Window::RefreshBookMakers(bool keepFocus)
{
    if (Fb2WindowOpen)
        CallEntry(Entries::RefreshFb2Window, keepFocus);
    if (OwnFormatWindowOpen)
        CallEntry(Entries::RefreshMakeLwFileF, keepFocus);
    CallEntry(Entries::RefreshElementBrowserList);
}
