// The routines and windows of the book's marks and information, as the main
// window reaches them through their entries.
#pragma once

#include "quillery/book/FileDocFunctions.h"
#include "quillery/core/MainWindowEntries.h"

#include <QDateTime>
#include <QRect>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QWidget;

struct BookInfoEntryHooks
{
    QWidget *mainWindow = nullptr; // owns the section navigator
    std::function<HtmlDocument *()> document; // the book on view, or null
    std::function<Selection *()> selection;
    LongOperationFrame frame;
    std::function<void()> removeAllPageBreaks;
    // Keeps the mark state for the menus, and brings the menus up to date.
    std::function<void(const SectionMarkState &)> storeSectionState;
    std::function<void()> updateSectionMenus;
    std::function<void()> updateNbspMenus;
    std::function<bool()> findWindowOpen;
    std::function<std::pair<qint64, QDateTime>()> inputFile;
    std::function<QRect()> mainWindowTwips;
};

std::vector<EntryOwner> BookInfoEntryOwners(const BookInfoEntryHooks &hooks);
