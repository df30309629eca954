// What the book windows need of the main window, installed by it once: opening
// a book, and the live document of the open book. Until installed, opening does
// nothing and there is no document.
#pragma once

#include <QString>

#include <functional>

class HtmlDocument;
class QListWidget;
class QWidget;

struct BookWindowHost
{
    // Starts a new book and shows the file; false when the user kept the book on view
    // (the save question cancelled, or its save failed).
    std::function<bool(const QString &path)> openBook;
    std::function<HtmlDocument *()> document; // the open book, or null
    std::function<void(bool shown)> editorCover; // covers the editor during long work
    QWidget *mainWindow = nullptr; // the windows are placed beside it
};

void InstallBookWindowHost(BookWindowHost host);
const BookWindowHost &BookWindows();

// Hands a file to the outside converter "morvane" ("-r" and the path as two
// arguments, started in the program folder without waiting); does nothing when
// the converter is neither in the Tools folder nor on the PATH.
void StartMorvane(const QString &path);

// Inserts `path` into `list` in ascending order without regard to case.
void InsertPathSorted(QListWidget *list, const QString &path);
