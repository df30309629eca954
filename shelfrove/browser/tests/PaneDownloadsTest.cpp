// Every way from a web pane to the download list, on the real WebEngine pane against a loopback server:
// a click on a link the server sends as a file, the link menu's "save", and a link dragged from the page
// onto the browser's drop target and onto the download list. Each adds a download that finishes with the
// server's bytes, asked for once; a file the page makes itself is reported as not saved. A book clicked
// again is asked about before its server is.
#include "NewDownloaderRun.h"
#include "PageServer.h"
#include "WebViewInput.h"

#include "platform/files/ProgramFolder.h"
#include "platform/forms/ModalSeam.h"
#include "platform/testing/ScopedProgramFolder.h"
#include "platform/testing/TestFiles.h"
#include "quillery/windows/MsgForm.h"
#include "shelfrove/browser/BrowserF.h"
#include "shelfrove/downloader/DownloaderF.h"
#include "shelfrove/engine/DownloadArrays.h"
#include "shelfrove/engine/DownloaderSettings.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QLabel>
#include <QPushButton>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Keeps a copy of what the page puts into a drag. Without a display server the drag itself ends at once
// (no drop can happen), so the copy is taken just before Qt lets go of the drag object.
class DragCatcher : public QObject
{
public:
    DragCatcher() { qApp->installEventFilter(this); }
    ~DragCatcher() override { qApp->removeEventFilter(this); }
    std::unique_ptr<QMimeData> data;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *drag = event->type() == QEvent::DeferredDelete ? qobject_cast<QDrag *>(watched) : nullptr;
        if (drag && drag->mimeData() && !data) {
            data = std::make_unique<QMimeData>();
            for (const QString &format : drag->mimeData()->formats())
                data->setData(format, drag->mimeData()->data(format));
        }
        return false;
    }
};

// Presses on the element and moves away with the button held, as a person starts dragging a link.
std::unique_ptr<QMimeData> DragFromPage(QWebEngineView *view, const QString &id)
{
    QWidget *target = view->focusProxy();
    const QPoint from = ElementCentre(view, id);
    DragCatcher catcher;
    QMouseEvent press(QEvent::MouseButtonPress, from, target->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &press);
    for (int step = 1; step <= 20 && !catcher.data; ++step) {
        const QPoint at = from + QPoint(step * 6, step * 3);
        QMouseEvent move(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &move);
        QTest::qWait(30); // the moves are paced as a hand's: the page starts its drag between them
    }
    (void)WaitFor([&] { return catcher.data != nullptr; });
    const QPoint end = from + QPoint(120, 60);
    QMouseEvent release(QEvent::MouseButtonRelease, end, target->mapToGlobal(end), Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(target, &release);
    return std::move(catcher.data);
}

void DropOn(QWidget *target, const QMimeData *data)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::LinkAction, data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction | Qt::LinkAction, data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &drop);
}

// Opens the link's menu with a right click and chooses "save link".
bool SaveLinkFromMenu(QWebEngineView *view, const QString &id)
{
    QAction *save = view->pageAction(QWebEnginePage::DownloadLinkToDisk);
    ClickOn(view->focusProxy(), ElementCentre(view, id), Qt::RightButton);
    QMenu *menu = nullptr;
    (void)WaitFor([&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *shown = qobject_cast<QMenu *>(widget);
            if (shown && shown->isVisible() && shown->actions().contains(save))
                menu = shown;
        }
        return menu != nullptr;
    });
    if (!menu)
        return false;
    save->trigger();
    menu->close();
    return true;
}

// The browser window on the server's "/books" page, its program folder a fresh one, with no modal answers
// queued and the download list read (a link click reads it), so that downloads added afterwards are counted
// from it. `view` is null when the page did not come up.
struct BooksWindow
{
    explicit BooksWindow(const PageServer &server)
    {
        ClearModalAnswers();
        ResetUnansweredModals();
        window->EndProgram = [] {};
        window->Form_Load({server.Url("/books")});
        window->show();
        if (!WaitFor([&] { return window->LibraryComplete && window->windowTitle() == "Shelfrove: Books"; }))
            return;
        auto *pane = static_cast<WebEnginePane *>(window->Browser);
        if (WaitFor([&] { return pane->View()->focusProxy() != nullptr; }))
            view = pane->View();
        RestoreDownloadList();
    }
    ~BooksWindow()
    {
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetProgramFileFolder(QString());
    }

