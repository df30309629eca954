// Tovrelay killed in the middle of a download, by a signal it cannot catch: the next start finds the list as
// the killed copy left it and the partial file whole, the row saying that it was interrupted, and the download
// resumes to the server's bytes. Killed in the moment after it moved a finished file into the output folder,
// the next start finds that download finished.
#include "DownloaderFixture.h"
#include "ScriptedServer.h"
#include "platform/testing/TestFiles.h"
#include "shelfrove/downloader/DownloadNames.h"
#include "shelfrove/downloader/DownloaderF.h"
#include "shelfrove/engine/DownloadTransfers.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QProcess>
#include <QTest>
#include <QTreeWidget>
#include <csignal>
#include <cstdio>

namespace {

constexpr char FolderVariable[] = "TOVRELAY_KILLED_FOLDER";
constexpr char LinkVariable[] = "TOVRELAY_KILLED_LINK";
constexpr char ReceivedMark[] = "received: ";

QByteArray Book()
{
    QByteArray book;
    for (int i = 0; i < 6000; ++i)
        book += char(i * 7 % 251);
    return book;
}

// What the killed copy receives before it is killed; the rest comes after the next start.
constexpr int FirstPart = 2500;

struct KilledDownload : DownloaderFixture
{
    void TearDown() override
    {
        if (DownloaderFLoaded())
            delete DownloaderF();
        QTest::qWait(10);
        DownloaderFixture::TearDown();
    }
};

// The copy to be killed, run in a child process by the test below (in the folders of that test, which a kill
// leaves no chance to clean up): it opens Tovrelay on the program folder it is given, drops the link on the
// list as a user does, and reports each byte count until it is killed.
TEST(KilledDownloadCopy, DISABLED_CopyToBeKilled)
{
    const ScopedProgramFolder programFolder(qEnvironmentVariable(FolderVariable));
    DownloaderFWindow *window = DownloaderF();
    QMimeData data;
    data.setText(qEnvironmentVariable(LinkVariable));
    window->DownloadList_OLEDragDrop(&data);
    for (qint64 reported = -1;;) {
        (void)WaitFor([&] { return DownBytesReceived.value(3) != reported; });
        reported = DownBytesReceived.value(3);
        std::printf("%s%lld\n", ReceivedMark, static_cast<long long>(reported));
        std::fflush(stdout);
    }
}

// What the user saves under the link's name in the output folder while the download runs.
const QByteArray UsersOwnFile = "the user's own file";

// The copy killed in the moment the finished file has left the partial folder and the row turns "finished",
// before anything else of that change is done. While it downloads, the user puts a file of the link's name into
// the output folder.
TEST(KilledDownloadCopy, DISABLED_CopyKilledAsItFinishes)
{
    const ScopedProgramFolder programFolder(qEnvironmentVariable(FolderVariable));
    DownloaderFWindow *window = DownloaderF();
    QObject::connect(&window->Transfers(), &DownloadTransfers::RowTextChanged,
                     [](int e, int subItem, const QString &text) {
                         if (subItem != DownloadTransfers::SubStatus)
                             return;
                         if (text == QLatin1String("downloading") && !QFile::exists(DownSavedAs[e]))
                             writeBytes(DownSavedAs[e], UsersOwnFile);
                         if (text == QLatin1String("finished"))
                             std::raise(SIGKILL);
                     });
    QMimeData data;
    data.setText(qEnvironmentVariable(LinkVariable));
    window->DownloadList_OLEDragDrop(&data);
    (void)WaitFor([] { return false; }); // runs until the kill
}

// Runs one of the copies above on the test's program folder, fetching the link.
void StartCopy(QProcess &copy, const QString &folder, const QString &link, const char *test)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(FolderVariable, folder);
    environment.insert(LinkVariable, link);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    copy.setProcessEnvironment(environment);
    copy.start(QCoreApplication::applicationFilePath(),
               {"--gtest_also_run_disabled_tests", QStringLiteral("--gtest_filter=KilledDownloadCopy.") + test});
}

} // namespace

