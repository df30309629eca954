// The load of a book after Show_book started the navigation: screening the
// navigation, binding the document in design mode, and FinishBookLoading.
#include "platform/web/DomEvents.h"
#include "platform/web/HtmlDocument.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/elements/ElementBrowserF.h"
#include "quillery/import/EncodingF.h"
#include "quillery/mainwin/BookOpeningState.h"
#include "quillery/mainwin/Form1.h"
#include "quillery/mainwin/StartupChoice.h"
#include "quillery/mainwin/SubsystemEntries.h"
#include "quillery/mainwin/ToolFloatWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

namespace {

bool IsBlockedAddress(const QString &url)
{
    return url.isEmpty() || url.startsWith(QLatin1String("http:///")) || url.startsWith(QLatin1String("ftp:///"))
        || url.startsWith(QLatin1String("res://")) || url.contains(QLatin1String("::{"))
        || url.contains(QLatin1String("about:blank")) || url.startsWith(QLatin1String("\\\\"));
}

bool IsPictureFile(const QString &path)
{
    static const QStringList pictures = {"bmp", "cur", "emf", "gif", "ico", "jpg", "png", "wmf"};
    return pictures.contains(FileOperation(FoExtension, path).toLower());
}

} // namespace

void Form1Window::HTMLread_BeforeNavigate2(const QString &url, bool &cancel)
{
    if (ShownBook.opening && ShownBook.mode == OpeningMode::NewEmptyBook && !OwnNavigation) {
        cancel = true;
        NavigationCancelled = true;
        OwnNavigation = false;
        return;
    }
    if (EncodingWindowOpen || EncodingReloadPending)
        return;
    const QUrl parsed(url);
    const QString localFile = parsed.isLocalFile() ? parsed.toLocalFile() : QString();
    if (!localFile.isEmpty() && FileExists(localFile) && !OwnNavigation) {
        // A file dropped on the view: opened as a new book a moment later.
        cancel = true;
        NavigationCancelled = true;
        DroppedFilePath = localFile;
        if (IsPictureFile(localFile)) {
            // A picture goes into the book where it was dropped, when the point allows it.
            InsertDroppedPictureFile(localFile);
            DroppedFilePath.clear();
        } else {
            TimerWBDrop->start();
        }
    } else if (IsBlockedAddress(url)) {
        cancel = true;
        blockedUrl_ = url;
        OwnNavigation = false;
        // The blank page takes the book's place: a changed book is asked about first, and stays when kept.
        if (ReadyToReplaceBook()) {
            ShownBook.opening = false;
            Show_book(OpenRequest {BlankBookPath()});
        }
    } else {
        NavigationCancelled = false;
        PageNumB->setEnabled(false);
        // Painted at once: the page is read before the event loop runs again.
        SetStatusPanelText(QStringLiteral("msg"), QStringLiteral("...loading book..."));
    }
    OwnNavigation = false;
}

void Form1Window::HTMLread_DocumentComplete(const QString &url)
{
    if (!blockedUrl_.isNull() && url == blockedUrl_) {
        // The blank page took its place and completes on its own.
        blockedUrl_ = QString();
        return;
    }
    if (NavigationCancelled) {
        NavigationCancelled = false;
        ResetBookStateFlags();
        return;
    }
    LoadedDocumentUrl = url;
    loading_.emplace();
    BookSaved = true;
    if (QLabel *panel = StatusPanel(QStringLiteral("TotPg")))
        panel->clear();
    BindDocument(&HTMLread->document());
    if (FileDoc)
        FileDoc->setDesignMode(QStringLiteral("On"));
}

