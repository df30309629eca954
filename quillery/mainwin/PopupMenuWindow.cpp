/*
 * Turns a flat item list into a hidden widget holding one QMenu per menu name, with named actions
 * and timers kept in lookups by name. A click on any item that is neither separator nor submenu
 * calls the given handler with the item and the point stored by the last PopUp, so PopUp sets that
 * point before the menu shows.
 */
#include "quillery/mainwin/PopupMenuWindow.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QTimer>

PopupMenuWindow::PopupMenuWindow(const QString &name, const std::vector<MainMenuItem> &items,
                                 std::function<void(const MainMenuItem &, const QPoint &)> click, QWidget *owner)
    : QWidget(owner)
{
    setObjectName(name);
    hide();
    // Creates each menu on its first request, whether an item or a sub() entry asks first, so a
    // name always maps to one QMenu owned by this widget.
    const auto menuFor = [this](const QString &menuName) {
        QMenu *&menu = menus_[menuName];
        if (!menu) {
            menu = new QMenu(this);
            menu->setObjectName(menuName);
        }
        return menu;
    };
    for (const MainMenuItem &item : items) {
        QMenu *menu = menuFor(item.menu);
        QAction *action = nullptr;
        if (item.kind == MainMenuItem::Kind::Separator) {
            action = menu->addSeparator();
        } else if (item.kind == MainMenuItem::Kind::Submenu) {
            QMenu *submenu = menuFor(item.name);
            submenu->setTitle(item.caption);
            action = menu->addMenu(submenu);
        } else {
            // An "&" in a caption is shown, never a mnemonic.
            action = menu->addAction(QString(item.caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
            // item is captured by reference, so the list passed in must outlive this widget.
            connect(action, &QAction::triggered, this, [this, click, &item] { click(item, commandPoint_); });
        }
        if (!item.name.isEmpty()) {
            action->setObjectName(item.name);
            items_.insert(item.name, action);
        }
        action->setVisible(!item.hidden);
        action->setEnabled(!item.disabled);
    }
}

QMenu *PopupMenuWindow::Menu(const QString &name) const
{
    return menus_.value(name);
}

QAction *PopupMenuWindow::Item(const QString &name) const
{
    return items_.value(name);
}

void PopupMenuWindow::PopUp(const QString &menuName, const QPoint &commandPoint)
{
    commandPoint_ = commandPoint;
    if (QMenu *menu = Menu(menuName))
        menu->popup(QCursor::pos());
}

QTimer *PopupMenuWindow::AddTimer(const QString &name, int intervalMs, std::function<void()> tick)
{
    // The timer is single-shot and not started here; the caller starts it, and it can be found
    // later through Timer(name).
    auto *timer = new QTimer(this);
    timer->setObjectName(name);
    timer->setSingleShot(true);
    timer->setInterval(intervalMs);
    connect(timer, &QTimer::timeout, this, std::move(tick));
    timers_.insert(name, timer);
    return timer;
}

QTimer *PopupMenuWindow::Timer(const QString &name) const
{
    return timers_.value(name);
}
