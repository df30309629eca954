#include "platform/forms/WindowLifetime.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace {

QList<QPointer<QWidget>> &kept()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

void deleteKept()
{
    const QList<QPointer<QWidget>> windows = std::exchange(kept(), {});
    for (const QPointer<QWidget> &window : windows)
        delete window.data();
}

} // namespace

void DeleteWithApplication(QWidget *window)
{
    // The routines run once, when the application is destroyed; the first window kept after that adds it again.
    if (kept().isEmpty())
        qAddPostRoutine(deleteKept);
    // Windows destroyed meanwhile leave null entries; a window made and destroyed over and over must not grow the list.
    kept().removeAll(QPointer<QWidget>());
    kept().append(window);
}
