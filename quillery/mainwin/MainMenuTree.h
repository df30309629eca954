#pragma once

#include "quillery/mainwin/SubsystemEntries.h"

#include <QString>
#include <QVariantList>
#include <vector>

// The main window's menu bar as data: every item with its control name, its
// caption, the menu that holds it (in order) and what a click reaches.
struct MainMenuItem
{
    enum class Kind {
        Separator,
        Submenu,
        Routine, // calls `target` with `args` through the entry layer
        Window, // opens the window `target` the `show` way
        Own // the main window's own step list, by the item's name
    };
    QString menu; // the control name of the menu holding the item
    QString name; // empty for a separator
    QString caption;
    Kind kind = Kind::Own;
    QString target;
    QVariantList args;
    FormShow show = FormShow::Shown;
    bool hidden = false; // not shown until a routine shows it
    bool disabled = false;
};

// The nine top menus, in the menu bar's order, with their captions.
const std::vector<std::pair<QString, QString>> &TopMenus();
// Every item below the top menus, each menu's items in order.
const std::vector<MainMenuItem> &MainMenuItems();