TEST_F(KilledDownload, NextStartHasTheListAndThePartialFileAndResumes)
{
    const QByteArray book = Book();
    ScriptedServer server(
        {{{-1, {"HTTP/1.0 200 OK\r\nContent-Length: 6000\r\n\r\n" + book.left(FirstPart)}, false}},
         {{-1, {ScriptedServer::Reply("HTTP/1.0 206 Partial Content", book.mid(FirstPart), "Content-Length: 3500\r\n")}}}});
    const QString link = server.Url("/caf%C3%A9.epub");

    // The list as an earlier clean close left it: one finished download, and an output folder whose name the
    // system code page cannot hold.
    DownOutPath = folder.filePath(QStringLiteral("Książki ώ"));
    ASSERT_TRUE(QDir().mkpath(DownOutPath));
    RedimDownloadArrays(2);
    DownFileName[2] = "done.zip";
    DownStatus[2] = "finished";
    DownFileLocation[2] = "http://127.0.0.1:9/done.zip";
    DownListCount = 1;
    ASSERT_TRUE(SaveDownloaderSettings());

    QProcess copy;
    StartCopy(copy, folder.path(), link, "DISABLED_CopyToBeKilled");
    QByteArray output;
    const QByteArray received = ReceivedMark + QByteArray::number(FirstPart) + '\n';
    // The server sends the first part and then holds the connection open: the copy is killed mid-transfer.
    ASSERT_TRUE(WaitFor([&] {
        output += copy.readAllStandardOutput();
        return output.contains(received);
    })) << output.constData();
    copy.kill();
    ASSERT_TRUE(WaitForFinished(copy));
    ASSERT_EQ(copy.exitStatus(), QProcess::CrashExit) << "the copy ended before it was killed";

    // The next start: both rows come back, the killed one interrupted, with its partial file as the copy wrote
    // it and the bytes that file holds.
    RedimDownloadArrays(-1);
    DownloaderFWindow *window = DownloaderF();
    ASSERT_EQ(window->DownloadList->topLevelItemCount(), 2);
    EXPECT_EQ(DownStatus[2], "finished");
    const QString name = LinkFileName(link);
    EXPECT_EQ(name, QStringLiteral("café.epub"));
    EXPECT_EQ(DownFileName[3], name);
    EXPECT_EQ(DownFileLocation[3], link);
    EXPECT_EQ(DownStatus[3], "failed: interrupted");
    EXPECT_EQ(window->DownloadList->topLevelItem(1)->text(1), "failed: interrupted");
    EXPECT_EQ(DownBytesReceived[3], FirstPart);
    EXPECT_EQ(DownSavedAs[3], DownOutPath + "/" + name);
    EXPECT_EQ(DownTmpFile[3], PartialDownloadsFolder() + "/" + name);
    EXPECT_EQ(readBytes(DownTmpFile[3]), book.left(FirstPart));

    window->DownloadList->topLevelItem(1)->setSelected(true);
    window->Toolbar1_ButtonClick("Restart");
    ASSERT_TRUE(WaitFor([] { return DownStatus[3] == "finished"; }));
    EXPECT_TRUE(server.received.value(1).contains("\r\nRange: bytes=2500-\r\n")) << server.received.value(1).constData();
    EXPECT_EQ(readBytes(DownSavedAs[3]), book);
    EXPECT_FALSE(QFile::exists(DownTmpFile[3]));
}

// A download that the web engine was writing when the program ended leaves the engine's own partial file: the
// next start counts its bytes, and Restart continues from them and leaves no file behind.
TEST_F(KilledDownload, AHandedDownloadCutOffResumesFromWhatTheEngineReceived)
{
    const QByteArray book = Book();
    ScriptedServer server(
        {{{-1,
           {ScriptedServer::Reply("HTTP/1.0 206 Partial Content", book.mid(FirstPart), "Content-Length: 3500\r\n")}}}});
    SaveOneDownload("book.epub", "downloading", server.Url("/book.epub"), "6000", 0);
    writeBytes(DownTmpFile[2] + ".download", book.left(FirstPart));

    RedimDownloadArrays(-1); // the next start
    DownloaderFWindow *window = DownloaderF();
    ASSERT_EQ(window->DownloadList->topLevelItemCount(), 1);
    QTreeWidgetItem *row = window->DownloadList->topLevelItem(0);
    EXPECT_EQ(row->text(1), "failed: interrupted");
    EXPECT_EQ(row->text(3), "42%");
    EXPECT_EQ(DownBytesReceived[2], FirstPart);

    row->setSelected(true);
    window->Toolbar1_ButtonClick("Restart");
    ASSERT_TRUE(WaitFor([] { return DownStatus[2] == "finished"; }));
    EXPECT_TRUE(server.received.value(0).contains("\r\nRange: bytes=2500-\r\n"))
        << server.received.value(0).constData();
    EXPECT_EQ(readBytes(DownSavedAs[2]), book);
    EXPECT_EQ(QDir(PartialDownloadsFolder()).entryList(QDir::Files), QStringList());
}

