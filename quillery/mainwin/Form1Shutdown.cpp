// The end of the program: the two-pass close, ShutdownProgram and the copy of
// the last book kept for the next start.
#include "platform/files/ProgramFolder.h"
#include "quillery/core/InterfaceText.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/BrowserZoom.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/InstanceCounter.h"
#include "quillery/core/InstanceState.h"
#include "quillery/core/KeptRecentBooks.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/RecentBooks.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SettingsFile.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/fb2window/Fb2F.h"
#include "quillery/mainwin/Form1.h"
#include "quillery/mainwin/StartupChoice.h"
#include "quillery/mainwin/ToolFloatWindow.h"
#include "quillery/pictures/InsertHTMLPicture.h"
#include "quillery/windows/HelpPageViewer.h"
#include "quillery/windows/InfoWindows.h"
#include "quillery/windows/MsgForm.h"
#include "quillery/windows/SettingsWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <utility>

namespace {

// Window states as the settings keep them.
constexpr int NormalState = 0;
constexpr int MinimizedState = 1;
constexpr int MaximizedState = 2;

// The work files the program itself writes into its folder, removed by name.
const char *const ProgramWorkFiles[] = {"rb_00.rb", "0000_000.tmp0", "0000_001.tmp0"};

// The changes could not be saved at the close: the program stays open unless
// the user lets them go. True when the user closes without them.
bool UserClosesWithoutChanges()
{
    MsgBoxAnswer.clear();
    MyMsgBox(MsgBoxRequest {
        .Message = InterfaceText(u"изменения не удалось записать", u"The changes could not be saved.") + CrLf
            + InterfaceText(u"Quillery остаётся открытым, чтобы они не пропали. Закрыть без них?",
                            u"Quillery stays open so that they are not lost. Close without them?"),
        .Caption = InterfaceText(u"Leafwright предупреждение", u"Leafwright message"),
        .FirstButton = InterfaceText(u"остаться", u"stay open"),
        .SecondButton = InterfaceText(u"закрыть без записи", u"close without saving")});
    return MsgBoxAnswer == QLatin1String("no");
}

// Saved work that could not be copied out of `folder` stays there for the next start.
void ReportWorkFolderKept(const QString &folder)
{
    MyMsgBox(RussianInterface
                 ? QStringLiteral("сохранённые изменения не удалось перенести; они остаются в папке") + CrLf + folder
                       + CrLf + QStringLiteral("и вернутся в список последних книг при следующем запуске")
                 : QStringLiteral("saved changes could not be kept for the next start; they stay in") + CrLf + folder
                       + CrLf + QStringLiteral("and come back in the recent books at the next start"));
}

} // namespace

void Form1Window::closeEvent(QCloseEvent *event)
{
    // While hooked, the first request only removes the hook; the timer asks again a moment later.
    if (Hooked) {
        event->ignore();
        Hooked = false;
        unhookedForClose_ = true;
        UnhookWindow(this);
        TimerEndAll->start();
        return;
    }
    if (closing_) {
        event->accept();
        return;
    }
    // Each copy asks about its own book before anything ends; what it saved is kept.
    // A question closed without an answer (Escape, its close button) cancels the close;
    // so does a save that failed (a full disk), unless the user lets the changes go.
    const SaveQuestion answer = AskToSaveChangedBook();
    if (answer == SaveQuestion::Cancelled || (answer == SaveQuestion::SaveFailed && !UserClosesWithoutChanges())) {
        event->ignore();
        if (std::exchange(unhookedForClose_, false)) {
            HookWindow(this, *this);
            Hooked = true;
        }
        return;
    }
    closing_ = true;
    closedAfterFailedSave_ = answer == SaveQuestion::SaveFailed;
    MainWindowState = isMaximized() ? MaximizedState : isMinimized() ? MinimizedState : NormalState;
    ShutdownProgram();
    event->accept();
}