void Form1Window::BindDocument(HtmlDocument *document)
{
    if (FileDoc == document)
        return;
    if (FileDoc)
        disconnect(FileDoc, nullptr, this, nullptr);
    FileDoc = document;
    HTW = nullptr;
    if (!FileDoc)
        return;
    connect(FileDoc, &HtmlDocument::readyStateChanged, this, [this] { FileDoc_onreadystatechange(); });
    MarkBookChangedByEdits(*FileDoc, this);
    HTW = &DomWindow::of(*FileDoc);
    HTW->setWindowHandler(QStringLiteral("onload"), [this](DomEvent &) {
        TimerReadyState->start();
        return true;
    });
    HTW->setWindowHandler(QStringLiteral("onscroll"), [this](DomEvent &e) { return HTW_onscroll(e); });
    HTW->setWindowHandler(QStringLiteral("onresize"), [this](DomEvent &e) { return HTW_onresize(e); });
    HTW->setDocumentHandler(QStringLiteral("onkeydown"), [this](DomEvent &e) {
        FileDoc_onkeydown();
        return e.returnValue;
    });
    BindMouseHandlers();
}

void Form1Window::FileDoc_onreadystatechange()
{
    if (!FileDoc || FileDoc->readyState() != QLatin1String("complete"))
        return;
    if (!FileDoc->isDesignMode()) {
        DesignModeOffComplete = true;
        return;
    }
    FinishBookLoading();
    HTW = &DomWindow::of(*FileDoc);
}

void Form1Window::FinishBookLoading()
{
    // The book's stored place for a book the user reads again; where it stands for a new one;
    // the browser's own scrolling for the program's own pages.
    QString place = QStringLiteral("remember");
    bool lookFromBook = false;
    // The tutorial of a first run, the blank page and a new empty book start from the
    // mode's default look, not the look of the book shown before them.
    const bool blankPage = LoadedDocumentUrl.contains(QLatin1String("LeafwrightBlank.htm"));
    if (FirstRunPending || (!StartupInProgress && (blankPage || NewEmptyBookShown)))
        CallEntry(Entries::ApplyReaderPreferences, true);
    if (FirstRunPending) {
        place = QStringLiteral("browser");
        FirstRunPending = false;
        ShowFloatingToolWindow(QStringLiteral("load"), true);
        ResetBookStateFlags();
        RunCommand(Entries::Show_CurrentHelp, HelpPage("LeafwrightHelpRus.htm"), HelpPage("LeafwrightHelpEng.htm"),
                    QStringLiteral("Leafwright Main Help"), 9000, 8000, QString(), 70 * TwipsPerPixelX,
                    (CaptionHeightPx + 36) * TwipsPerPixelY);
    } else if (StartupInProgress) {
        ShowToolWindowsAfterLoad(false);
        ResetBookStateFlags();
    } else if (blankPage) {
        place = QStringLiteral("browser");
        ResetBookStateFlags();
    } else if (NewEmptyBookShown) {
        place = QStringLiteral("browser");
        ResetBookStateFlags();
        TimerBlank->start();
        ShowToolWindowsAfterLoad(true);
    } else if (ShownBook.mode == OpeningMode::NewBook) {
        place = QStringLiteral("restore");
        ResetBookStateFlags();
        ShowToolWindowsAfterLoad(true);
    } else {
        // Opened from the list, reloaded, a linked page: the look the book carries.
        lookFromBook = true;
        ResetBookStateFlags();
    }
    CallEntry(Entries::FinishReaderLoading, place, lookFromBook);
    ElementBrowserBookLoaded();
    StartupInProgress = false;
    setWindowTitle(CurrentBookName);
    ResetMarkMenus();
    BookSaved = true;
    loading_.reset();
    emit BookLoadFinished();
}

void Form1Window::ShowToolWindowsAfterLoad(bool skipToolWindow)
{
    if (!skipToolWindow && ShowToolFloat) {
        // A fresh tool window after every load.
        UnloadToolFloatF();
        ToolFloatF(ToolFloatOwned ? this : nullptr)->show();
        DockToolWindow();
    }
    CallEntry(Entries::Fb2SectionEditor_RefreshTitles);
    CallEntry(Entries::RefreshSelectionButtons);
    NewEmptyBookShown = false;
}

void Form1Window::ResetBookStateFlags()
{
    ShownBook.opening = false;
    EncodingWindowOpen = OwnNavigation = EncodingReloadPending = false;
}
