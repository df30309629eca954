// Opening a book: the input checks, the safety copy, the book's work folder,
// the importer, and the navigation of the book view to the working file.
#include "platform/files/ProgramFolder.h"
#include "platform/process/OutsidePrograms.h"
#include "platform/scoped/ScopedChange.h"
#include "platform/web/HtmlDocument.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/InstanceCounter.h"
#include "quillery/core/KeptRecentBooks.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/RecentBooks.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/core/TextConstants.h"
#include "quillery/core/ViewScrollState.h"
#include "quillery/import/ArchiveInput.h"
#include "quillery/import/ImportDrivers.h"
#include "quillery/mainwin/BookImportDispatch.h"
#include "quillery/mainwin/BookOpeningState.h"
#include "quillery/mainwin/Form1.h"
#include "quillery/mainwin/StartupChoice.h"
#include "quillery/mainwin/SubsystemEntries.h"
#include "quillery/text/BookPageHead.h"
#include "quillery/windows/MsgForm.h"

#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QUrl>
#include <utility>

namespace {

// A document that never reports its reload is not waited for longer than this.
constexpr int DesignModeOffWaitMs = 10000;
constexpr qint64 SmallestBookBytes = 10;

QString InputCopyFolder()
{
    return ProgramFolder + QStringLiteral("/InputCopy");
}

bool IsEnglish()
{
    return !SwitchOn(RussianInterface);
}

QString ProgramFolderNotWritableText()
{
    return (IsEnglish() ? QStringLiteral("the program folder cannot be written: ")
                        : QStringLiteral("папка программы недоступна для записи: "))
        + ProgramFolder;
}

} // namespace

void Form1Window::CheckInputFile(QString &path, QString &ext, bool &ok)
{
    ok = false;
    if (path.startsWith(QLatin1String("http")) || path.startsWith(QLatin1String("ftp"))) {
        MyMsgBox(QStringLiteral("Web browsing is not currenly supported: ") + CrLf + path);
        return;
    }
    const QFileInfo info(path);
    if (!info.isFile()) {
        MyMsgBox(QStringLiteral("File not found: ") + CrLf + path);
        return;
    }
    if (info.size() < SmallestBookBytes) {
        MyMsgBox(QStringLiteral("Empty file: ") + CrLf + path);
        return;
    }
    ext = FileOperation(FoExtension, path).toLower();
    InputFileExt = ext;
    if (!SupportedInputExtensions().contains(ext)) {
        bool unpacked = false;
        CheckInputArchveFile(path, ext, unpacked);
        if (!unpacked) {
            // A damaged or refused archive has been reported already.
            if (ArchiveFailureShown)
                return;
            MyMsgBox((IsEnglish() ? QStringLiteral("Not supported input file format: ")
                                  : QStringLiteral("Неподдерживаемый формат входного файла: "))
                     + CrLf + path);
            return;
        }
        ext = FileOperation(FoExtension, path).toLower();
        InputFileExt = ext;
    }
    if (ext == QLatin1String("lit") && FindOutsideProgram(LitExtractorExe).isEmpty()) {
        MyMsgBox((IsEnglish() ? QStringLiteral("file not found: ") : QStringLiteral("файл не найден: ")) + CrLf
                 + LitExtractorExe);
        return;
    }
    CurrentBookName = FileOperation(FoNameWithoutExtension, path);
    ok = true;
}

void Form1Window::CheckInputArchveFile(QString &path, QString &ext, bool &ok)
{
    ok = ::CheckInputArchveFile(path, ext);
    ArchiveInput = ok;
}

void Form1Window::New_File_Open()
{
    StoreShownBookPosition();
    VScrollValueSaved = 0;
    // The place kept so far is the shown book's: the new book's entry starts at its own start.
    SavedReadingPosition = 0;
    nextOpening_ = OpeningMode::NewBook;
}

void Form1Window::Show_book(QString &path)
{
    // The mode New_File_Open armed applies to this opening only.
    const OpeningMode mode = std::exchange(nextOpening_, OpeningMode::Shown);
    Show_book(OpenRequest {path, mode});
}

