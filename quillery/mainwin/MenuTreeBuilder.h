/*
 * Collects MainMenuItem records in writing order: in() sets the menu that later items go into, and
 * each helper appends one item whose command lambda captures its routine or window and arguments
 * by value, then ignores or forwards the menu's point. hidden() and disabled() change only the
 * item written last.
 */
#pragma once

#include "quillery/mainwin/MainMenuTree.h"

// Writes a menu tree as data, item after item, each menu's items in order.
struct MenuTreeBuilder
{
    using Kind = MainMenuItem::Kind;

    std::vector<MainMenuItem> items;
    // Empty until the first in() call; every item records the value current when it was written.
    QString menu;

    MenuTreeBuilder &in(const char *m)
    {
        menu = QLatin1String(m);
        return *this;
    }
    MenuTreeBuilder &sep(const char *name = nullptr)
    {
        // Separators get the caption "-"; a name is given only when a later step must find the
        // separator, as with hidden().
        items.push_back({menu, name ? QLatin1String(name) : QString(), QStringLiteral("-"), Kind::Separator, {}, {}});
        return *this;
    }
    // The item just written is hidden, or disabled, in the menu's definition.
    MenuTreeBuilder &hidden()
    {
        // Must follow at least one written item, since back() on an empty vector is undefined.
        items.back().hidden = true;
        return *this;
    }
    MenuTreeBuilder &disabled()
    {
        items.back().disabled = true;
        return *this;
    }
    MenuTreeBuilder &add(const char *name, const QString &caption, Kind kind, const QString &target = {},
                         std::function<void(const QPoint &)> command = {})
    {
        items.push_back({menu, QLatin1String(name), caption, kind, target, std::move(command)});
        return *this;
    }
    // Own captions are decoded as UTF-8, while the other helpers read their captions as Latin-1.
    MenuTreeBuilder &own(const char *name, const char *caption) { return add(name, QString::fromUtf8(caption), Kind::Own); }
    MenuTreeBuilder &sub(const char *name, const char *caption) { return add(name, QLatin1String(caption), Kind::Submenu); }
    // std::type_identity_t keeps args from being deduced, so Args come from the Entry alone and an
    // argument such as a string literal or bool converts to the routine's parameter type.
    template<typename... Args>
    MenuTreeBuilder &call(const char *name, const char *caption, const Entry<Args...> &routine,
                          std::type_identity_t<Args>... args)
    {
        return add(name, QLatin1String(caption), Kind::Routine, routine.Name(),
                   [routine, args...](const QPoint &) { RunCommand(routine, args...); });
    }
    // A routine that works at a point of the book view gets the menu's point in front of `args`.
    template<typename... Args>
    MenuTreeBuilder &call(const char *name, const char *caption, const Entry<QPoint, Args...> &routine,
                          std::type_identity_t<Args>... args)
    {
        return add(name, QLatin1String(caption), Kind::Routine, routine.Name(),
                   [routine, args...](const QPoint &at) { RunCommand(routine, at, args...); });
    }
    MenuTreeBuilder &form(const char *name, const char *caption, const WindowEntry &window,
                          FormShow show = FormShow::Shown)
    {
        return add(name, QLatin1String(caption), Kind::Window, window.Name(),
                   [window, show](const QPoint &) { ShowFormCommand(window, show); });
    }
    // FormatSelectionAs(kind, breakBefore, breakAfter, breakAround, keepStyles).
    MenuTreeBuilder &formatAs(const char *name, const char *caption, const char *kind, bool before = false,
                              bool after = false, bool around = false, bool keepStyles = false)
    {
        return call(name, caption, Entries::FormatSelectionAs, QLatin1String(kind), before, after, around, keepStyles);
    }
    MenuTreeBuilder &formatText(const char *name, const char *caption, const char *kind)
    {
        return call(name, caption, Entries::FormatSelectedText, QLatin1String(kind));
    }
};
