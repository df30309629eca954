#include "quillery/core/MainWindowServices.h"

namespace {

MainWindowServices *g_services = nullptr;

} // namespace

void InstallMainWindowServices(MainWindowServices *services)
{
    g_services = services;
}

MainWindowServices *InstalledMainWindowServices()
{
    return g_services;
}

QWidget *ServicedMainWindow()
{
    return g_services ? g_services->Window() : nullptr;
}
