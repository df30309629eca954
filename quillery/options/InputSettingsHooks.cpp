/*
 * Holds the window opener the main window installs and calls it; with none installed, a request
 * does nothing.
 */
#include "quillery/options/InputSettingsHooks.h"

namespace {
InputSettingsHooks g_hooks;
}

void InstallInputSettingsHooks(InputSettingsHooks hooks)
{
    g_hooks = std::move(hooks);
}

void RunInputSettingsHook(InputSettingsHooks::Window window)
{
    if (g_hooks.show)
        g_hooks.show(window);
}
