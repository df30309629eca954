/*
 * Google Test cases for DownloadTransfers driving real DataConnections against ScriptedServer
 * scripts, and for ucConnection's event relay. The Transfers fixture points the program folder and
 * settings file at a temporary directory and builds a DownloadTransfers. It records every row text
 * and row colour that DownloadTransfers signals, so the cases can check both the global Down*
 * arrays and what the list would show. Entries are appended to the global arrays by hand, and
 * AssignConnection then starts them. WaitEnded polls until an entry has both released its
 * connection and reached a final status. ScriptedHandover stands in for a HandedTransfer whose
 * signals a case emits itself.
 */
#include "EventLog.h"
#include "ScriptedServer.h"
#include "platform/testing/ScopedProgramFolder.h"
#include "shelfrove/engine/DataConnection.h"
#include "shelfrove/engine/DownloadArrays.h"
#include "shelfrove/engine/DownloadTransfers.h"
#include "shelfrove/engine/DownloaderSettings.h"
#include "shelfrove/engine/HandedTransfer.h"
#include "shelfrove/engine/ucConnection.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QByteArray Book = "a short book";

// Without a Content-Length header, the body ends only when the server closes, so the downloader
// cannot know the size in advance.
QByteArray Ok(const QByteArray &body, bool withLength = true)
{
    return ScriptedServer::Reply("HTTP/1.0 200 OK", body,
                                 withLength ? "Content-Length: " + QByteArray::number(body.size()) + "\r\n" : "");
}

struct Transfers : ::testing::Test
{
    QTemporaryDir folder;
    ScopedProgramFolder programFolder;
    std::unique_ptr<DownloadTransfers> transfers;
    // Holds the last text signalled for each entry's sub-item.
    QMap<int, QMap<int, QString>> rows; // entry -> sub-item -> text
    QMap<int, quint32> colors;

    void SetUp() override
    {
        programFolder.pointAt(folder.path());
        // The settings file lives in the temporary folder, so restoring and saving settings never
        // touches a real settings file.
        DownloaderSettingsFile = folder.filePath("Tovrelay.ini");
        // Creates the partial-downloads folder so entries can write into it from their first byte.
        QDir().mkpath(folder.filePath("Downloads/partial"));
        RestoreDownloaderSettings();
        transfers = std::make_unique<DownloadTransfers>();
        transfers->Closing = true; // no sounds in tests
        QObject::connect(transfers.get(), &DownloadTransfers::RowTextChanged,
                         [this](int e, int sub, const QString &text) { rows[e][sub] = text; });
        QObject::connect(transfers.get(), &DownloadTransfers::RowColorChanged,
                         [this](int e, quint32 color) { colors[e] = color; });
    }
    void TearDown() override
    {
        // Released explicitly so that connections and files are let go before the temporary folder
        // is removed with the fixture.
        transfers.reset();
        QTest::qWait(10); // let released connections go
    }

    // Appends a download the way a drop queues it, and starts it.
    int Queue(const QString &link, const QString &name)
    {
        // Appends the entry, then AssignConnection picks it up and starts it.
        const int e = Append(link, name);
        transfers->AssignConnection();
        return e;
    }
    int Append(const QString &link, const QString &name)
    {
        // The new entry's index is the current array length. RedimDownloadArrays grows every array
        // to hold it.
        const int e = static_cast<int>(DownFileLocation.size());
        DownArrayInd = e;
        RedimDownloadArrays(e);
        DownFileName[e] = name;
        // This is the status a queued entry starts with. Some cases check that it is still there
        // until the connect completes.
        DownStatus[e] = "guerring";
        DownFileLocation[e] = link;
        DownSavedAs[e] = DownOutPath + "/" + name;
        // The partial file goes into the partial-downloads folder under the same name, and the
        // finished file is later moved to DownSavedAs.
        DownTmpFile[e] = PartialDownloadsFolder() + "/" + name;
        return e;
    }
    // Appends r.zip as a download that broke off after the bytes its partial file holds.
    int AppendBrokenOff(const QString &link, const QByteArray &received)
    {
        const int e = Append(link, "r.zip");
        // DownBytesReceived matches the partial file's size, so a restart asks for the range from
        // that byte on.
        DownStatus[e] = "failed: connection lost";
        DownBytesReceived[e] = received.size();
        QFile partial(DownTmpFile[e]);
        EXPECT_TRUE(partial.open(QIODevice::WriteOnly));
        partial.write(received);
        return e;
    }
    bool WaitEnded(int e)
    {
        // The transfer holds a connection from its start until it ends.
        return WaitFor([&] {
            // Requiring both conditions means the next Queue can take the freed connection slot.
            return DownConnectionInd[e] == -1 && (DownStatus[e] == "finished" || DownStatus[e].startsWith("failed"));
        });
    }
    static QByteArray Read(const QString &path)
    {
        QFile file(path);
        // "<missing>" keeps a missing file apart from an empty one in the comparisons.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
};

// A transfer begun elsewhere, driven by the test.
class ScriptedHandover : public HandedTransfer
{
public:
    // The result SaveTo reports. False plays a transfer that cannot write to the given path.
    bool saveable = true;
    QString savedTo;
    bool cancelled = false;
    bool SaveTo(const QString &path) override
    {
        savedTo = path;
        return saveable;
    }
    void Cancel() override { cancelled = true; }
};

} // namespace

