/*
 * A frameless keyboard window whose buttons call the insert routine with their code; it draws its
 * own caption bar and frame. It is moved by hand, or by the system on Wayland, through the mouse
 * press, move and release handlers, which share Dragging and dragOffset. KeyboardF keeps one
 * window per kind.
 */
#include "quillery/charswin/OnScreenKeyboard.h"

#include "platform/forms/FormGeometry.h"
#include "platform/forms/SingleWindow.h"
#include "platform/forms/TextFit.h"
#include "quillery/core/ScreenMetricsGlobals.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QString>
#include <QToolButton>
#include <QWindow>

namespace {

QIcon CloseCross()
{
    // A 6 by 5 pixmap holding two crossed diagonals, each drawn twice one pixel apart to give a
    // bolder X.
    QPixmap cross(6, 5);
    cross.fill(Qt::transparent);
    QPainter painter(&cross);
    painter.setPen(Qt::black);
    painter.drawLine(0, 0, 4, 4);
    painter.drawLine(1, 0, 5, 4);
    painter.drawLine(4, 0, 0, 4);
    painter.drawLine(5, 0, 1, 4);
    return QIcon(cross);
}

} // namespace

// The window flags, the no-focus policy on every button and WA_ShowWithoutActivating keep the
// keyboard from taking focus. keyboard refers to an element of LayoutOf's static array.
OnScreenKeyboard::OnScreenKeyboard(KeyboardKind kind, InsertCode insert, QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      keyboard(LayoutOf(kind)), insertCode(std::move(insert))
{
    setObjectName(keyboard.windowName);
    setWindowTitle(keyboard.title);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);

    const KeyboardGeometry geometry = GeometryOf(keyboard, TwipsPerPixelX, TwipsPerPixelY);
    for (int i = 0; i < geometry.keys.size(); ++i) {
        const QRectF &place = geometry.keys[i];
        // value(i) yields 0 for a key past the end of the code table.
        auto *button = new QPushButton(QString(QChar(keyboard.keyCodes.value(i))), this);
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(TwipsToPixelsX(place.left()), TwipsToPixelsY(place.top()), TwipsToPixelsX(place.width()),
                            TwipsToPixelsY(place.height()));
        QFont font(keyboard.fontFamily);
        font.setPointSizeF(keyboard.smallKeys.contains(i) ? 6.75 : keyboard.fontPoints);
        button->setFont(font);
        button->setStyleSheet(QStringLiteral("QPushButton { background: black; color: white; border: 1px solid gray; }"
                                             "QPushButton:pressed { background: #404040; }"));
        const int code = keyboard.keyCodes.value(i);
        // The routine is tested at click time, since an empty std::function would throw if called.
        connect(button, &QPushButton::clicked, this, [this, code] {
            if (insertCode)
                insertCode(code);
        });
        keys.append(button);
    }
    // A glyph wider than its key in the fonts in use is drawn smaller, so the key shows it whole.
    for (QPushButton *key : std::as_const(keys)) {
        QFont font = key->font();
        // Each pass takes 0.75 point off until the text fits or the size reaches 5 or below, for
        // example 8, 7.25, 6.5, 5.75, 5.
        while (WidthForText(key) > RoomForText(key) && font.pointSizeF() > 5) {
            font.setPointSizeF(font.pointSizeF() - 0.75);
            key->setFont(font);
        }
    }
    // The size must be set before the close button is placed, since its position is taken from
    // width().
    setFixedSize(TwipsToPixelsX(geometry.width), TwipsToPixelsY(geometry.height));

    ToolbarClose = new QToolButton(this);
    ToolbarClose->setObjectName(QStringLiteral("close"));
    ToolbarClose->setToolTip(QStringLiteral("close"));
    ToolbarClose->setIcon(CloseCross());
    ToolbarClose->setIconSize(QSize(6, 5));
    ToolbarClose->setAutoRaise(true);
    ToolbarClose->setFocusPolicy(Qt::NoFocus);
    // The button is two pixels shorter than the caption bar and set one pixel down, so it sits
    // inside the bar's top and bottom lines.
    ToolbarClose->setFixedSize(12, KeyboardCaptionHeight - 2);
    ToolbarClose->move(width() - ToolbarClose->width() - 2, 1);
    // With WA_DeleteOnClose, which KeyboardF sets, closing also deletes the window.
    connect(ToolbarClose, &QToolButton::clicked, this, &QWidget::close);
}