    NewDownloaderRun downloaderRun; // before the window reads the list, after it is closed
    QTemporaryDir folder;
    const bool folderSet = (SetProgramFileFolder(folder.path()), true);
    ScopedProgramFolder programFolder {folder.path()};
    BrowserFWindow *window = BrowserF();
    QWebEngineView *view = nullptr;
};

TEST(PaneDownloads, EveryWayFromThePageAddsADownloadThatFinishesWithTheServersBytes)
{
    ASSERT_TRUE(webEnginePrepared);
    PageServer server;
    QByteArray links;
    for (const char *id : {"click", "save", "mouth", "list"})
        links += QByteArray("<a id=") + id + " href='/files/" + id + "-%D0%BA%D0%BD%D0%B8%D0%B3%D0%B0.bin' "
                 + "style='display:block;font-size:40px;margin:10px'>" + id + " a book</a>";
    // Files the page makes itself: one written into the link, one held by the page as a blob.
    links += "<a id=data download='made.txt' href='data:text/plain,made%20here' style='display:block;font-size:40px;margin:10px'>"
             "made here</a><a id=blob download='made.txt' style='display:block;font-size:40px;margin:10px'>made too</a>"
             "<script>document.getElementById('blob').href = URL.createObjectURL(new Blob(['made too']));</script>";
    server.pages["/books"] = "<html><head><title>Books</title></head><body style='margin:0'>" + links + "</body></html>";

    BooksWindow books(server);
    ASSERT_TRUE(books.folder.isValid());
    ASSERT_TRUE(books.view);
    QWebEngineView *view = books.view;
    BrowserFWindow *window = books.window;

    const struct
    {
        QString id;
        std::function<void()> send;
    } routes[] = {
        {"click", [&] { ClickOn(view->focusProxy(), ElementCentre(view, "click")); }},
        {"save", [&] { ASSERT_TRUE(SaveLinkFromMenu(view, "save")); }},
        {"mouth",
         [&] {
             const auto data = DragFromPage(view, "mouth");
             ASSERT_TRUE(data) << "the page started no drag";
             DropOn(window->Mouth, data.get());
         }},
        {"list",
         [&] {
             const auto data = DragFromPage(view, "list");
             ASSERT_TRUE(data) << "the page started no drag";
             DropOn(DownloaderF()->DownloadList->viewport(), data.get());
         }},
    };
    for (const auto &route : routes) {
        SCOPED_TRACE(route.id.toStdString());
        const QByteArray path = "/files/" + route.id.toLatin1() + "-%D0%BA%D0%BD%D0%B8%D0%B3%D0%B0.bin";
        const QByteArray bytes = "the book behind " + route.id.toLatin1() + QByteArray(5000, '.');
        server.files[path] = bytes;
        const qsizetype before = DownFileLocation.size();
        route.send();
        ASSERT_TRUE(WaitFor([&] { return DownFileLocation.size() > before; })) << "no download was added";
        const int e = static_cast<int>(DownFileLocation.size()) - 1;
        EXPECT_EQ(DownFileLocation[e], server.Url(QString::fromLatin1(path)));
        ASSERT_TRUE(WaitFor([&] { return DownStatus[e] == "finished" || DownStatus[e].startsWith("failed"); }));
        EXPECT_EQ(DownStatus[e], "finished");
        EXPECT_EQ(readBytes(DownSavedAs[e]), bytes);
        EXPECT_EQ(DownSavedAs[e], DownOutPath + "/" + route.id + QStringLiteral("-книга.bin"));
        // Once: a link that serves its file once would refuse a second request.
        EXPECT_EQ(server.requested.count(path), 1);
    }
    EXPECT_EQ(UnansweredModals(), 0);

    // A file the page makes itself has no address to fetch: the user is told that it was not saved.
    for (const char *id : {"data", "blob"}) {
        SCOPED_TRACE(id);
        QString shown;
        AnswerNextModal([&](QDialog *box) {
            shown = static_cast<MsgFormWindow *>(box)->text1->text();
            static_cast<MsgFormWindow *>(box)->BoxBut->click();
        });
        const qsizetype before = DownFileLocation.size();
        ClickOn(view->focusProxy(), ElementCentre(view, id));
        ASSERT_TRUE(WaitFor([&] { return PendingModalAnswers() == 0; })) << "nothing was said";
        EXPECT_TRUE(shown.contains(QStringLiteral("from a \"%1:\" address").arg(id))) << shown.toStdString();
        EXPECT_TRUE(shown.contains("The file was not saved.")) << shown.toStdString();
        EXPECT_EQ(DownFileLocation.size(), before);
    }
    EXPECT_EQ(UnansweredModals(), 0);
}

