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
#include <QPainter>
#include <QPixmap>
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

// The alarm indicator: a small alarm clock, drawn here so that it needs no file
// and no icon theme.
QPixmap AlarmPicture()
{
    constexpr int Side = 16;
    QPixmap picture(Side, Side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x30, 0x30, 0x30);
    // The two bells and the feet.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xC8, 0x28, 0x28));
    painter.drawEllipse(QRectF(0.5, 0.5, 5.5, 5.5));
    painter.drawEllipse(QRectF(10, 0.5, 5.5, 5.5));
    painter.setPen(QPen(ink, 1.4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(4, 13.5), QPointF(2.5, 15.2));
    painter.drawLine(QPointF(12, 13.5), QPointF(13.5, 15.2));
    // The face and its hands at ten to twelve.
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(2.2, 2.7, 11.6, 11.6));
    painter.drawLine(QPointF(8, 8.5), QPointF(8, 5));
    painter.drawLine(QPointF(8, 8.5), QPointF(5.5, 7.5));
    return picture;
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
    // Only the picture's own place takes the clicks meant for it; the page around it keeps its own.
    const QPixmap alarm = AlarmPicture();
    WakeUpP->setPixmap(alarm);
    WakeUpP->setFixedSize(alarm.size());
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
        else if (press && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            ShowFormCommand(Entries::ReaderPreferencesF, FormShow::Owned);
        return press;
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
