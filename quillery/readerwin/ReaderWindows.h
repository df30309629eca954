#pragma once

// The reader's windows as the main window shows them by name: each entry
// creates its window on first use and brings an open one to the front.

#include "quillery/core/MainWindowEntries.h"

#include <QString>
#include <functional>
#include <vector>

class QWidget;
class ReaderScreen;

struct ReaderWindowHooks
{
    QWidget *mainWindow = nullptr;
    ReaderScreen *screen = nullptr;
    // Opens a help page: Russian page, English page, caption, width, height, anchor, left, top.
    std::function<void(const QString &rus, const QString &eng, const QString &caption, float width, float height,
                       const QString &anchor, float left, float top)>
        showHelp;
    std::function<void()> closeHelp; // unloads the help window, whatever page it shows
};

std::vector<EntryOwner> ReaderWindowOwners(const ReaderWindowHooks &hooks);