// A book clicked again once the list has it: the question comes before the server is asked, "no" leaves
// nothing behind, and only "yes" fetches it, under a numbered name.
TEST(PaneDownloads, AClickedBookTheListHoldsIsAskedAboutBeforeItsServerIs)
{
    ASSERT_TRUE(webEnginePrepared);
    PageServer server;
    const QByteArray path = "/files/again.bin";
    const QByteArray bytes = "the book asked for again" + QByteArray(5000, '.');
    server.files[path] = bytes;
    server.pages["/books"] = "<html><head><title>Books</title></head><body style='margin:0'><a id=again href='" + path
                             + "' style='display:block;font-size:40px;margin:10px'>again</a></body></html>";
    BooksWindow books(server);
    ASSERT_TRUE(books.folder.isValid());
    ASSERT_TRUE(books.view);
    QWebEngineView *view = books.view;
    const auto clickBook = [&] { ClickOn(view->focusProxy(), ElementCentre(view, "again")); };

    const qsizetype listed = DownFileLocation.size();
    clickBook();
    ASSERT_TRUE(WaitFor([&] { return DownFileLocation.size() > listed && DownStatus.last() == "finished"; }));
    ASSERT_EQ(server.requested.count(path), 1);
    EXPECT_EQ(UnansweredModals(), 0);

    const struct
    {
        QString answer;
        int requestsAfter;
        QString numberedFile;
    } answers[] = {{"no", 1, {}}, {"yes", 2, "again(0).bin"}};
    for (const auto &c : answers) {
        SCOPED_TRACE(c.answer.toStdString());
        const qsizetype rows = DownFileLocation.size();
        int requestsAsked = -1;
        qsizetype rowsAsked = -1;
        QString question;
        AnswerNextModal([&](QDialog *box) {
            auto *message = static_cast<MsgFormWindow *>(box);
            question = message->text1->text();
            requestsAsked = static_cast<int>(server.requested.count(path));
            rowsAsked = DownFileLocation.size();
            (c.answer == "yes" ? message->BoxBut : message->But2)->click();
        });
        clickBook();
        ASSERT_TRUE(WaitFor([&] { return PendingModalAnswers() == 0; })) << "nothing was asked";
        EXPECT_TRUE(question.contains("has already been downloaded")) << question.toStdString();
        EXPECT_EQ(requestsAsked, 1);
        EXPECT_EQ(rowsAsked, rows);
        if (c.numberedFile.isEmpty()) {
            EXPECT_EQ(DownFileLocation.size(), rows);
            EXPECT_EQ(QDir(DownOutPath).entryList(QDir::Files), QStringList{"again.bin"});
            EXPECT_TRUE(QDir(ProgramFolder + "/Downloads/partial").isEmpty());
        } else {
            ASSERT_EQ(DownFileLocation.size(), rows + 1);
            ASSERT_TRUE(
                WaitFor([&] { return DownStatus.last() == "finished" || DownStatus.last().startsWith("failed"); }));
            EXPECT_EQ(readBytes(DownSavedAs.last()), bytes);
            EXPECT_EQ(DownSavedAs.last(), DownOutPath + "/" + c.numberedFile);
        }
        EXPECT_EQ(server.requested.count(path), c.requestsAfter);
    }
    EXPECT_EQ(UnansweredModals(), 0);
}