void Form1Window::ShutdownProgram()
{
    QApplication::restoreOverrideCursor();
    SaveToolbarLayout();
    UpdateInstanceCount(QStringLiteral("decrease"));
    const bool lastCopy = InstanceCount < 1;
    const bool ownBook = ShowsOwnBook();
    const auto writeSettings = [this] {
        StartInEditorMode = ReaderMode ? 0 : -1;
        if (SaveSettings(this)) {
            RemoveOldKeptBook();
            return true;
        }
        ReportFileNotSaved(SettingsFile);
        return false;
    };

    UnloadInfoBoxF();
    UnloadShowHelpForm();
    // Windows of their own (find, the book searcher, join books, the fragment editor and the
    // like) end with the program: one left open would keep it running without its main window.
    // Closed now, what they store as they close (a folder, options, a width) goes into the
    // settings written below. The floating tool window stays until its place has been read.
    if (Fb2FExists())
        Fb2F().close();
    if (PictureWindowOpen)
        InsertHTMLPicture().close();
    for (QWidget *window : QApplication::topLevelWidgets()) {
        const bool toolWindow = ToolFloatFLoaded() && window == ToolFloatF();
        if (window != this && !toolWindow && window->isVisible())
            window->close();
    }

    if (lastCopy) {
        StoreShownBookPosition();
        if (ShowToolFloat && ToolFloatFLoaded()) {
            const QWidget *tool = ToolFloatF();
            const double screenTw = ScreenWidthPx * TwipsPerPixelX;
            double left = tool->x() * TwipsPerPixelX;
            const double width = tool->frameGeometry().width() * TwipsPerPixelX;
            if (left + width > screenTw)
                left = screenTw - width;
            ToolFloatLeft = static_cast<float>(left);
            ToolFloatTop = static_cast<float>(tool->y() * TwipsPerPixelY);
        }
        const QString temp = ProgramFolder + QStringLiteral("/Temp");
        bool savedWorkKept = KeepBooksForNextRun(ownBook, temp);
        // Copies killed while this one ran left what they saved in Temp.
        const RescuedWork rescued = RescueSavedWorkFolders(temp, InstanceTempFolder);
        if (!rescued.notRescued.isEmpty()) {
            ReportFileNotSaved(rescued.notRescued.join(CrLf));
            savedWorkKept = false;
        }
        static_cast<void>(AddSavedBooksToRecent(RecentBookNames.value(0) == QLatin1String("Empty") ? 0 : 1,
                                                rescued.keptFolders));
        HTW = nullptr;
        // Saved work that could not be kept elsewhere stays in Temp: the next
        // start moves it to the kept books.
        if (!savedWorkKept)
            ReportWorkFolderKept(temp);
        RemoveTemporaryPlaces(savedWorkKept);
        // Kept books that no entry names any more go once the settings name the ones that stay.
        if (writeSettings())
            RemoveUnlistedKeptBooks();
        SetBrowserZoom();
    } else {
        // A copy that ends before others keeps its book and names it in the
        // settings, so that neither goes with its folder.
        bool savedWorkKept = true;
        if (ownBook && RecentBookNames.value(0) != QLatin1String("Empty")) {
            savedWorkKept = KeepBooksForNextRun(ownBook, InstanceTempFolder);
            writeSettings();
        }
        // Saved work that could not be kept stays in the copy's folder, for the
        // next copy that ends or starts alone to move to the kept books.
        if (!savedWorkKept)
            ReportWorkFolderKept(InstanceTempFolder);
        else if (!InstanceTempFolder.isEmpty())
            FileOperation(FoDeleteFolderTree, InstanceTempFolder);
    }
    FileOperation(FoDeleteFiles, ProgramFolder + QStringLiteral("/IEzoomTest.htm"));
    if (ToolFloatFLoaded())
        UnloadToolFloatF();
}

QString Form1Window::SettingsFileStamp()
{
    const QFileInfo file(SettingsFile);
    if (!file.exists())
        return QString();
    return QString::number(file.lastModified().toMSecsSinceEpoch()) + QLatin1Char('/')
        + QString::number(file.size());
}

bool Form1Window::SettingsOfOtherCopies() const
{
    return !SettingsMayBeWritten() || SettingsFileStamp() != settingsSeen_;
}

bool Form1Window::ShowsOwnBook() const
{
    return !CurrentHtml0File.isEmpty() && CurrentBookName != FileOperation(FoNameWithoutExtension, BlankBookPath());
}

void Form1Window::StoreShownBookPosition()
{
    if (ShowsOwnBook())
        StoreRecentScrollPosition();
}

