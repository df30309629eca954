// Tovrelay killed in the middle of a download, by a signal it cannot catch: the next start finds the list as
// the killed copy left it and the partial file whole, the row saying that it was interrupted, and the download
// resumes to the server's bytes.
#include "DownloaderFixture.h"
#include "ScriptedServer.h"
#include "platform/testing/TestFiles.h"
#include "shelfrove/downloader/DownloadNames.h"
#include "shelfrove/downloader/DownloaderF.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QProcess>
#include <QTreeWidget>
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
        WaitFor([] { return false; }, 10);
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
        WaitFor([&] { return DownBytesReceived.value(3) != reported; }, 1000);
        reported = DownBytesReceived.value(3);
        std::printf("%s%lld\n", ReceivedMark, static_cast<long long>(reported));
        std::fflush(stdout);
    }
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
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(FolderVariable, folder.path());
    environment.insert(LinkVariable, link);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    copy.setProcessEnvironment(environment);
    copy.start(QCoreApplication::applicationFilePath(),
               {"--gtest_also_run_disabled_tests", "--gtest_filter=KilledDownloadCopy.DISABLED_CopyToBeKilled"});
    QByteArray output;
    const QByteArray received = ReceivedMark + QByteArray::number(FirstPart) + '\n';
    // The server sends the first part and then holds the connection open: the copy is killed mid-transfer.
    ASSERT_TRUE(WaitFor(
        [&] {
            output += copy.readAllStandardOutput();
            return output.contains(received);
        },
        30000))
        << output.constData();
    copy.kill();
    ASSERT_TRUE(copy.waitForFinished(10000));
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
    RedimDownloadArrays(2);
    DownFileName[2] = "book.epub";
    DownStatus[2] = "downloading";
    DownFileLocation[2] = server.Url("/book.epub");
    DownFileSize[2] = "6000";
    DownSavedAs[2] = DownOutPath + "/book.epub";
    DownTmpFile[2] = PartialDownloadsFolder() + "/book.epub";
    DownListCount = 1;
    ASSERT_TRUE(SaveDownloaderSettings());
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