// Codes 4 and 11 both read "file not found". Codes with no text of their own read "unknown error".
TEST(DownloadTransfersTexts, FailureTextsAndProgress)
{
    EXPECT_EQ(DownloadTransfers::FailureStatusText(4), "file not found");
    EXPECT_EQ(DownloadTransfers::FailureStatusText(11), "file not found");
    EXPECT_EQ(DownloadTransfers::FailureStatusText(10), "password rejected");
    EXPECT_EQ(DownloadTransfers::FailureStatusText(12), "no answer from host");
    EXPECT_EQ(DownloadTransfers::FailureStatusText(13), "moved to an address the downloader cannot fetch");
    EXPECT_EQ(DownloadTransfers::FailureStatusText(14), "cannot fetch this address: plain HTTP only");
    EXPECT_EQ(DownloadTransfers::FailureStatusText(17), "reply header too long");
    EXPECT_EQ(DownloadTransfers::FailureStatusText(18), "unknown error");
    EXPECT_EQ(DownloadTransfers::FailureStatusText(-1), "unknown error");
    // A numeric size gives a rounded percentage: 500 of 2000 is 25%. A non-numeric size gives the
    // raw byte count, so "unknown" with 700 bytes gives "700".
    EXPECT_EQ(DownloadTransfers::ProgressText("2000", 500), "25%");
    EXPECT_EQ(DownloadTransfers::ProgressText("8", 1), "12%"); // 12.5: halves go to the even number
    EXPECT_EQ(DownloadTransfers::ProgressText("8", 3), "38%"); // 37.5
    EXPECT_EQ(DownloadTransfers::ProgressText("unknown", 700), "700");
    EXPECT_EQ(DownloadTransfers::ProgressText("", 0), "0");
}

TEST_F(Transfers, FinishedDownloadIsMovedToItsSavedAsPath)
{
    // With no length sent, the file-size sub-item shows -1 and DownFileSize is "unknown". The
    // progress column shows the byte count, 12, instead of a percentage.
    ScriptedServer server({{{-1, {Ok(Book, false)}}}});
    const int e = Queue(server.Url("/lib/story.zip"), "story.zip");
    ASSERT_TRUE(WaitEnded(e));
    EXPECT_EQ(DownStatus[e], "finished");
    EXPECT_EQ(rows[e][DownloadTransfers::SubFileSize], "-1");
    EXPECT_EQ(DownFileSize[e], "unknown");
    EXPECT_EQ(rows[e][DownloadTransfers::SubProgress], QString::number(Book.size()));
    EXPECT_EQ(rows[e][DownloadTransfers::SubSavedAs], DownSavedAs[e]);
    EXPECT_EQ(rows[e][DownloadTransfers::SubConnectionInd], "-1");
    EXPECT_EQ(colors[e], DownloadTransfers::FinishedColor);
    EXPECT_EQ(Read(folder.filePath("Downloads/story.zip")), Book);
    EXPECT_FALSE(QFile::exists(DownTmpFile[e]));
    EXPECT_EQ(DownBytesReceived[e], Book.size());
}

