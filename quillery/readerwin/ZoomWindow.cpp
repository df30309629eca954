/*
 * Provides a tool window for the zoom step of whichever mode is active, reader or view, reached
 * through ModeZoom in the global ReaderZoom or ViewZoom. The arrows change only the field and stay
 * within 1 to 4. apply stores the clamped step and lays the screen out again. default stores the
 * mode's default step and reloads the screen's preferences. Both surround the re-layout with the
 * temporal bookmark: it is set before and its timer started after.
 */
#include "quillery/readerwin/ZoomWindow.h"

#include "platform/forms/TextFit.h"
#include "platform/sound/Sound.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/reader/ReaderLook.h"
#include "quillery/reader/ReaderScreen.h"
#include "quillery/text/StringOperations.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QToolButton>

namespace {

constexpr int LowestStep = 1;
constexpr int HighestStep = 4;

// A reference is returned, so an assignment through it changes the zoom of the mode active at the
// moment of the call.
qint32 &ModeZoom()
{
    return ReaderMode ? ReaderZoom : ViewZoom;
}

int TypedStep(const QString &text)
{
    QString number = text;
    return TextToInteger(number);
}

} // namespace

ZoomWindow::ZoomWindow(ReaderScreen &s, QWidget *parent)
    : QWidget(parent, Qt::Tool)
    , ZoomValT(new QLineEdit(this))
    , downArrow(new QToolButton(this))
    , upArrow(new QToolButton(this))
    , ApplyB(new QPushButton(QStringLiteral("apply"), this))
    , DefaultB(new QPushButton(QStringLiteral("default"), this))
    , screen(s)
{
    setWindowTitle(QStringLiteral(" preferences"));
    auto *caption = new QLabel(QStringLiteral("zoom"), this);
    caption->setGeometry(8, 8, 34, 16);
    ZoomValT->setMaxLength(1);
    ZoomValT->setGeometry(44, 5, 24, 21);
    downArrow->setArrowType(Qt::DownArrow);
    upArrow->setArrowType(Qt::UpArrow);
    upArrow->setGeometry(70, 5, 16, 10);
    downArrow->setGeometry(70, 15, 16, 10);
    ApplyB->setGeometry(4, 28, 54, 21);
    DefaultB->setGeometry(60, 28, 54, 21);
    setFixedSize(115, 50);
    FitControlsToText(this);
    connect(ApplyB, &QPushButton::clicked, this, &ZoomWindow::apply);
    connect(DefaultB, &QPushButton::clicked, this, &ZoomWindow::reset);
    connect(downArrow, &QToolButton::clicked, this, [this] { step(-1); });
    connect(upArrow, &QToolButton::clicked, this, [this] { step(1); });
}

bool ZoomWindow::event(QEvent *e)
{
    // What was typed and not applied gives way to the stored step of the mode on view.
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show)
        ZoomValT->setText(QString::number(ModeZoom()));
    return QWidget::event(e);
}

void ZoomWindow::step(int direction)
{
    // Example: with "4" in the field, the up arrow gives 5, which is out of range, so it beeps and
    // the field keeps 4.
    const int next = TypedStep(ZoomValT->text()) + direction;
    if (next < LowestStep || next > HighestStep) {
        Beep();
        return;
    }
    ZoomValT->setText(QString::number(next));
}

void ZoomWindow::apply()
{
    // A step of 9 read from the field is applied as 4, and one of 0 as 1. The field is then
    // rewritten to show the value actually used.
    const int zoom = std::clamp(TypedStep(ZoomValT->text()), LowestStep, HighestStep);
    ZoomValT->setText(QString::number(zoom));
    ModeZoom() = zoom;
    // The bookmark is set before the layout changes, and its timer is started only after the new
    // layout exists.
    screen.SetTemporalBookmark();
    screen.LayoutReaderScreen(); // writes the mode's look, its zoom with it
    screen.StartTemporalBookmarkTimer();
    // Focus returns to the book view so that keys go there rather than to this window.
    screen.view().setFocus();
}

void ZoomWindow::reset()
{
    ModeZoom() = ReaderMode ? DefaultReaderZoom : DefaultViewZoom;
    ZoomValT->setText(QString::number(ModeZoom()));
    screen.SetTemporalBookmark();
    screen.ApplyReaderPreferences(true);
    screen.StartTemporalBookmarkTimer();
    screen.view().setFocus();
}