// The file had left the partial folder for a numbered name beside the file the user saved under the link's name:
// the next start shows the download finished under that name, the user's file as it was, and Restart asks before it
// fetches the file a second time.
TEST_F(KilledDownload, KilledAsItFinishesComesBackFinished)
{
    const QByteArray book = Book();
    ScriptedServer server({{{-1, {ScriptedServer::Reply("HTTP/1.0 200 OK", book, "Content-Length: 6000\r\n")}}}});
    const QString link = server.Url("/story.zip");

    QProcess copy;
    StartCopy(copy, folder.path(), link, "DISABLED_CopyKilledAsItFinishes");
    ASSERT_TRUE(WaitFor([&] { return copy.state() == QProcess::NotRunning; }));
    ASSERT_EQ(copy.exitStatus(), QProcess::CrashExit) << copy.readAllStandardOutput().constData();
    ASSERT_EQ(readBytes(DownOutPath + "/story(0).zip"), book) << "the copy was killed before it moved the file";

    RedimDownloadArrays(-1); // the next start
    DownloaderFWindow *window = DownloaderF();
    ASSERT_EQ(window->DownloadList->topLevelItemCount(), 1);
    QTreeWidgetItem *row = window->DownloadList->topLevelItem(0);
    EXPECT_EQ(DownStatus[2], "finished");
    EXPECT_EQ(row->text(0), "story(0).zip");
    EXPECT_EQ(row->text(1), "finished");
    EXPECT_EQ(row->text(3), "100%");
    EXPECT_EQ(row->text(6), DownOutPath + "/story(0).zip");
    EXPECT_EQ(row->foreground(0).color(), QColor(Qt::blue));
    EXPECT_EQ(readBytes(DownOutPath + "/story.zip"), UsersOwnFile);

    QString message;
    AnswerBox("no", &message);
    row->setSelected(true);
    window->Toolbar1_ButtonClick("Restart");
    EXPECT_EQ(message, "story(0).zip\r\nhas already been downloaded\r\ndo you want to download it again?");
    EXPECT_EQ(server.accepted, 1);
    EXPECT_EQ(QDir(DownOutPath).entryList(QDir::Files), QStringList({"story(0).zip", "story.zip"}));
}

