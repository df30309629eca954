#pragma once

#include "quillery/mainwin/MainMenuTree.h"

#include <QHash>
#include <QPoint>
#include <QWidget>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class QTimer;

// A window that is never shown: it owns pop-up menus built from a menu tree and the one-shot
// timers that pop a menu up once the current menu or mouse event has ended.
class PopupMenuWindow : public QWidget
{
    Q_OBJECT

public:
    // `click` runs the command of a chosen item at the point the menu was popped up for.
    PopupMenuWindow(const QString &name, const std::vector<MainMenuItem> &items,
                    std::function<void(const MainMenuItem &, const QPoint &)> click, QWidget *owner);

    // A root menu or submenu by its control name.
    QMenu *Menu(const QString &name) const;
    // An item or separator by its control name (null when there is none).
    QAction *Item(const QString &name) const;
    // Shows the menu at the mouse and returns at once; its commands work at `commandPoint`,
    // a client point of the book view.
    void PopUp(const QString &menuName, const QPoint &commandPoint = {});
    // A timer that switches itself off on its first tick.
    QTimer *AddTimer(const QString &name, int intervalMs, std::function<void()> tick);
    QTimer *Timer(const QString &name) const;

private:
    QHash<QString, QMenu *> menus_;
    QHash<QString, QAction *> items_;
    QHash<QString, QTimer *> timers_;
    QPoint commandPoint_;
};
