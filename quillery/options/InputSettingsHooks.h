#pragma once

#include <functional>

// The windows the settings dialog opens that live above it: the main window installs them.
struct InputSettingsHooks
{
    enum Window { Colors, Icons };
    std::function<void(Window)> show;
};

void InstallInputSettingsHooks(InputSettingsHooks hooks);
void RunInputSettingsHook(InputSettingsHooks::Window window);
