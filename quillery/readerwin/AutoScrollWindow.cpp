/*
 * Builds the small settings window for automatic scrolling and keeps its speed box tied to the
 * shared settings globals. The constructor lays out fixed geometry, fits it to the text, and only
 * then adds four edge strips in the highlight colour, sized to the fitted window. Edits in the box
 * write the current unit's speed through AutoScrollSpeedOf, and choosing a unit reloads the box
 * through showUnitSpeed. The window and its strips share one event filter that drags the window.
 * Closing stores the speed once more and clears AutoScrollSettingsShown.
 */
#include "quillery/readerwin/AutoScrollWindow.h"

#include "platform/forms/TextFit.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/reader/AutoScroll.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QString>
#include <QToolButton>
#include <QWindow>

namespace {

constexpr int StripWidth = 2;

// A single-precision number has about 7 significant digits: more would show its binary noise.
constexpr int SpeedDigits = 7;

QString SpeedText(float speed)
{
    // The 'g' format drops trailing zeros, so 1.5f shows as "1.5", or as "1,5" under a
    // decimal-comma locale.
    return QLocale().toString(speed, 'g', SpeedDigits);
}

} // namespace

AutoScrollWindow::AutoScrollWindow(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , ScrollTypeL(new QComboBox(this))
    , AutoScrollSpeedT(new QLineEdit(this))
    , downArrow(new QToolButton(this))
    , upArrow(new QToolButton(this))
{
    setWindowTitle(QStringLiteral("autoscroll"));
    auto *type = new QLabel(QStringLiteral("type"), this);
    auto *speed = new QLabel(QStringLiteral("speed"), this);
    type->setGeometry(5, 6, 30, 16);
    ScrollTypeL->setGeometry(36, 3, 72, 22);
    speed->setGeometry(112, 6, 40, 16);
    downArrow->setArrowType(Qt::DownArrow);
    upArrow->setArrowType(Qt::UpArrow);
    upArrow->setGeometry(154, 3, 16, 11);
    downArrow->setGeometry(154, 14, 16, 11);
    AutoScrollSpeedT->setGeometry(172, 3, 40, 22);
    setFixedSize(217, 28);
    ScrollTypeL->addItems({QStringLiteral("pixels"), QStringLiteral("lines"), QStringLiteral("symbols")});
    // The design widths were drawn for other fonts; the edge strips follow the fitted width.
    FitControlsToText(this);
    for (QLabel *&strip : strips) {
        strip = new QLabel(this);
        strip->setAutoFillBackground(true);
        QPalette palette = strip->palette();
        palette.setColor(QPalette::Window, palette.color(QPalette::Active, QPalette::Highlight));
        strip->setPalette(palette);
        strip->installEventFilter(this);
    }
    // The strips are placed after FitControlsToText, so width() and height() are already the
    // fitted size; they run along the top, bottom, left and right edges, each StripWidth thick.
    strips[0]->setGeometry(0, 0, width(), StripWidth);
    strips[1]->setGeometry(0, height() - StripWidth, width(), StripWidth);
    strips[2]->setGeometry(0, 0, StripWidth, height());
    strips[3]->setGeometry(width() - StripWidth, 0, StripWidth, height());
    installEventFilter(this);

    ScrollTypeL->setCurrentText(AutoScrollType);
    // The box is filled before textChanged is connected, so this first fill stores nothing back.
    showUnitSpeed();
    connect(ScrollTypeL, &QComboBox::textActivated, this, [this](const QString &unit) {
        // The global is updated first so that showUnitSpeed loads the new unit's speed; its
        // setText then fires storeUnitSpeed, which writes the same value back.
        AutoScrollType = unit;
        showUnitSpeed();
    });
    connect(AutoScrollSpeedT, &QLineEdit::textChanged, this, [this] { storeUnitSpeed(); });
    connect(downArrow, &QToolButton::clicked, this, [this] { SpeedStep(-1); });
    connect(upArrow, &QToolButton::clicked, this, [this] { SpeedStep(1); });
    AutoScrollSettingsShown = true;
}

void AutoScrollWindow::showUnitSpeed()
{
    // Choosing the unit that is already shown keeps whatever the user has typed.
    if (AutoScrollType == shownUnit)
        return;
    shownUnit = AutoScrollType;
    if (const float *speed = AutoScrollSpeedOf(shownUnit))
        AutoScrollSpeedT->setText(SpeedText(*speed));
}

void AutoScrollWindow::storeUnitSpeed()
{
    // A number in the locale's own form ("1,5" under a decimal comma) counts whole.
    bool ok = false;
    const float local = QLocale().toFloat(AutoScrollSpeedT->text().trimmed(), &ok);
    if (float *speed = AutoScrollSpeedOf(AutoScrollType))
        *speed = ok ? local : LeadingSpeed(AutoScrollSpeedT->text());
}

void AutoScrollWindow::SpeedStep(int direction)
{
    bool ok = false;
    const float value = QLocale().toFloat(AutoScrollSpeedT->text().trimmed(), &ok);
    // Unparsable text leaves the box as it is; otherwise the new text stores itself through
    // textChanged. With a step of 0.5, for example, 1.5 up becomes "2".
    if (!ok)
        return;
    AutoScrollSpeedT->setText(SpeedText(value + direction * AutoScrollSpinnerStep(AutoScrollType)));
}

void AutoScrollWindow::placeAt(const QRect &area)
{
    // bottom() + 1 is one past the area's last row, so the frame ends on that row: an area bottom
    // of 799 and a frame height of 30 give y 770.
    move(area.left(), area.bottom() + 1 - frameGeometry().height());
}

void AutoScrollWindow::closeEvent(QCloseEvent *event)
{
    AutoScrollSettingsShown = false;
    bool ok = false;
    const float value = QLocale().toFloat(AutoScrollSpeedT->text().trimmed(), &ok);
    // Unlike storeUnitSpeed, closing stores only a fully parsed number.
    if (float *speed = AutoScrollSpeedOf(AutoScrollType); speed && ok)
        *speed = value;
    emit closed();
    event->accept();
}

bool AutoScrollWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Only a mouse event may be read as one: the window's close and paint events pass here too.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    switch (type) {
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::LeftButton)
            break;
        // Wayland lets no window place itself: the compositor moves it.
        if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")) && windowHandle()) {
            windowHandle()->startSystemMove();
            return true;
        }
        dragging = true;
        // The offset keeps the grabbed point under the cursor. A window at (100,50) pressed at
        // (130,60) gets an offset of (30,10), and a cursor at (200,90) then moves it to (170,80).
        dragOffset = mouse->globalPosition().toPoint() - pos();
        return true;
    case QEvent::MouseMove:
        if (dragging) {
            move(mouse->globalPosition().toPoint() - dragOffset);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        // Any button's release ends the drag, and the event still passes on.
        dragging = false;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