QString Form1Window::AdoptSettingsOfOtherCopies(bool ownBook)
{
    QList<RecentEntry> others;
    if (SettingsMayBeWritten()) {
        // This copy read the settings: its options, look and list stand, and the
        // books the other copies added come in behind its own.
        if (!ReadRecentEntriesOfSettingsFile(others))
            return QString();
        AddMissingRecentEntries(others, ownBook ? 1 : 0);
    } else {
        // A copy that ran on the defaults takes the settings the others kept.
        const bool readerMode = ReaderMode;
        RestoreSettings(nullptr, nullptr, false);
        ReaderMode = readerMode;
        others = TakeRecentListState().entries;
    }
    if (!ownBook) {
        // The book another copy kept in LastFile stays the first.
        const int first = others.isEmpty() ? -1 : RecentHtml0Files.indexOf(others.constFirst().html0File);
        if (first > 0)
            MoveRecentEntryToTop(first);
        return QString();
    }
    for (int i = 0; i < RecentBookNames.size(); ++i) {
        if (RecentHtml0Files.value(i) == CurrentHtml0File || RecentBookNames.value(i) != CurrentBookName
            || RecentBookFiles.value(i) != CurrentBookFile)
            continue;
        // A kept copy no newer than this copy's opening is the version this copy
        // started from (the last shutdown's book, say), not another copy's save.
        const QString kept = RecentHtml0Files.value(i);
        if (FileExists(kept) && QFileInfo(kept).lastModified() >= ShownBook.openedAt) {
            // The other copy's version takes the place of this copy's entry.
            RemoveRecentEntryQuietly(RecentHtml0Files.indexOf(CurrentHtml0File));
            MoveRecentEntryToTop(RecentHtml0Files.indexOf(kept));
            return kept;
        }
        // An older version gives way to this copy's, unless it holds saved edits.
        if (!HoldsSavedEdits(kept))
            RemoveRecentEntryQuietly(i);
        break;
    }
    // This copy's book comes first.
    const int own = RecentHtml0Files.indexOf(CurrentHtml0File);
    if (own > 0)
        MoveRecentEntryToTop(own);
    else if (own < 0)
        AddCurrentBookToRecent();
    return QString();
}

bool Form1Window::KeepBooksForNextRun(bool ownBook, const QString &goingFolder)
{
    // A copy on the blank page leaves the kept book and its recent entry as they are.
    bool keepOwn = ownBook && RecentBookNames.value(0) != QLatin1String("Empty");
    if (SettingsOfOtherCopies() && !AdoptSettingsOfOtherCopies(ownBook).isEmpty()) {
        // Another copy kept this book after it ended. A copy that saved nothing of
        // the book leaves that version in place; one that saved too keeps both.
        if (!ShownBook.savedSinceOpening)
            keepOwn = false;
        else
            KeepOtherCopysVersion();
    }
    QStringList going {goingFolder};
    if (keepOwn)
        going << LastFileFolder; // the open book takes the kept book's place
    const QStringList notKept = KeepRecentWorkingFiles(going);
    bool savedWorkKept = true;
    if (!notKept.isEmpty()) {
        ReportFileNotSaved(notKept.join(CrLf));
        for (const QString &working : notKept)
            savedWorkKept = savedWorkKept && !HoldsSavedEdits(working);
    }
    // A book saved in this run lives only in its work folder until LastFile holds it whole.
    if (keepOwn && !KeepLastBook() && ShownBook.savedSinceOpening)
        savedWorkKept = false;
    return savedWorkKept;
}

void Form1Window::KeepOtherCopysVersion()
{
    // Entry 0 names the other copy's version; a second entry keeps it, and
    // entry 0 goes to this copy's version.
    InsertRecentEntryCopy(0);
    const QString name = RecentBookNames[1] + (RussianInterface ? QStringLiteral(" (другая копия)")
                                                                : QStringLiteral(" (another copy)"));
    RecentBookNames[1] = name;
    MyMsgBox(RussianInterface ? QStringLiteral("Другая копия Quillery тоже записала эту книгу; её версия осталась в списке последних книг: ")
                                    + name
                              : QStringLiteral("Another copy of Quillery saved this book too; its version stays in the recent books: ")
                                    + name);
}

