// The openers of the main window: the open dialog, dropped files, the recent
// list, a new empty book, the reload, and the books other windows open. Each
// asks about a changed book first, and none starts while another opening runs.
#include "quillery/mainwin/Form1.h"

#include "platform/files/ProgramFolder.h"
#include "platform/forms/ModalSeam.h"
#include "platform/forms/ToolbarControl.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/InterfaceText.h"
#include "quillery/core/KeptRecentBooks.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/RecentBooks.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/import/ImportDrivers.h"
#include "quillery/mainwin/BookOpeningState.h"
#include "quillery/mainwin/SubsystemEntries.h"
#include "quillery/text/BookSignature.h"
#include "quillery/windows/MsgForm.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QStatusBar>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

namespace {

QString FirstDroppedFile(const QMimeData *mime)
{
    for (const QUrl &url : mime ? mime->urls() : QList<QUrl>()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return QString();
}

} // namespace

bool Form1Window::OpeningRefused()
{
    // An opening while another runs would mix the two books' folders and flags.
    return showingBook_;
}

bool Form1Window::ReadyToReplaceBook()
{
    if (OpeningRefused())
        return false;
    // A question closed without an answer keeps the book on view; so does a
    // save that failed, or the changes it was to keep would go with the book.
    const SaveQuestion answer = AskToSaveChangedBook();
    return answer != SaveQuestion::Cancelled && answer != SaveQuestion::SaveFailed;
}

void Form1Window::Open_file()
{
    QFileDialog dialog(this, QStringLiteral("Open new book"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ReadOnly);
    dialog.setFileMode(QFileDialog::AnyFile); // a typed name is returned even when no such file exists
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(ImportDialogFilters());
    dialog.setOption(QFileDialog::HideNameFilterDetails, false);
    // Extensions match in any case: "ROMAN.TXT" is a text book as much as "roman.txt".
    dialog.setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
    const QString start = FolderExists(LastOpenFolder) ? LastOpenFolder : QDir::homePath();
    dialog.setDirectory(start);
    QString fileName;
    if (ShowModal(&dialog, this) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        fileName = dialog.selectedFiles().constFirst();
    if (!fileName.isEmpty() && ReadyToReplaceBook()) {
        LastOpenFolder = FileOperation(FoFolderPart, fileName);
        OpenNewBook(OpenRequest {fileName, OpeningMode::NewBook});
    }
    QDir::setCurrent(ProgramFolder);
}

void Form1Window::OpenDroppedFile(const QMimeData *mime, bool followFolder)
{
    if (!ReadyToReplaceBook())
        return;
    OpenNewBook(OpenRequest {FirstDroppedFile(mime), OpeningMode::NewBook, followFolder});
}

void Form1Window::OpenNewBook(OpenRequest request)
{
    const QString saved = SavedBookOfSource(request.path);
    if (!saved.isEmpty()) {
        MsgBoxAnswer.clear();
        MyMsgBox(MsgBoxRequest {
            .Message = InterfaceText(u"Изменения этой книги были сохранены:", u"Edits of this book were saved:") + CrLf
                + saved + CrLf
                + InterfaceText(u"Открыть сохранённую книгу? Новое преобразование файла отбросит эти изменения.",
                                u"Open the saved book? Converting the file again drops these edits."),
            .FirstButton = InterfaceText(u"сохранённая книга", u"saved book"),
            .SecondButton = InterfaceText(u"преобразовать заново", u"convert again")});
        if (MsgBoxAnswer == QLatin1String("yes")) {
            int index = RecentHtml0Files.indexOf(saved);
            if (index < 0) {
                // Kept on disk past the end of the list: it enters the list behind the open book.
                static_cast<void>(AddSavedBooksToRecent(1, {QFileInfo(saved).absolutePath()}));
                index = RecentHtml0Files.indexOf(saved);
            }
            if (index >= 0)
                OpenRecentEntry(index);
            return;
        }
        if (MsgBoxAnswer != QLatin1String("no"))
            return;
        request.dropsSavedBook = saved;
    }
    New_File_Open();
    Show_book(request);
}

void Form1Window::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void Form1Window::dropEvent(QDropEvent *event)
{
    event->acceptProposedAction();
    OpenDroppedFile(event->mimeData(), false);
}

bool Form1Window::eventFilter(QObject *watched, QEvent *event)
{
    const bool dropTarget = watched == Status || watched == Toolbar1 || watched == TopScreen || watched == BottomScreen;
    if (dropTarget && event->type() == QEvent::DragEnter) {
        auto *enter = static_cast<QDragEnterEvent *>(event);
        if (enter->mimeData()->hasUrls())
            enter->acceptProposedAction();
        return true;
    }
    if (dropTarget && event->type() == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(event);
        drop->acceptProposedAction();
        OpenDroppedFile(drop->mimeData(), true);
        return true;
    }
    return PageControlEvent(watched, event) || ReaderControlEvent(watched, event)
        || QMainWindow::eventFilter(watched, event);
}

void Form1Window::mnuRecDocs_Click(int index)
{
    if (RecentBookNames.value(0) == QLatin1String("Empty") && RecentBookNames.size() == 1)
        return;
    if (RecentBookNames.value(index) == QLatin1String("Empty"))
        return;
    if (ReadyToReplaceBook())
        OpenRecentEntry(index);
}

void Form1Window::OpenRecentEntry(int index)
{
    if (RecentBookNames.value(0) == QLatin1String("Empty") && index > 0) {
        // An empty placeholder ahead of the real entries goes; the index still names the clicked book.
        RemoveRecentEntry(0);
        --index;
    }
    QString path = RecentHtml0Files.value(index);
    OpeningMode mode = OpeningMode::RecentEntry;
    if (!FileExists(path)) {
        const QString source = RecentBookFiles.value(index);
        if (!FileExists(source)) {
            MyMsgBox(QStringLiteral("Loaded file not found: ") + CrLf + path + CrLf + QStringLiteral("Input file not found: ")
                     + CrLf + source);
            RemoveRecentEntry(index);
            return;
        }
        path = source;
        mode = OpeningMode::RecentSource;
    }
    StoreShownBookPosition();
    const RecentListState before = TakeRecentListState();
    MoveRecentEntryToTop(index);
    FixInvalidRecentPositions();
    if (!Show_book(OpenRequest {path, mode}))
        RestoreRecentListState(before);
}

void Form1Window::OpenNewEmptyBook()
{
    if (!ReadyToReplaceBook())
        return;
    BookSaved = true;
    if (!NewBookTemplate()) {
        ReportFileNotSaved(NewBookFile);
        return;
    }
    Show_book(OpenRequest {NewBookFile, OpeningMode::NewEmptyBook});
    NewEmptyBookShown = true;
}

void Form1Window::ReloadBook()
{
    QString source = RecentBookFiles.value(0);
    if (!FileExists(source) || !ReadyToReplaceBook())
        return;
    Show_book(OpenRequest {source, OpeningMode::Reload});
}

void Form1Window::TimerBlank_Timer()
{
    if (!FileDoc)
        return;
    HtmlElement first = FileDoc->getElementById(QStringLiteral("FirstPar"));
    if (!first)
        return;
    // The placeholder after the indent is selected, so that typing replaces it.
    TextRange range = selectionOf(*FileDoc).createRange();
    range.moveToElementText(first);
    const qsizetype placeholder = range.text().indexOf(NewBookPlaceholder);
    if (placeholder < 0)
        return;
    range.moveStart(QStringLiteral("character"), int(placeholder));
    range.select();
}

void Form1Window::InsertDroppedPictureFile(const QString &path)
{
    const QPoint at = HTMLread->lastDropPoint();
    if (CallEntry(Entries::InsertDroppedPicture, at.x(), at.y()).taken())
        CallEntry(Entries::InsertPictureTag, path, at.x(), at.y());
}