TEST_F(Transfers, KnownLengthShowsAPercentage)
{
    // With a Content-Length of 2000, the size is known and progress ends at 100%.
    ScriptedServer server({{{-1, {Ok(QByteArray(2000, 'x'))}}}});
    const int e = Queue(server.Url("/big.bin"), "big.bin");
    ASSERT_TRUE(WaitEnded(e));
    EXPECT_EQ(DownFileSize[e], "2000");
    EXPECT_EQ(rows[e][DownloadTransfers::SubProgress], "100%");
    EXPECT_EQ(rows[e][DownloadTransfers::SubBytesReceived], "2000");
}

TEST_F(Transfers, ChunkedReplyIsSavedAsTheFileItCarries)
{
    // The chunks of 5 and 7 bytes join to the 12 bytes of Book. The size stays unknown, because a
    // chunked reply carries no total.
    ScriptedServer server(
        {{{-1, {ScriptedServer::Reply("HTTP/1.1 200 OK", "5\r\na sho\r\n7\r\nrt book\r\n0\r\n\r\n", "Transfer-Encoding: chunked\r\n")}}}});
    const int e = Queue(server.Url("/story.zip"), "story.zip");
    ASSERT_TRUE(WaitEnded(e));
    EXPECT_EQ(DownStatus[e], "finished");
    EXPECT_EQ(Read(DownSavedAs[e]), Book);
    EXPECT_EQ(DownFileSize[e], "unknown");
}

// A transfer handed over writes the entry's partial file and is shown and ended like one of the list's own.
TEST_F(Transfers, ATransferHandedOverIsFollowedToItsEnd)
{
    // AdoptTransfer calls SaveTo at once with the entry's partial path. The QPointer lets the case
    // see when DownloadTransfers deletes the transfer.
    const auto adopt = [&](const QString &name, bool saveable = true) {
        const int e = Append("http://h/" + name, name);
        QPointer<ScriptedHandover> transfer = new ScriptedHandover;
        transfer->saveable = saveable;
        transfers->AdoptTransfer(transfer);
        return std::make_pair(e, transfer);
    };

    const auto [done, finishing] = adopt("done.zip");
    EXPECT_EQ(finishing->savedTo, DownTmpFile[done]);
    EXPECT_EQ(DownStatus[done], "connected");
    EXPECT_TRUE(transfers->IsEntryConnected(done));
    // A total of -1 leaves the size unknown. The later total of 12 gives 3 / 12 = 25%.
    emit finishing->Progress(3, -1);
    EXPECT_EQ(DownFileSize[done], "unknown");
    emit finishing->Progress(3, 12); // the length may come after the first bytes
    EXPECT_EQ(DownFileSize[done], "12");
    EXPECT_EQ(rows[done][DownloadTransfers::SubProgress], "25%");
    {
        // The case writes the partial file itself, as a handed transfer would, before signalling
        // that it has finished.
        QFile partial(DownTmpFile[done]);
        ASSERT_TRUE(partial.open(QIODevice::WriteOnly));
        partial.write(Book);
    }
    emit finishing->Progress(12, 12);
    emit finishing->Finished(DownTmpFile[done]);
    EXPECT_EQ(DownStatus[done], "finished");
    EXPECT_EQ(DownConnectionInd[done], -1);
    EXPECT_EQ(colors[done], DownloadTransfers::FinishedColor);
    EXPECT_EQ(Read(DownSavedAs[done]), Book);
    // A finished handed transfer is deleted; the QPointer turns null.
    EXPECT_TRUE(WaitFor([&] { return !finishing; }));

    const auto [broken, failing] = adopt("broken.zip");
    emit failing->Failed("Network error");
    EXPECT_EQ(DownStatus[broken], "failed: Network error");
    EXPECT_EQ(colors[broken], DownloadTransfers::UnfinishedColor);
    EXPECT_FALSE(transfers->IsEntryConnected(broken));

    const auto [stopped, running] = adopt("stopped.zip");
    // Stopping cancels the handed transfer and marks the entry at once. Its later Finished signal
    // no longer changes the entry.
    transfers->StopDownload(stopped);
    EXPECT_EQ(DownStatus[stopped], "failed: user abort");
    ASSERT_TRUE(running);
    EXPECT_TRUE(running->cancelled);
    emit running->Finished(DownTmpFile[stopped]); // too late: it no longer speaks for the entry
    EXPECT_EQ(DownStatus[stopped], "failed: user abort");

    // SaveTo failing fails the entry right away, with no connection index held.
    const auto [refused, unsaveable] = adopt("refused.zip", false);
    EXPECT_EQ(DownStatus[refused], "failed: cannot create output file");
    EXPECT_EQ(DownConnectionInd[refused], -1);
}