bool Form1Window::KeepLastBook()
{
    QDir::setCurrent(ProgramFolder);
    FileOperation(FoDeleteFolderTree, ProgramFolder + QStringLiteral("/RBpreview"));
    // The help page and a book shown from its own source need no copy.
    if (CurrentHtml0File.contains(QLatin1String("PagemoorHelp")) || CurrentHtml0File.isEmpty()
        || RecentHtml0Files.value(0) == RecentBookFiles.value(0))
        return true;
    // An empty working file is what a failed save leaves, never a book to keep.
    if (QFileInfo(CurrentHtml0File).size() <= 0)
        return true;
    if (CurrentBookExt != QLatin1String("html0") && CurrentBookExt != QLatin1String("htm"))
        CurrentBookExt = QStringLiteral("html0");
    // The old copy is replaced file by file, each through a temporary file renamed
    // over it; what is left of the old copy goes only once the new one is whole
    // and the settings name it (RemoveOldKeptBook).
    CreateFolderPath(LastFileFolder);
    const QString workFolder = FileOperation(FoFolderPart, CurrentHtml0File);
    const QString target = LastFileFolder + QLatin1Char('/') + CurrentBookName + QLatin1Char('.') + CurrentBookExt;
    // The last run's book opened from the recent list is edited where it is kept: it is in place already.
    if (QDir(workFolder) == QDir(LastFileFolder)) {
        if (!RecentHtml0Files.isEmpty())
            RecentHtml0Files[0] = CurrentHtml0File;
        return true;
    }
    QList<std::pair<QString, QString>> copies; // source, name in LastFileFolder
    if (QDir(workFolder) != QDir(ProgramFolder)) {
        FileOperation(FoDeleteFiles, workFolder + QStringLiteral("*.html"));
        for (const QString &file : FindFilesByMask(workFolder + QStringLiteral("*.*")))
            if (FileOperation(FoFileName, file) != QLatin1String("RocketSend.htm"))
                copies.append({file, FileOperation(FoFileName, file)});
    } else {
        copies.append({CurrentHtml0File, FileOperation(FoFileName, target)});
    }
    QStringList keptNames;
    for (const auto &[source, name] : copies) {
        if (!CopyFiles(source, LastFileFolder + QLatin1Char('/') + name)) {
            // After a failed save the user let the book go: that fault has been told once.
            if (!closedAfterFailedSave_)
                ReportFileNotSaved(LastFileFolder + QLatin1Char('/') + name);
            break;
        }
        keptNames << name;
    }
    const bool whole = keptNames.size() == copies.size();
    if (whole)
        keptBookFiles_ = keptNames;
    if (!RecentHtml0Files.isEmpty() && (whole || FileExists(target)))
        RecentHtml0Files[0] = target;
    return whole;
}

void Form1Window::RemoveOldKeptBook()
{
    // Only once the settings name the new copy: until then they may name the old one.
    if (keptBookFiles_.isEmpty())
        return;
    const QDir kept(LastFileFolder);
    for (const QString &name : kept.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (!keptBookFiles_.contains(name))
            FileOperation(QFileInfo(kept.filePath(name)).isDir() ? FoDeleteFolderTree : FoDeleteFiles,
                          kept.filePath(name));
    keptBookFiles_.clear();
}

void Form1Window::RemoveTemporaryPlaces(bool withTemp)
{
    for (const QString &folder : {withTemp ? ProgramFolder + QStringLiteral("/Temp") : QString(), LitCoverTmpFolder,
                                  ConverterWorkFolder, UnpackedHtmlsFolder, ProgramFolder + QStringLiteral("/InputCopy")})
        if (!folder.isEmpty())
            FileOperation(FoDeleteFolderTree, folder);
    for (const QString &file : {ImagePreviewTmpFile, RocketScreenBmpFile, PalmScreenBmpFile, BookFileTmpFile})
        if (!file.isEmpty())
            FileOperation(FoDeleteFiles, file);
    // Only the program's own work files, by name: the program folder may hold the user's books.
    for (const char *name : ProgramWorkFiles)
        FileOperation(FoDeleteFiles, ProgramFolder + QLatin1Char('/') + QLatin1String(name));
}
