#include "quillery/findwin/StopOnlyInput.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

bool IsFocusKey(const QKeyEvent *key)
{
    const Qt::KeyboardModifiers others = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && others == Qt::NoModifier;
}

} // namespace

StopOnlyInput::StopOnlyInput(QWidget *stopButton)
    : stop(stopButton)
{
    QCoreApplication::instance()->installEventFilter(this);
}

StopOnlyInput::~StopOnlyInput()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool StopOnlyInput::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
        // Menu and toolbar commands come as shortcuts to their actions.
        return watched != stop;
    case QEvent::KeyPress:
        // Tab and Shift+Tab lead the keyboard to the stop button, wherever the
        // focus stands, and leave it there; Space there stops the run.
        if (watched->isWidgetType() && stop && IsFocusKey(static_cast<QKeyEvent *>(event))) {
            if (watched != stop) {
                stop->activateWindow();
                stop->setFocus(Qt::TabFocusReason);
            }
            return true;
        }
        return watched->isWidgetType() && watched != stop;
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // A window hands its input on to the widget it is meant for, which is
        // where it is dropped.
        return watched->isWidgetType() && watched != stop;
    default:
        return false;
    }
}
