#pragma once

#include "quillery/mainwin/MainMenuTree.h"

// Writes a menu tree as data, item after item, each menu's items in order.
struct MenuTreeBuilder
{
    using Kind = MainMenuItem::Kind;

    std::vector<MainMenuItem> items;
    QString menu;

    MenuTreeBuilder &in(const char *m)
    {
        menu = QLatin1String(m);
        return *this;
    }
    MenuTreeBuilder &sep(const char *name = nullptr)
    {
        items.push_back({menu, name ? QLatin1String(name) : QString(), QStringLiteral("-"), Kind::Separator, {}, {},
                         FormShow::Shown});
        return *this;
    }
    // The item just written is hidden, or disabled, in the menu's definition.
    MenuTreeBuilder &hidden()
    {
        items.back().hidden = true;
        return *this;
    }
    MenuTreeBuilder &disabled()
    {
        items.back().disabled = true;
        return *this;
    }
    MenuTreeBuilder &add(const char *name, const QString &caption, Kind kind, const char *target = nullptr,
                 QVariantList args = {}, FormShow show = FormShow::Shown)
    {
        items.push_back({menu, QLatin1String(name), caption, kind, target ? QLatin1String(target) : QString(),
                         std::move(args), show});
        return *this;
    }
    MenuTreeBuilder &own(const char *name, const char *caption) { return add(name, QString::fromUtf8(caption), Kind::Own); }
    MenuTreeBuilder &sub(const char *name, const char *caption) { return add(name, QLatin1String(caption), Kind::Submenu); }
    MenuTreeBuilder &call(const char *name, const char *caption, const char *routine, QVariantList args = {})
    {
        return add(name, QLatin1String(caption), Kind::Routine, routine, std::move(args));
    }
    MenuTreeBuilder &form(const char *name, const char *caption, const char *window, FormShow show = FormShow::Shown)
    {
        return add(name, QLatin1String(caption), Kind::Window, window, {}, show);
    }
    // FormatSelectionAs(kind, breakBefore, breakAfter, breakAround, false).
    MenuTreeBuilder &formatAs(const char *name, const char *caption, const char *kind, bool before = false,
                      bool after = false, bool around = false)
    {
        return call(name, caption, "FormatSelectionAs", {QLatin1String(kind), before, after, around, false});
    }
    MenuTreeBuilder &formatText(const char *name, const char *caption, const char *kind)
    {
        return call(name, caption, "FormatSelectedText", {QLatin1String(kind)});
    }
};
