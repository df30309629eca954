/*
 * Returns the first top-level window whose title matches exactly, or null; without a GUI
 * application there are no windows to search.
 */
#include "platform/forms/WindowLookup.h"

#include <QGuiApplication>
#include <QWindow>

QWindow *FindWindowByTitle(const QString &title)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return nullptr;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (window->title() == title)
            return window;
    }
    return nullptr;
}
