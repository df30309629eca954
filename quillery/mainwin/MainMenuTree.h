#pragma once

#include "quillery/mainwin/SubsystemEntries.h"

#include <QPoint>
#include <QString>
#include <functional>
#include <vector>

// The main window's menu bar as data: every item with its control name, its
// caption, the menu that holds it (in order) and what a click reaches.
struct MainMenuItem
{
    enum class Kind {
        Separator,
        Submenu,
        Routine, // `command` calls the routine `target` through the entry layer
        Window, // `command` opens the window `target`
        Own // the main window's own step list, by the item's name
    };
    QString menu; // the control name of the menu holding the item
    QString name; // empty for a separator
    QString caption;
    Kind kind = Kind::Own;
    QString target; // the entry the command reaches
    // Given the point in the book view the command works at (where the last click was, or
    // where the context menu was opened); commands that work at no point ignore it.
    std::function<void(const QPoint &)> command;
    bool hidden = false; // not shown until a routine shows it
    bool disabled = false;
};

// The nine top menus, in the menu bar's order, with their captions.
const std::vector<std::pair<QString, QString>> &TopMenus();
// Every item below the top menus, each menu's items in order.
const std::vector<MainMenuItem> &MainMenuItems();