void OnScreenKeyboard::paintEvent(QPaintEvent *)
{
    // The caption bar and the frames lie over the keys' outer edges.
    QPainter painter(this);
    // The caption and border colours change with activation, which is why changeEvent repaints.
    const bool active = isActiveWindow();
    const QPalette &colours = palette();
    const QColor border = active ? QColor(Qt::black) : colours.color(QPalette::Inactive, QPalette::WindowText);
    const int w = width();
    const int h = height();
    painter.fillRect(0, 0, w, KeyboardCaptionHeight,
                     active ? QColor(0, 0, 192) : colours.color(QPalette::Inactive, QPalette::Highlight));
    // The thin dark lines along the caption's top, bottom and right edge.
    painter.fillRect(2, 0, w, 1, border);
    painter.fillRect(2, KeyboardCaptionHeight - 1, w, 1, border);
    painter.fillRect(w - 2, 0, 2, KeyboardCaptionHeight, border);
    const QColor outer(64, 64, 64);
    const QColor inner(192, 192, 192);
    // A two-pixel dark outer frame runs down both sides and along the bottom. A light inner frame
    // sits inside it, its sides h-15 high so they run from the caption to the outer bottom.
    painter.fillRect(0, KeyboardCaptionHeight, 2, h, outer);
    painter.fillRect(w - 2, KeyboardCaptionHeight, 2, h, outer);
    painter.fillRect(0, h - 2, w, 2, outer);
    painter.fillRect(2, KeyboardCaptionHeight, w - 4, 2, inner);
    painter.fillRect(2, KeyboardCaptionHeight, 2, h - 15, inner);
    painter.fillRect(2, h - 4, w - 4, 2, inner);
    painter.fillRect(w - 4, KeyboardCaptionHeight, 2, h - 15, inner);
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPointSizeF(6.75);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(colours.color(QPalette::Base));
    painter.drawText(QRect(0, 0, w, KeyboardCaptionHeight), Qt::AlignLeft | Qt::AlignTop, keyboard.title);
}

void OnScreenKeyboard::changeEvent(QEvent *event)
{
    // Without this repaint, the caption would keep its old active or inactive colours.
    if (event->type() == QEvent::ActivationChange)
        update();
    QWidget::changeEvent(event);
}

void OnScreenKeyboard::mousePressEvent(QMouseEvent *event)
{
    // Wayland moves windows only itself.
    if (QWindow *handle = windowHandle(); handle && QGuiApplication::platformName() == QLatin1String("wayland")) {
        handle->startSystemMove();
        return;
    }
    // Presses on a key go to its button, so only the caption and the uncovered margins start a
    // drag here.
    Dragging = true;
    dragOffset = event->globalPosition().toPoint() - pos();
}

void OnScreenKeyboard::mouseMoveEvent(QMouseEvent *event)
{
    const bool onCaption = event->position().y() < KeyboardCaptionHeight;
    // The window follows the pointer only during a drag, and only over the caption or with just
    // the left button held.
    if (Dragging && (onCaption || event->buttons() == Qt::LeftButton))
        move(event->globalPosition().toPoint() - dragOffset);
}

void OnScreenKeyboard::mouseReleaseEvent(QMouseEvent *event)
{
    // The drag ends on a release over the caption or of the left button.
    if (event->position().y() < KeyboardCaptionHeight || event->button() == Qt::LeftButton)
        Dragging = false;
}

OnScreenKeyboard &KeyboardF(KeyboardKind kind, const OnScreenKeyboard::InsertCode &insert)
{
    // One holder per KeyboardKind, indexed by the enum's value.
    static SingleWindow<OnScreenKeyboard> instances[5];
    // The factory runs only when a window is built, so the keys use the routine given at that
    // time; insert from later calls goes unused.
    return *instances[int(kind)].instance([&] {
        auto *window = new OnScreenKeyboard(kind, insert);
        window->setAttribute(Qt::WA_DeleteOnClose);
        return window;
    });
}