bool Form1Window::Show_book(const OpenRequest &request)
{
    const ScopedChange running(showingBook_, true);
    nextOpening_ = OpeningMode::Shown;
    ShowStatusMessage(QStringLiteral("...preparing book..."), true, true);
    // Marks shown in the last book would go into this one's import and edits in place of
    // non-breaking spaces. Only the marks' state changes: the book on view is about to go.
    const bool nbspMarksWereShown = NbspVisible;
    if (nbspMarksWereShown)
        CallEntry(Entries::ShowNbspMarks, QStringLiteral("hide"), false, true);
    UnconvertedHtmlBook = false;

    // A failed opening puts the book on view back whole.
    const OpenBook kept = ShownBook;
    const QDateTime openingStarted = QDateTime::currentDateTime();
    ShownBook.mode = request.mode;
    ShownBook.opening = true;
    QString path = request.path;
    const QString &receivedPath = request.path;
    ArchiveInput = false;
    NbspMarksShown = false;
    InputTitleFound = false;
    ConverterIdle = true;
    InputFilePath.clear();
    TxtReformatInfo.clear();
    CurrentBookTitle.clear();
    CurrentBookAuthor.clear();
    ImportDuration = 0;
    CallEntry(Entries::Fb2SectionEditor_ClearTitles);
    CallEntry(Entries::ReadCleanerFileHeader);

    OwnNavigation = true;
    QString ext;
    bool ok = false;
    CheckInputFile(path, ext, ok);
    QString workingFile;
    bool skipChecks = false;
    QString failureReason;
    if (ok) {
        // In reader mode the reader's status cover would hide the opening's status texts.
        CallEntry(Entries::ShowEditorCover, QStringLiteral("show"));
        ok = PrepareWorkingFile(request.mode, path, ext, workingFile, skipChecks, failureReason);
    }

    if (ok && !skipChecks) {
        if (!FileExists(workingFile)) {
            MyMsgBox((IsEnglish() ? QStringLiteral("cannot convert to Leafwright format")
                                  : QStringLiteral("преобразование в формат Leafwright невозможно"))
                     + CrLf + path);
            ok = false;
        } else if (!UnconvertedHtmlBook && FileOperation(FoExtension, workingFile).toLower() != QLatin1String("html0")
                   && !path.contains(QLatin1String("PagemoorHelp.htm"))) {
            MyMsgBox(QStringLiteral("error processing file"));
            ok = false;
        }
    }

    const QString input = InputFilePath;
    if (ok) {
        RecordBook(request, path, workingFile);
        InputFileExt = kept.inputExt;
        ShownBook.savedSinceOpening = false;
        ShownBook.openedAt = openingStarted;
        // The page loads within the navigation: its "...loading book..." shows before the reader's cover is back.
        NavigateToWorkingFile(workingFile);
        CallEntry(Entries::ShowEditorCover, QStringLiteral("hide"));
    } else {
        CallEntry(Entries::ShowEditorCover, QStringLiteral("hide"));
        // A failed opening leaves the book on view, its folder and its numbering as they were.
        if (BookWorkFolder != kept.workFolder && !BookWorkFolder.isEmpty())
            FileOperation(FoDeleteFolderTree, BookWorkFolder);
        ShownBook = kept;
        if (nbspMarksWereShown)
            CallEntry(Entries::ShowNbspMarks, QStringLiteral("show"), false, true);
        if (QLabel *panel = StatusPanel(QStringLiteral("msg")))
            panel->clear();
        OwnNavigation = false;
    }

    // Common end.
    InputFileText.clear();
    const QString safetyCopy = InputCopyFolder() + QLatin1Char('/') + FileOperation(FoFileName, input);
    if (!input.isEmpty() && FileExists(safetyCopy) && !FileExists(input))
        FileOperation(FoCopy, safetyCopy, input);
    FileOperation(FoDeleteFolderTree, InputCopyFolder());
    UnconvertedHtmlBook = false;
    // The importer's own reason for a failed opening stays on the status line.
    EndStatusMessage(ok ? QString() : failureReason, true, true);

    // A first book that cannot be opened leaves no window without a page: the
    // blank page takes its place, as in a start without a book.
    if (!ok && StartupInProgress) {
        const QString blank = BlankBookPath();
        if (receivedPath != blank) {
            Show_book(OpenRequest {blank});
        } else {
            // Not even the blank page: the start ends with an empty view and the menus.
            StartupInProgress = false;
            setWindowTitle(QStringLiteral(" Quillery"));
        }
    }
    return ok;
}