// A book whose server stops half-way ends as it does when dropped on the browser's target: no question, the
// download failed as "connection lost". After a clean close the engine asks the server again by itself (it
// throws away what it received) before it offers the file a second time; that second transfer is refused at
// once, so the row keeps one transfer. Restart then fetches it as every download of the list.
TEST(PaneDownloads, ABookCutOffHalfWayFailsAsConnectionLostWhereverItStarted)
{
    ASSERT_TRUE(webEnginePrepared);
    PageServer server;
    QByteArray links;
    for (const char *id : {"click-close", "click-reset"})
        links += QByteArray("<a id=") + id + " href='/files/" + id
            + ".bin' style='display:block;font-size:40px;margin:10px'>" + id + "</a>";
    server.pages["/books"]
        = "<html><head><title>Books</title></head><body style='margin:0'>" + links + "</body></html>";
    BooksWindow books(server);
    ASSERT_TRUE(books.folder.isValid());
    ASSERT_TRUE(books.view);
    QWebEngineView *view = books.view;

    const struct
    {
        QString id;
        PageServer::Cut cut;
        bool click; // else dropped on the browser's target
        int requests;
    } cases[] = {
        {"click-close", PageServer::Cut::Close, true, 2},
        {"click-reset", PageServer::Cut::Reset, true, 1},
        {"mouth-close", PageServer::Cut::Close, false, 1},
        {"mouth-reset", PageServer::Cut::Reset, false, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        const QByteArray path = "/files/" + c.id.toLatin1() + ".bin";
        server.files[path] = QByteArray(20000, 'b');
        server.cutOff[path] = c.cut;
        const qsizetype before = DownFileLocation.size();
        if (c.click) {
            ClickOn(view->focusProxy(), ElementCentre(view, c.id));
        } else {
            QMimeData link;
            link.setText(server.Url(QString::fromLatin1(path)));
            DropOn(books.window->Mouth, &link);
        }
        ASSERT_TRUE(WaitFor([&] { return DownFileLocation.size() > before; })) << "no download was added";
        const int e = static_cast<int>(before);
        ASSERT_TRUE(WaitFor([&] { return DownStatus[e].startsWith("failed") || DownStatus[e] == "finished"; }))
            << DownStatus[e].toStdString();
        EXPECT_EQ(DownStatus[e], "failed: connection lost");
        EXPECT_EQ(DownloaderF()->DownloadList->topLevelItem(e - 2)->text(1), "failed: connection lost");
        EXPECT_EQ(DownFileLocation.size(), before + 1);
        EXPECT_EQ(server.requested.count(path), c.requests);
        EXPECT_EQ(QDir(DownOutPath).entryList(QDir::Files), QStringList());
    }
    EXPECT_EQ(UnansweredModals(), 0);

    // Restart of the row whose first transfer the engine had: one request, cut off as before.
    QTreeWidget *list = DownloaderF()->DownloadList;
    list->clearSelection();
    list->topLevelItem(0)->setSelected(true);
    DownloaderF()->Toolbar1_ButtonClick("Restart");
    ASSERT_TRUE(WaitFor(
        [&] { return server.requested.count("/files/click-close.bin") == 3 && DownStatus[2].startsWith("failed"); }))
        << DownStatus[2].toStdString();
    EXPECT_EQ(DownStatus[2], "failed: connection lost");
    EXPECT_EQ(list->topLevelItem(0)->text(3), "50%");
    EXPECT_EQ(UnansweredModals(), 0);
}

} // namespace