// A row that a killed copy left running, or that an earlier start found so, is finished when its file stands at
// its "saved as" path with the row's size and no partial file is left; any other row keeps its word.
TEST_F(KilledDownload, ARowWhoseFileStandsInTheOutputFolderWithItsSizeIsFinished)
{
    const QByteArray book = Book();
    const struct
    {
        const char *name;
        const char *status; // as the list was saved
        const char *size;
        qint64 bytes;
        QByteArray saved, partial; // the files at the start; "-" for none
        const char *statusAtStart, *progressAtStart;
    } cases[] = {
        {"the length the reply announced", "downloading", "6000", 1024, book, "-", "finished", "100%"},
        {"no length, the bytes counted", "downloading", "unknown", 6000, book, "-", "finished", "6000"},
        {"as an earlier start left it", "failed: interrupted", "6000", 1024, book, "-", "finished", "100%"},
        {"a file of another size", "downloading", "6000", 1024, "the user's", "-", "failed: interrupted", "17%"},
        {"the partial file still there", "downloading", "6000", 1024, book, book, "failed: interrupted", "100%"},
        {"an empty file where nothing was counted", "connected", "", 0, "", "-", "failed: interrupted", "0"},
        {"a download that failed", "failed: connection lost", "6000", 1024, book, "-", "failed: connection lost",
         "17%"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (DownloaderFLoaded())
            delete DownloaderF();
        SaveOneDownload("story.zip", c.status, "http://127.0.0.1:9/story.zip", c.size, c.bytes);
        for (const auto &[path, bytes] : {std::pair {DownSavedAs[2], c.saved}, std::pair {DownTmpFile[2], c.partial}}) {
            QFile::remove(path);
            if (bytes != "-")
                writeBytes(path, bytes);
        }

        RedimDownloadArrays(-1); // the next start
        DownloaderFWindow *window = DownloaderF();
        ASSERT_EQ(window->DownloadList->topLevelItemCount(), 1);
        EXPECT_EQ(DownStatus[2], c.statusAtStart);
        EXPECT_EQ(window->DownloadList->topLevelItem(0)->text(1), c.statusAtStart);
        EXPECT_EQ(window->DownloadList->topLevelItem(0)->text(3), c.progressAtStart);
        EXPECT_EQ(readBytes(DownSavedAs[2]), c.saved);
    }
}

// The download folder is the only place a download is written. A row whose "saved as" path, as the list file
// holds it, lies elsewhere is not finished at the next start by a file of its size found there, and Restart puts
// its file into the download folder under that name, never at the path the row names.
TEST_F(KilledDownload, ARowWhoseSavedAsLiesOutsideTheDownloadFolderIsNotFinishedThereNorWrittenThere)
{
    const QByteArray book = Book();
    const QString outside = folder.filePath("outside");
    ASSERT_TRUE(QDir().mkpath(outside));
    const QByteArray othersFile(6000, 'o'); // of the row's size, as /etc/passwd might be
    const QString elsewhere = outside + "/story.zip";
    const QString inFolder = DownOutPath + "/story.zip";
    const struct
    {
        const char *name;
        QString savedAs;
        QString link; // a link at "saved as" leading there; empty for none
        const char *finishedAs; // the name Restart saves the file under in the download folder
    } cases[] = {
        {"an absolute path elsewhere", elsewhere, {}, "story.zip"},
        {"a path that climbs out of the folder", DownOutPath + "/../outside/story.zip", {}, "story.zip"},
        {"a relative path", QDir::current().relativeFilePath(elsewhere), {}, "story.zip"},
        {"a link in the folder to a file elsewhere", inFolder, elsewhere, "story(0).zip"},
        {"a link in the folder that leads nowhere", inFolder, outside + "/missing.zip", "story(0).zip"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (DownloaderFLoaded())
            delete DownloaderF();
        for (const QString &name : QDir(DownOutPath).entryList(QDir::Files | QDir::System))
            QFile::remove(DownOutPath + "/" + name);
        writeBytes(elsewhere, othersFile);
        if (!c.link.isEmpty())
            ASSERT_TRUE(QFile::link(c.link, inFolder));
        ScriptedServer server({{{-1, {ScriptedServer::Reply("HTTP/1.0 200 OK", book, "Content-Length: 6000\r\n")}}}});
        SaveOneDownload("story.zip", "downloading", server.Url("/story.zip"), "6000", 1024);
        DownSavedAs[2] = c.savedAs;
        ASSERT_TRUE(SaveDownloaderSettings());

        RedimDownloadArrays(-1); // the next start
        DownloaderFWindow *window = DownloaderF();
        ASSERT_EQ(window->DownloadList->topLevelItemCount(), 1);
        EXPECT_EQ(DownStatus[2], "failed: interrupted");

        window->DownloadList->topLevelItem(0)->setSelected(true);
        window->Toolbar1_ButtonClick("Restart");
        ASSERT_TRUE(WaitFor([] { return DownStatus[2] == "finished"; })) << DownStatus[2].toStdString();
        EXPECT_EQ(DownSavedAs[2], DownOutPath + "/" + c.finishedAs);
        EXPECT_EQ(readBytes(DownOutPath + "/" + c.finishedAs), book);
        EXPECT_EQ(readBytes(elsewhere), othersFile);
        EXPECT_FALSE(QFileInfo::exists(outside + "/missing.zip"));
    }
}
