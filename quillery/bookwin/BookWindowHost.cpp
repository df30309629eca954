/*
 * Keeps the installed BookWindowHost in one function-local static, which InstallBookWindowHost
 * replaces whole and BookWindows reads, and adds two small helpers for the book windows.
 */
#include "quillery/bookwin/BookWindowHost.h"

#include "platform/files/ProgramFolder.h"
#include "platform/process/OutsidePrograms.h"

#include <QListWidget>
#include <QString>

namespace {
BookWindowHost &host()
{
    static BookWindowHost installed;
    return installed;
}
} // namespace

void InstallBookWindowHost(BookWindowHost installed)
{
    host() = std::move(installed);
}

const BookWindowHost &BookWindows()
{
    return host();
}

void StartMorvane(const QString &path)
{
    const QString morvane = FindOutsideProgram(QStringLiteral("morvane"));
    if (!morvane.isEmpty())
        StartOutsideProgram(morvane, {QStringLiteral("-r"), path}, ProgramFolder);
}

void InsertPathSorted(QListWidget *list, const QString &path)
{
    int low = 0;
    int high = list->count();
    // Binary search for the first row that sorts after path, so an equal name goes after the
    // existing ones: inserting "b" into a, C lands at row 1.
    while (low < high) {
        const int middle = (low + high) / 2;
        if (QString::compare(list->item(middle)->text(), path, Qt::CaseInsensitive) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    list->insertItem(low, path);
}
