#include "quillery/findwin/StopOnlyInput.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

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
