// Opening a book: the input checks, the safety copy, the book's work folder,
// the importer, and the navigation of the book view to the working file.
#include "quillery/mainwin/BookImportDispatch.h"
#include "quillery/mainwin/BookOpeningState.h"
#include "quillery/text/BookPageHead.h"
#include "quillery/core/FileOperations.h"
#include "quillery/mainwin/Form1.h"
#include "platform/web/HtmlDocument.h"
#include "platform/webview/HtmlView.h"
#include "platform/process/OutsidePrograms.h"
#include "quillery/import/ArchiveInput.h"
#include "quillery/import/ImportDriverFlags.h"
#include "quillery/core/InstanceCounter.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/windows/MsgForm.h"
#include "quillery/core/RecentBooks.h"
#include "platform/scoped/ScopedChange.h"
#include "quillery/core/StatusLine.h"
#include "quillery/mainwin/StartupChoice.h"
#include "quillery/mainwin/SubsystemEntries.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>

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
    return RussianInterface == 0;
}

// What Show_book must put back when an opening fails, so the book on view stays as it was.
struct KeptState
{
    QString inputFileFolder = InputFileFolder;
    QString inputFileExt = InputFileExt;
    QString inputFileName = InputFileName;
    QString currentHtml0Folder = CurrentHtml0Folder;
    QString currentBookName = CurrentBookName;
    QString bookWorkFolder = BookWorkFolder;
    qint16 bookSessionCounter = BookSessionCounter;
};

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
    if (!SupportedInputExtensions.contains(ext)) {
        bool unpacked = false;
        CheckInputArchveFile(path, ext, unpacked);
        if (!unpacked) {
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
    NewBookOpening = true;
}

void Form1Window::Show_book(QString &path)
{
    const ScopedChange running(showingBook_, true);
    ShowStatusMessage(QStringLiteral("...preparing book..."), true, true);
    UnconvertedHtmlBook = false;

    const KeptState kept;
    const QString receivedPath = path;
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
    if (ok)
        ok = PrepareWorkingFile(path, ext, workingFile, skipChecks, failureReason);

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

    if (ok) {
        RecordBook(path, workingFile, receivedPath);
        InputFileExt = kept.inputFileExt;
        NavigateToWorkingFile(workingFile);
    } else {
        // A failed opening leaves the book on view, its folder and its numbering as they were.
        if (BookWorkFolder != kept.bookWorkFolder && !BookWorkFolder.isEmpty())
            FileOperation(FoDeleteFolderTree, BookWorkFolder);
        BookWorkFolder = kept.bookWorkFolder;
        BookSessionCounter = kept.bookSessionCounter;
        CurrentBookName = kept.currentBookName;
        CurrentHtml0Folder = kept.currentHtml0Folder;
        if (QLabel *panel = StatusPanel(QStringLiteral("msg")))
            panel->clear();
        InputFileFolder = kept.inputFileFolder;
        InputFileExt = kept.inputFileExt;
        InputFileName = kept.inputFileName;
        OpenedFromRecentList = ReopeningLastBook = ReloadRequested = NewBookOpening = false;
        OwnNavigation = RecentSourceReopen = FirstRunBook = false;
    }

    // Common end.
    LinkedPageOpening = OpenedByDrop = false;
    InputFileText.clear();
    const QString safetyCopy = InputCopyFolder() + QLatin1Char('/') + FileOperation(FoFileName, InputFilePath);
    if (!InputFilePath.isEmpty() && FileExists(safetyCopy) && !FileExists(InputFilePath))
        FileOperation(FoCopy, safetyCopy, InputFilePath);
    FileOperation(FoDeleteFolderTree, InputCopyFolder());
    UnconvertedHtmlBook = false;
    // The importer's own reason for a failed opening stays on the status line.
    EndStatusMessage(ok ? QString() : failureReason, true, true);

    // A first book that cannot be opened leaves no window without a page: the
    // blank page takes its place, as in a start without a book.
    if (!ok && StartupInProgress) {
        QString blank = BlankBookPath();
        if (receivedPath != blank) {
            Show_book(blank);
        } else {
            // Not even the blank page: the start ends with an empty view and the menus.
            StartupInProgress = false;
            setWindowTitle(QStringLiteral(" Quillery"));
        }
    }
}

bool Form1Window::PrepareWorkingFile(QString &path, const QString &ext, QString &workingFile, bool &skipChecks,
                                     QString &failureReason)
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

    bool importIntoCurrentFolder = false;
    if (!RecentSourceReopen) {
        if (OpenedFromRecentList) {
            workingFile = path;
            UnconvertedHtmlBook = true;
            return true;
        }
        if (ReloadRequested) {
            UnconvertedHtmlBook = true;
            importIntoCurrentFolder = true;
        }
    }

    if (!importIntoCurrentFolder) {
        OpenBookWorkFolder();
        if (!FolderExists(BookWorkFolder)) {
            // Said once a run: every later opening fails for the same reason, which the status line keeps.
            if (!programFolderReported_)
                MyMsgBox(ProgramFolderNotWritableText());
            programFolderReported_ = true;
            failureReason = ProgramFolderNotWritableText();
            return false;
        }
        if (!RecentSourceReopen) {
            const QString sameName = BookWorkFolder + QLatin1Char('/') + CurrentBookName;
            if (LinkedPageOpening) {
                LinkedPageOpening = false;
                workingFile = sameName + QStringLiteral(".html0");
                FileOperation(FoCopy, path, workingFile);
                return true;
            }
            if (NewEmptyBookOpening) {
                ReopeningLastBook = OpenedByDrop = false;
                CurrentBookFile = path;
                workingFile = sameName + QStringLiteral(".html0");
                FileOperation(FoCopy, path, workingFile);
                skipChecks = true;
                return true;
            }
            if (ReopeningLastBook) {
                CopyOrMoveFilesByMask(LastFileFolder, BookWorkFolder, QStringLiteral("*"), QStringLiteral("copy"));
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
    }

    bool failed = false;
    workingFile = RunBookImporter(ext, path, failed, failureReason);
    return !failed;
}

void Form1Window::RecordBook(const QString &path, const QString &workingFile, const QString &receivedPath)
{
    bool sourceKnown = true;
    if (!NewBookOpening && !FirstRunBook && !path.contains(QLatin1String("PagemoorHelp.htm"))) {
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

    // The blank page is no book of the user's: it never enters the recent list.
    if (!ReloadRequested && !OpenedFromRecentList && !ReopeningLastBook && ShowsOwnBook())
        AddCurrentBookToRecent();
    if (OpenedByDrop) {
        OpenedByDrop = false;
        LastOpenFolder = FileOperation(FoFolderPart, ArchiveInput ? receivedPath : CurrentBookFile);
    }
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
