/*
 * Keeps one installed pointer per main-window interface in file-local storage. Each Install call
 * overwrites the previous pointer, and each getter returns it as it is: null until one is
 * installed, or after nullptr is installed.
 */
#include "quillery/core/MainWindowServices.h"

namespace {

StatusServices *g_status = nullptr;
ShownDocument *g_document = nullptr;
RecentBooksMenu *g_recentMenu = nullptr;

} // namespace

void InstallStatusServices(StatusServices *services)
{
    g_status = services;
}

StatusServices *InstalledStatusServices()
{
    return g_status;
}

void InstallShownDocument(ShownDocument *document)
{
    g_document = document;
}

ShownDocument *InstalledShownDocument()
{
    return g_document;
}

void InstallRecentBooksMenu(RecentBooksMenu *menu)
{
    g_recentMenu = menu;
}

RecentBooksMenu *InstalledRecentBooksMenu()
{
    return g_recentMenu;
}
