#pragma once

// The reader's windows as the main window shows them by name: each entry
// creates its window on first use and brings an open one to the front.

#include <QString>
#include <QVariantList>
#include <functional>
#include <utility>
#include <vector>

class QWidget;
class ReaderScreen;

struct ReaderWindowHooks
{
    QWidget *mainWindow = nullptr;
    ReaderScreen *screen = nullptr;
    // Opens a help page: Russian page, English page, caption, width, height, anchor, left, top.
    std::function<void(const QVariantList &args)> showHelp;
};

std::vector<std::pair<QString, std::function<bool(const QVariantList &)>>> ReaderWindowOwners(const ReaderWindowHooks &hooks);
