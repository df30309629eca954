// The start of the program: the window's Load event, InitMainForm and the
// choice of the first book.
#include "platform/files/ProgramFolder.h"
#include "platform/web/HtmlDocument.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/BrowserZoom.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/InstanceCounter.h"
#include "quillery/core/KeptRecentBooks.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/RecentBooks.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SettingsFile.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/ViewScrollState.h"
#include "quillery/mainwin/BookOpeningState.h"
#include "quillery/mainwin/Form1.h"
#include "quillery/mainwin/HiddenBrowsers.h"
#include "quillery/mainwin/StartupChoice.h"
#include "quillery/text/BookPageHead.h"
#include "quillery/text/CharsetLanguageFunctions.h"
#include "quillery/windows/MsgForm.h"
#include "quillery/windows/ScreenMeasures.h"
#include "quillery/windows/SettingsWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>

void Form1Window::Form_Load(const QString &commandLine)
{
    InitMainForm(commandLine);
    if (SubclassMainWindow && !Hooked) {
        HookWindow(this, *this);
        Hooked = true;
    }
}

void Form1Window::InitMainForm(const QString &commandLine)
{
    StartupInProgress = true;
    SetProgramFolderAtStart(ProgramFileFolder());
    // The program's own blank pages: one that cannot be written only leaves its view empty.
    static_cast<void>(WriteBlankBookFile(QString()));

    // A further copy runs on the built-in defaults and never reads the settings file.
    SecondInstance = RegisterRunningCopy() == QLatin1String("increase");
    InitMainDefinitions(ReadScreenMeasures());
    RestoreSettings(this, this, SecondInstance);
    // Books saved in a run that ended without its shutdown come first, so that the
    // start opens the most recent of them.
    if (!SecondInstance && !AddSavedBooksToRecent(0, RescuedBooks()).isEmpty())
        FixInvalidRecentPositions();
    settingsSeen_ = SettingsFileStamp();
    ReadInputLanguageSetting();
    ShownDocumentCharset = [this] { return FileDoc ? FileDoc->charset() : QString(); };
    ShownDocumentText = [this] { return FileDoc ? FileDoc->body().innerText() : QString(); };

    WBzoom = WBzoomBrowser;
    TestIeZoom();
    BuildMainToolbar();
    static_cast<void>(WriteBlankBookFile(ClipEmptyFile));
    DhPaste->move(static_cast<int>(OffScreenLeft / TwipsPerPixelX), 0);
    DhPaste->Navigate(QStringLiteral("file://") + ClipEmptyFile);
    ShowHideUpperMenu(QLatin1String(ShowMenuBar ? "show" : "hide"));

    setWindowTitle(QStringLiteral(" ...loading Quillery..."));
    show();
    repaint();
    OpenFirstBook(commandLine);
}

void Form1Window::OpenFirstBook(const QString &commandLine)
{
    if (!commandLine.isEmpty()) {
        SecondInstance = false;
        QString path = BookPathFromCommandLine(commandLine);
        // A path relative to the folder the program was started from.
        if (QFileInfo(path).isRelative() && QFileInfo::exists(path))
            path = QDir::current().absoluteFilePath(path);
        // A fresh view for a book named on the command line.
        VScrollValueSaved = 0;
        // The place the settings hold is that of the last book read, not this one's.
        ReadingPosition = SavedReadingPosition = 0;
        ViewZoom = 1;
        ViewTextColor = QStringLiteral("000000");
        ViewBackColor = QStringLiteral("FFFFFF");
        ScrollMode = QStringLiteral("PM");
        SetPageScrollBarShown(true);
        CurrentBookFile = path;
        Show_book(OpenRequest {GetLongPath(path), OpeningMode::NewBook});
        return;
    }
    const bool second = SecondInstance;
    SecondInstance = false;
    const FirstBookChoice choice = ChooseFirstBook(second);
    OpeningMode mode = OpeningMode::Shown;
    if (choice.firstRun) {
        mode = OpeningMode::FirstRunBook;
        FirstRunPending = true;
    }
    if (!choice.message.isEmpty())
        MyMsgBox(choice.message);
    if (choice.reopenLastBook) {
        setWindowTitle(QStringLiteral(" ...loading last book..."));
        repaint();
        mode = OpeningMode::ReopenLastBook;
    }
    Show_book(OpenRequest {choice.path, mode});
}