TEST_F(Transfers, ExistingTargetIsKeptAndTheNewFileGetsAFreeName)
{
    QDir().mkpath(DownOutPath);
    // "story.zip" and "story(0).zip" are both taken, so the download gets "story(1).zip".
    // DownFileName follows the new name.
    for (const char *name : {"story.zip", "story(0).zip"}) {
        QFile file(DownOutPath + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the user's own file");
    }
    ScriptedServer server({{{-1, {Ok(Book)}}}});
    const int e = Queue(server.Url("/story.zip"), "story.zip");
    ASSERT_TRUE(WaitEnded(e));
    EXPECT_EQ(DownStatus[e], "finished");
    EXPECT_EQ(Read(DownOutPath + "/story.zip"), "the user's own file");
    EXPECT_EQ(DownSavedAs[e], DownOutPath + "/story(1).zip");
    EXPECT_EQ(DownFileName[e], "story(1).zip");
    EXPECT_EQ(Read(DownSavedAs[e]), Book);
}

TEST_F(Transfers, FailedMoveIsNotReportedAsFinished)
{
    // The destination folder does not exist, so the move fails. The status says so, and the
    // partial file keeps the whole body for a later try.
    DownOutPath = folder.filePath("no such folder");
    ScriptedServer server({{{-1, {Ok(Book)}}}});
    const int e = Queue(server.Url("/story.zip"), "story.zip");
    ASSERT_TRUE(WaitEnded(e));
    EXPECT_EQ(DownStatus[e], "failed: cannot create output file");
    EXPECT_EQ(colors[e], DownloadTransfers::UnfinishedColor);
    EXPECT_EQ(Read(DownTmpFile[e]), Book);
}

// The row says what the server answered; a partial file that received nothing is not left behind, one
// with bytes waits for a restart.
TEST_F(Transfers, FailuresShowInTheRowAsTheyAreAndKeepOnlyAPartialFileWithBytes)
{
    struct Case
    {
        const char *name;
        QList<QByteArray> reply;
        QString status;
        bool partialKept;
    } cases[] = {
        {"404", {ScriptedServer::Reply("HTTP/1.0 404 Not Found", "gone")}, "failed: file not found", false},
        {"400", {ScriptedServer::Reply("HTTP/1.0 400 Bad Request", "no")}, "failed: server answered 400 Bad Request",
         false},
        {"503 without a reason", {ScriptedServer::Reply("HTTP/1.1 503 ", "")}, "failed: server answered 503", false},
        {"cut short", {"HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nfirst part"}, "failed: connection lost", true},
        {"chunks cut short",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nfirst\r\n"},
         "failed: connection lost",
         true},
        {"a coding the downloader cannot undo",
         {ScriptedServer::Reply("HTTP/1.1 200 OK", "packed", "Transfer-Encoding: gzip\r\n")},
         "failed: sent in a form the downloader cannot read",
         false},
        {"moved to https",
         {ScriptedServer::Reply("HTTP/1.0 301 Moved", "", "Location: https://example.org/x.zip\r\n")},
         "failed: moved to an address the downloader cannot fetch: https://example.org/x.zip",
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server({{{-1, c.reply}}});
        // Each case gets its own file name, taken from the array size, so the partial files of
        // different cases never collide.
        const int e = Queue(server.Url("/missing.zip"), QStringLiteral("missing%1.zip").arg(DownFileLocation.size()));
        ASSERT_TRUE(WaitEnded(e));
        EXPECT_EQ(DownStatus[e], c.status);
        EXPECT_EQ(colors[e], DownloadTransfers::UnfinishedColor);
        EXPECT_EQ(QFile::exists(DownTmpFile[e]), c.partialKept);
        EXPECT_EQ(DownConnectionInd[e], -1);
    }

    int port;
    {
        // The probe listens on a free port and closes at the end of the scope, so the later
        // connect finds nothing listening.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    const int unreachable = Queue(QStringLiteral("http://127.0.0.1:%1/x.zip").arg(port), "x.zip");
    ASSERT_TRUE(WaitEnded(unreachable));
    EXPECT_EQ(DownStatus[unreachable], "failed: cannot connect to host");

    // An https address is refused before any connect, so no partial file is made.
    const int secure = Queue(QStringLiteral("https://127.0.0.1:%1/x.zip").arg(port), "secure.zip");
    ASSERT_TRUE(WaitEnded(secure));
    EXPECT_EQ(DownStatus[secure], "failed: cannot fetch this address: plain HTTP only");
    EXPECT_FALSE(QFile::exists(DownTmpFile[secure]));
}

// A server that sends another part than the one asked for is not joined to the partial file.
TEST_F(Transfers, RestartAnsweredWithAnotherPartKeepsThePartialFile)
{
    const QByteArray whole = QByteArray(1000, 'h') + QByteArray(500, 't');
    // The restart asks for bytes from 1000 on, but the reply's range starts at 0. The entry fails,
    // the partial file keeps its 1000 bytes, and nothing is saved.
    ScriptedServer server({{{-1, {ScriptedServer::Reply("HTTP/1.0 206 Partial Content", whole,
                                                         "Content-Range: bytes 0-1499/1500\r\n")}}}});
    const int e = AppendBrokenOff(server.Url("/r.zip"), whole.left(1000));
    transfers->RestartDownload(e, "");
    ASSERT_TRUE(WaitEnded(e));
    EXPECT_EQ(DownStatus[e], "failed: server sent another part than asked for");
    EXPECT_EQ(Read(DownTmpFile[e]), whole.left(1000));
    EXPECT_FALSE(QFile::exists(DownSavedAs[e]));
}

TEST_F(Transfers, ElementsAreGivenOutFromOneAndReused)
{
    // The quick server has two scripted connections. The slow one promises 100 bytes and sends 5,
    // so its download keeps running.
    ScriptedServer quick({{{-1, {Ok(Book)}}}, {{-1, {Ok(Book)}}}});
    ScriptedServer slow({{{-1, {"HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nstart"}, false}}});
    const int first = Queue(quick.Url("/a.zip"), "a.zip");
    const int second = Queue(slow.Url("/b.zip"), "b.zip");
    // Connection indices are given out from 1. Once the first download ends, its index 1 is the
    // one the third download gets.
    EXPECT_EQ(DownConnectionInd[first], 1);
    EXPECT_EQ(DownConnectionInd[second], 2);
    ASSERT_TRUE(WaitEnded(first));
    const int third = Queue(quick.Url("/c.zip"), "c.zip");
    EXPECT_EQ(DownConnectionInd[third], 1);
    ASSERT_TRUE(WaitEnded(third));
    // FindEntryByConnection maps a connection index back to its entry, and an index in use by no
    // entry gives -1.
    EXPECT_EQ(transfers->FindEntryByConnection(2), second);
    EXPECT_EQ(transfers->FindEntryByConnection(7), -1);
}

TEST_F(Transfers, RestartResumesFromTheByteCountOrStartsAfresh)
{
    // The first script answers the range request with the last 500 bytes, and these are joined to
    // the 1000 on disk. The second script sends the whole file for the restart "as new".
    const QByteArray whole = QByteArray(1000, 'h') + QByteArray(500, 't');
    ScriptedServer server({
        {{-1, {ScriptedServer::Reply("HTTP/1.0 206 Partial Content", whole.mid(1000), "Content-Length: 500\r\n")}}},
        {{-1, {Ok(whole)}}},
    });
    const int e = AppendBrokenOff(server.Url("/r.zip"), whole.left(1000));
    transfers->RestartDownload(e, "");
    ASSERT_TRUE(WaitEnded(e));
    EXPECT_TRUE(server.received.value(0).contains("\r\nRange: bytes=1000-\r\n"));
    EXPECT_EQ(DownStatus[e], "finished");
    EXPECT_EQ(DownFileSize[e], "1500");
    EXPECT_EQ(Read(DownSavedAs[e]), whole);

    // "as new": no range, the file from its start.
    QFile::remove(DownSavedAs[e]);
    QFile partial(DownTmpFile[e]);
    ASSERT_TRUE(partial.open(QIODevice::WriteOnly));
    partial.write("stale");
    partial.close();
    // "as new" ignores the stale partial content and the byte count. The request carries no Range,
    // and the saved file is the full body again.
    transfers->RestartDownload(e, "as new");
    ASSERT_TRUE(WaitFor([&] { return server.received.size() == 2; }));
    ASSERT_TRUE(WaitFor([&] { return DownStatus[e] == "finished"; }));
    EXPECT_FALSE(server.received[1].contains("Range:"));
    EXPECT_EQ(Read(DownSavedAs[e]), whole);
}

TEST_F(Transfers, StopShowsAUserAbortAndLeavesOtherDownloadsAlone)
{
    ScriptedServer slow({{{-1, {"HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nstart"}, false}}});
    ScriptedServer quick({{{-1, {ScriptedServer::Reply("HTTP/1.0 404 Not Found", "")}}}, {{-1, {Ok(Book)}}}});
    const int running = Queue(slow.Url("/s.zip"), "s.zip");
    ASSERT_TRUE(WaitFor([&] { return DownStatus[running] == "downloading"; }));
    // Stopping works at once: the status and the freed connection index are set before the call
    // returns, and the 5 bytes received stay counted.
    transfers->StopDownload(running);
    EXPECT_EQ(DownStatus[running], "failed: user abort");
    EXPECT_EQ(DownConnectionInd[running], -1);
    EXPECT_EQ(DownBytesReceived[running], 5);

    // The next download to come up shows its own state.
    const int next = Queue(quick.Url("/n.zip"), "n.zip");
    EXPECT_EQ(DownStatus[next], "guerring"); // as queued: its connect ends on the event loop
    ASSERT_TRUE(WaitEnded(next));
    EXPECT_EQ(DownStatus[next], "failed: file not found");
}

TEST_F(Transfers, DeleteSilencesOnlyItsOwnTransfer)
{
    ScriptedServer slow({{{-1, {"HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nstart"}, false}}});
    ScriptedServer failing({{{-1, {ScriptedServer::Reply("HTTP/1.0 404 Not Found", "")}}}});
    // An ftp address fails at once and never holds a connection.
    const int idle = Queue(QStringLiteral("ftp://host/idle.zip"), "idle.zip"); // fails at once, no connection
    const int running = Queue(slow.Url("/s.zip"), "s.zip");
    ASSERT_TRUE(WaitFor([&] { return DownStatus[running] == "downloading"; }));
    // Deleting an entry shrinks the global arrays and DownListCount by one, and later entries move
    // down, so idle.zip is then found at index 2.
    transfers->DeleteDownload(running);
    EXPECT_EQ(DownFileLocation.size(), 3);
    EXPECT_EQ(DownListCount, 1);
    EXPECT_EQ(DownFileName[2], "idle.zip");
    transfers->DeleteDownload(idle);
    EXPECT_EQ(DownListCount, 0);
    EXPECT_EQ(DownFileLocation.size(), 2);

    // A later failure of another download still shows.
    const int other = Queue(failing.Url("/o.zip"), "o.zip");
    ASSERT_TRUE(WaitEnded(other));
    EXPECT_EQ(DownStatus[other], "failed: file not found");
}

TEST_F(Transfers, RestartOfARunningDownloadStopsItFirst)
{
    ScriptedServer server({{{-1, {"HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nstart"}, false}}, {{-1, {Ok(Book)}}}});
    const int e = Queue(server.Url("/twice.zip"), "twice.zip");
    ASSERT_TRUE(WaitFor([&] { return DownStatus[e] == "downloading"; }));
    // The QPointer to the first DataConnection shows when the restart has deleted it.
    QPointer<DataConnection> first = transfers->HttpConnection()[DownConnectionInd[e]]->HttpConnection();
    ASSERT_FALSE(first.isNull());
    transfers->RestartDownload(e, "as new");
    // The first transfer was let go before the second opened the partial file.
    ASSERT_TRUE(WaitFor([&] { return first.isNull(); }));
    ASSERT_TRUE(WaitEnded(e));
    EXPECT_EQ(DownStatus[e], "finished");
    EXPECT_EQ(Read(DownSavedAs[e]), Book);
}

TEST_F(Transfers, TwoDownloadsNeverWriteOnePartialFile)
{
    ScriptedServer slow({{{-1, {"HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nstart"}, false}}});
    // The second entry's partial path is the one the first is writing. It is refused, and the
    // first keeps downloading.
    const int first = Queue(slow.Url("/same.zip"), "same.zip");
    ASSERT_TRUE(WaitFor([&] { return DownStatus[first] == "downloading"; }));
    const int second = Queue(slow.Url("/same.zip"), "same.zip");
    EXPECT_EQ(DownStatus[second], "failed: cannot create output file");
    EXPECT_EQ(DownStatus[first], "downloading");
    EXPECT_EQ(DownConnectionInd[second], -1);
    EXPECT_NE(DownConnectionInd[first], -1);
}

TEST_F(Transfers, NamesFromLinksStayInTheirFolders)
{
    ScriptedServer server({{{-1, {Ok(Book)}}}, {{-1, {Ok(Book)}}}});
    // A link whose name is ".." is refused before any connect.
    const int dots = Queue(server.Url("/a/.."), "..");
    EXPECT_EQ(DownStatus[dots], "failed: cannot create output file");
    const int outside = static_cast<int>(DownFileLocation.size());
    DownArrayInd = outside;
    RedimDownloadArrays(outside);
    DownFileLocation[outside] = server.Url("/escape.zip");
    // A partial path that climbs out of its folder is refused as well. accepted staying 0 shows
    // that no connection reached the server.
    DownTmpFile[outside] = PartialDownloadsFolder() + "/../escape.zip";
    DownSavedAs[outside] = DownOutPath + "/escape.zip";
    transfers->AssignConnection();
    EXPECT_EQ(DownStatus[outside], "failed: cannot create output file");
    EXPECT_EQ(server.accepted, 0);
    EXPECT_FALSE(QFile::exists(folder.filePath("Downloads/escape.zip")));

    // A finished file whose saved-as name is no plain name is not moved anywhere.
    const int badTarget = Queue(server.Url("/fine.zip"), "fine.zip");
    // A saved-as path with an empty file name is not moved to. The entry fails and the partial
    // file keeps the body.
    DownSavedAs[badTarget] = DownOutPath + "/";
    ASSERT_TRUE(WaitEnded(badTarget));
    EXPECT_EQ(DownStatus[badTarget], "failed: cannot create output file");
    EXPECT_EQ(Read(DownTmpFile[badTarget]), Book);
}

TEST(ConnectionControl, RelaysEventsOfTheConnectionItHoldsOnly)
{
    ScriptedServer server({{{-1, {ScriptedServer::Reply("HTTP/1.0 200 OK", "abc")}}}});
    QTemporaryDir folder;
    ucConnection control;
    QStringList seen;
    QObject::connect(&control, &ucConnection::Connected,
                     [&](int id) { seen << QStringLiteral("connected %1").arg(id); });
    QObject::connect(&control, &ucConnection::Disconnected, [&](int) { seen << "disconnected"; });
    QObject::connect(&control, &ucConnection::BytesReceived,
                     [&](qint64 bytes, int) { seen << QStringLiteral("bytes %1").arg(bytes); });
    // Once the first connection is replaced, its events no longer reach the control. Only the held
    // connection's events, with its ID of 7, are seen.
    auto *replaced = new DataConnection;
    control.SetHttpConnection(replaced);
    auto *held = new DataConnection;
    held->SetID(7);
    held->SetUseTempFile(false);
    held->SetFilename(folder.filePath("out"));
    control.SetHttpConnection(held);
    held->FetchURLString(server.Url("/f"));
    ASSERT_TRUE(WaitFor([&] { return seen.contains("disconnected"); }));
    EXPECT_EQ(seen, QStringList({"connected 7", "bytes 3", "disconnected"}));
    // Detaches the held connection before the control and the server go out of scope.
    control.SetHttpConnection(nullptr);
}