bool Form1Window::PrepareWorkingFile(OpeningMode mode, QString &path, const QString &ext, QString &workingFile,
                                     bool &skipChecks, QString &failureReason)
{
    InputFileFolder = FileOperation(FoFolderPart, path);
    InputFileExt = FileOperation(FoExtension, path).toLower();
    InputFileName = FileOperation(FoFileName, path);
    InputFilePath = path;

    // The safety copy protects the input while an importer works on it.
    FileOperation(FoDeleteFolderTree, InputCopyFolder());
    CreateFolderPath(InputCopyFolder());
    FileOperation(FoCopy, path, InputCopyFolder() + QLatin1Char('/') + InputFileName);
    InputFileExt = ext;
    LoadedFilePath = path;

    if (mode == OpeningMode::RecentEntry) {
        workingFile = path;
        UnconvertedHtmlBook = true;
        return true;
    }
    if (mode == OpeningMode::Reload) {
        // Converted again into the book's own work folder.
        UnconvertedHtmlBook = true;
    } else {
        OpenBookWorkFolder();
        if (!FolderExists(BookWorkFolder)) {
            // Said once a run: every later opening fails for the same reason, which the status line keeps.
            if (!programFolderReported_)
                MyMsgBox(ProgramFolderNotWritableText());
            programFolderReported_ = true;
            failureReason = ProgramFolderNotWritableText();
            return false;
        }
        const QString sameName = BookWorkFolder + QLatin1Char('/') + CurrentBookName;
        if (mode == OpeningMode::LinkedPage) {
            workingFile = sameName + QStringLiteral(".html0");
            FileOperation(FoCopy, path, workingFile);
            return true;
        }
        if (mode == OpeningMode::NewEmptyBook) {
            CurrentBookFile = path;
            workingFile = sameName + QStringLiteral(".html0");
            FileOperation(FoCopy, path, workingFile);
            skipChecks = true;
            return true;
        }
        if (mode == OpeningMode::ReopenLastBook) {
            // A book saved in a run that was killed lies in a kept folder of its own.
            const QString keptFolder = IsKeptBook(path) ? QFileInfo(path).absolutePath() : LastFileFolder;
            CopyOrMoveFilesByMask(keptFolder, BookWorkFolder, QStringLiteral("*"), QStringLiteral("copy"));
            if (InputFileExt == QLatin1String("html0") || InputFileExt == QLatin1String("htm")) {
                const QString candidate = sameName + QLatin1Char('.') + InputFileExt;
                if (!FileExists(candidate)) {
                    MyMsgBox(QStringLiteral("file not found") + CrLf + candidate);
                    return false;
                }
                workingFile = candidate;
                if (InputFileExt == QLatin1String("html0")) {
                    ScopedChange pageFolder(CurrentHtml0Folder, BookWorkFolder);
                    if (!RewriteBookFileHead(workingFile)) {
                        failureReason = QStringLiteral("cannot write ") + workingFile;
                        return false;
                    }
                } else {
                    UnconvertedHtmlBook = true;
                }
            }
            return true;
        }
    }

    const ImportResult imported = RunBookImporter(ext, path);
    // The book being opened takes what its import found; a failed opening puts the shown book's back.
    CurrentBookTitle = imported.title;
    CurrentBookAuthor = imported.author;
    if (imported.asIs)
        UnconvertedHtmlBook = true;
    workingFile = imported.workingFile;
    failureReason = imported.reason;
    return !imported.failed;
}

void Form1Window::RecordBook(const OpenRequest &request, const QString &path, const QString &workingFile)
{
    const OpeningMode mode = request.mode;
    bool sourceKnown = true;
    // A new empty book is a book of its own, made from the template: it takes no other book's source,
    // and so no other book's recent entry.
    const bool newSource
        = mode == OpeningMode::NewBook || mode == OpeningMode::FirstRunBook || mode == OpeningMode::NewEmptyBook;
    if (!newSource && !path.contains(QLatin1String("PagemoorHelp.htm"))) {
        // The source stays that of the current recent entry.
        if (FileExists(RecentBookFiles.value(0))) {
            CurrentBookFile = RecentBookFiles.value(0);
        } else if (FileExists(RecentHtml0Files.value(0))) {
            CurrentBookFile = RecentHtml0Files.value(0);
        } else {
            RemoveRecentEntry(0);
            sourceKnown = false;
        }
    } else {
        CurrentBookFile = path;
    }
    if (sourceKnown) {
        InputFileFolder = FileOperation(FoFolderPart, CurrentBookFile);
        InputFileExt = FileOperation(FoExtension, CurrentBookFile).toLower();
        InputFileName = FileOperation(FoFileName, CurrentBookFile);
        const QFileInfo source(CurrentBookFile);
        BookFileModified = source.lastModified();
        BookFileSize = source.size();
    }

    const QFileInfo working(workingFile);
    CurrentHtml0File = workingFile;
    CurrentHtml0Folder = working.absolutePath();
    CurrentBookExt = working.suffix().toLower();
    CurrentHtml0FileSize = QString::number(working.size());
    CurrentBookName = FileOperation(FoNameWithoutExtension, workingFile);
    // A book taken from the recent list is edited where its working file lies: the pictures,
    // covers and pasted pictures added to it go beside it, not into the book shown before.
    if (mode == OpeningMode::RecentEntry)
        BookWorkFolder = CurrentHtml0Folder;

    // The blank page is no book of the user's: it never enters the recent list.
    const bool listed = mode == OpeningMode::Reload || mode == OpeningMode::RecentEntry
        || mode == OpeningMode::RecentSource || mode == OpeningMode::ReopenLastBook;
    // Only now that the new conversion stands: the saved book's entry then gives way to it.
    DropSavedEdits(request.dropsSavedBook);
    if (!listed && ShowsOwnBook())
        AddCurrentBookToRecent();
    if (request.followDropFolder)
        LastOpenFolder = FileOperation(FoFolderPart, ArchiveInput ? request.path : CurrentBookFile);
}

void Form1Window::NavigateToWorkingFile(const QString &workingFile)
{
    DesignModeOffComplete = false;
    if (FileDoc && FileDoc->isDesignMode()) {
        FileDoc->setDesignMode(QStringLiteral("Off"));
        const QDeadlineTimer deadline(DesignModeOffWaitMs);
        while (!DesignModeOffComplete && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    HTMLread->Navigate(QStringLiteral("file://") + QFileInfo(workingFile).absoluteFilePath());
    if (QLabel *panel = StatusPanel(QStringLiteral("msg")))
        panel->clear();
}
