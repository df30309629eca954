/*
 * Runs DataConnection through whole HTTP transfers against ScriptedServer instances on the
 * loopback interface. Each server plays scripted replies to the connections it accepts and records
 * every request in received. EventLog turns the connection's signals into short strings such as
 * "connected", "bytes N", "stream N" and "failed N". The tests compare those sequences, the reply
 * status, the announced length and the bytes that land in the output file. The HttpTransfer
 * fixture writes straight to out.part in a temporary folder, with no temp file. Cases that need
 * fresh settings build their own DataConnection and EventLog inside their loop.
 */
#include "shelfrove/engine/DataConnection.h"
#include "EventLog.h"
#include "ScriptedServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Fills size bytes with a repeating run of 23 characters starting at seed, so bodies made from
// different seeds differ and a misplaced or dropped block shows up in a comparison. For example,
// with seed 'a', byte 25 is 'a' + 25 % 23 = 'c'.
QByteArray Body(int size, char seed = 'a')
{
    QByteArray body(size, '\0');
    for (int i = 0; i < size; ++i)
        body[i] = char(seed + i % 23);
    return body;
}

// Members are initialised in declaration order. output needs folder and log needs connection, so
// each must stay declared after what it uses.
struct HttpTransfer : ::testing::Test
{
    QTemporaryDir folder;
    QString output = folder.filePath("out.part");
    DataConnection connection;
    EventLog log {connection};

    void SetUp() override
    {
        // With no temp file, the body lands directly in output, which Output reads back.
        connection.SetUseTempFile(false);
        connection.SetFilename(output);
    }

    void Fetch(ScriptedServer &server, const QString &path = "/file")
    {
        connection.FetchURLString(server.Url(path));
        // An ASSERT inside a helper only returns from Fetch, not from the test. The event list is
        // printed so a stalled transfer shows where it stopped.
        ASSERT_TRUE(WaitFor([&] { return log.Ended(); })) << log.events.join(", ").toStdString();
    }

    QByteArray Output() const
    {
        QFile file(output);
        // Failed transfers often expect "" here, meaning the file was created but left empty.
        // "<missing>" keeps that apart from a file that was never made.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    void WriteOutput(const QByteArray &bytes)
    {
        QFile file(output);
        // WriteOnly truncates, so each call leaves exactly bytes as the partial file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

// One reply scenario. chunks are the pieces the server sends one after another. The other fields
// are the expected status code, announced length (-1 when none was read), event summary and output
// bytes.
struct ReplyCase
{
    const char *name;
    QList<QByteArray> chunks;
    int httpReply;
    qint64 downloadLength;
    QStringList events;
    QByteArray file;
};

} // namespace

TEST_F(HttpTransfer, RepliesGivenInPiecesEndAsTheyShould)
{
    const QByteArray ten = "0123456789";
    // The summaries hold a single "bytes" entry with the total even where the body arrives in
    // several pieces. The rows cover how a body's end is found (by length, by close, or by the
    // last chunk) and which replies fail. A 404 body, an unrequested 206 part and a body cut short
    // never reach the file beyond the bytes already counted. Where the status line cannot be read,
    // HTTPReply gives the 999 or 0 the rows expect.
    const QList<ReplyCase> cases = {
        {"header and body in one receive",
         {"HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\n" + ten},
         200,
         10,
         {"connected", "bytes 10", "disconnected"},
         ten},
        {"header split, blank line in a later receive, body right behind it",
         {"HTTP/1.0 2", "00 OK\r\nConte", "nt-Length: 10\r\n\r", "\n01234", "56789"},
         200,
         10,
         {"connected", "bytes 10", "disconnected"},
         ten},
        {"no content length: ends when the server closes",
         {"HTTP/1.0 200 OK\r\n\r\n", ten, ten},
         200,
         -1,
         {"connected", "bytes 20", "disconnected"},
         ten + ten},
        {"length name in capitals without a blank",
         {"HTTP/1.0 200 OK\r\nCONTENT-LENGTH:3\r\n\r\nabc"},
         200,
         3,
         {"connected", "bytes 3", "disconnected"},
         "abc"},
        {"a blank before the colon is another name",
         {"HTTP/1.0 200 OK\r\nContent-Length :3\r\n\r\nabc"},
         200,
         -1,
         {"connected", "bytes 3", "disconnected"},
         "abc"},
        {"status line without a reason",
         {"HTTP/1.0 200\r\nContent-Length: 3\r\n\r\nabc"},
         999,
         3,
         {"connected", "failed 4"},
         ""},
        {"not found: its page is no part of the file",
         {"HTTP/1.0 404 Not Found\r\nContent-Length: 9\r\n\r\n", "not found"},
         404,
         9,
         {"connected", "failed 4"},
         ""},
        {"closed after 7 of 10 bytes",
         {"HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\n0123456"},
         200,
         10,
         {"connected", "bytes 7", "failed 0"},
         "0123456"},
        {"closed before any reply", {}, 0, -1, {"connected", "failed 0"}, ""},
        {"chunks split over receives, with an extension and a trailer; a length line beside them means nothing",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Length: 99\r\n\r\n4;x=y\r\n01", "23\r",
          "\n6\r\n456789\r\n0\r\nX-Sum: 1\r\n\r\n"},
         200,
         -1,
         {"connected", "bytes 10", "disconnected"},
         ten},
        {"chunks closed before the last one",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n4\r\n0123\r\n"},
         200,
         -1,
         {"connected", "bytes 4", "failed 0"},
         "0123"},
        {"chunks that do not add up",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\n0123456789\r\n0\r\n\r\n"},
         200,
         -1,
         {"connected", "bytes 4", "failed 15"},
         "0123"},
        {"a size that is no number",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n0123"},
         200,
         -1,
         {"connected", "failed 15"},
         ""},
        {"a part nobody asked for", {"HTTP/1.0 206 Partial\r\nContent-Length: 3\r\n\r\nabc"}, 206, 3, {"connected", "failed 16"}, ""},
        {"a part nobody asked for that is the whole file",
         {"HTTP/1.0 206 Partial\r\nContent-Range: bytes 0-2/3\r\n\r\nabc"},
         206,
         3,
         {"connected", "bytes 3", "disconnected"},
         "abc"},
        {"a coding the downloader cannot undo",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n4\r\ngzip\r\n0\r\n\r\n"},
         200,
         -1,
         {"connected", "failed 15"},
         ""},
        {"a header that never ends",
         {"HTTP/1.0 200 OK\r\n" + QByteArray(70000, 'h')},
         0,
         -1,
         {"connected", "failed 17"},
         ""},
    };
    for (const ReplyCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh connection and log per case keep events and state from carrying over. Each case
        // overwrites the fixture's output path.
        DataConnection connection;
        EventLog log(connection);
        connection.SetUseTempFile(false);
        connection.SetFilename(output);
        ScriptedServer server({{{-1, c.chunks}}});
        connection.FetchURLString(server.Url("/file"));
        ASSERT_TRUE(WaitFor([&] { return log.Ended(); })) << log.events.join(", ").toStdString();
        // Waiting a little after the end gives any late signal time to reach the log, where the
        // Summary comparison would catch it.
        QTest::qWait(30); // nothing may follow the end
        EXPECT_EQ(log.Summary(), c.events);
        EXPECT_EQ(connection.HTTPReply(), c.httpReply);
        EXPECT_EQ(connection.DownloadLength(), c.downloadLength);
        EXPECT_EQ(Output(), c.file);
        // Every case, successful or not, must leave the connection closed.
        EXPECT_FALSE(connection.IsConnected());
    }
}

TEST_F(HttpTransfer, RequestLinesFollowTheSettings)
{
    // One script per accepted connection, so the second Fetch gets the second reply.
    ScriptedServer server({{{-1, {ScriptedServer::Reply("HTTP/1.0 200 OK", "x")}}},
                           {{-1, {ScriptedServer::Reply("HTTP/1.0 200 OK", "x")}}}});
    connection.SetAllowCache(true);
    Fetch(server, "/a%20b?q=1");
    const QString host = QStringLiteral("127.0.0.1:%1").arg(server.Port());
    // With caching allowed, the request is exactly the request line and three headers, with the
    // path sent in the form given.
    EXPECT_EQ(server.received.value(0),
              ("GET /a%20b?q=1 HTTP/1.0\r\nAccept: */*\r\n"
                 "User-Agent: Shelfrove/1.0\r\nHost: "
               + host + "\r\n\r\n")
                  .toLatin1());

    // Clearing the log means the next wait and comparisons see only the second transfer.
    log.events.clear();
    connection.SetAllowCache(false);
    Fetch(server);
    const QList<QByteArray> lines = server.received.value(1).split('\n');
    // With caching refused, two no-cache headers are added. Split on '\n', the six header lines,
    // the blank line and the empty piece after the last line end make 8.
    EXPECT_EQ(lines.size(), 8);
    EXPECT_TRUE(server.received.value(1).endsWith("Pragma: no-cache\r\nCache-Control: no-cache\r\n\r\n"));
}

// A server is asked for its own path, which stays percent-encoded on the wire; only an HTTP proxy gets the
// whole address.
TEST_F(HttpTransfer, RequestTargetIsTheServersPathAndStaysEncoded)
{
    // Each address is appended to the server's bare URL. requestLine is the first line of what the
    // server receives.
    const struct
    {
        const char *name;
        QString address; // after the server's "http://127.0.0.1:port"
        QByteArray requestLine;
    } cases[] = {
        {"plain path", "/big50.bin", "GET /big50.bin HTTP/1.0"},
        {"encoded Cyrillic", "/%D0%BA%D0%BD%D0%B8%D0%B3%D0%B0.zip", "GET /%D0%BA%D0%BD%D0%B8%D0%B3%D0%B0.zip HTTP/1.0"},
        {"raw Cyrillic and a blank", "/книга 1.zip", "GET /%D0%BA%D0%BD%D0%B8%D0%B3%D0%B0%201.zip HTTP/1.0"},
        {"no path", "", "GET / HTTP/1.0"},
        {"query only", "?q=1", "GET /?q=1 HTTP/1.0"},
        {"fragment", "/page?x=1#part", "GET /page?x=1 HTTP/1.0"},
    };
    // An empty path becomes "/", a fragment is never sent, and a raw path with a blank is expected
    // in the same percent-encoded form as the encoded row, followed by %20.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server({{{-1, {ScriptedServer::Reply("HTTP/1.0 200 OK", "x")}}}});
        log.events.clear();
        connection.FetchURLString(server.Url("") + c.address);
        ASSERT_TRUE(WaitFor([&] { return log.Ended(); })) << log.events.join(", ").toStdString();
        EXPECT_EQ(log.Last(), "disconnected");
        // Splitting on '\r' keeps only the request line.
        EXPECT_EQ(server.received.value(0).split('\r').value(0), c.requestLine);
    }

    ScriptedServer proxy({{{-1, {ScriptedServer::Reply("HTTP/1.0 200 OK", "x")}}}});
    // Through an HTTP proxy the request target is the whole absolute URL, host and port included,
    // with the path encoded as before.
    connection.SetProxyType(ProxyHttp);
    connection.SetProxyHostname("127.0.0.1");
    connection.SetProxyPort(proxy.Port());
    log.events.clear();
    connection.FetchURLString("http://books.example:8080/книга%201.zip");
    ASSERT_TRUE(WaitFor([&] { return log.Ended(); })) << log.events.join(", ").toStdString();
    EXPECT_EQ(proxy.received.value(0).split('\r').value(0),
              "GET http://books.example:8080/%D0%BA%D0%BD%D0%B8%D0%B3%D0%B0%201.zip HTTP/1.0");
}

// A refusal keeps the server's own status; a peer that goes silent ends the transfer instead of keeping it
// "connected".
TEST_F(HttpTransfer, RefusalsAndSilenceAreReportedAsWhatTheyAre)
{
    // An Exchange whose third field is false keeps the server from closing after its chunks, which
    // is how the silent cases stall.
    const struct
    {
        const char *name;
        Exchange exchange;
        QString lastEvent;
        int httpReply;
        QString status;
    } cases[] = {
        {"400", {-1, {ScriptedServer::Reply("HTTP/1.0 400 Bad Request", "bad")}}, "failed 4", 400, "400 Bad Request"},
        {"silent after the request", {-1, {}, false}, "failed 12", 0, ""},
        {"silent in the body", {-1, {"HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nsome"}, false}, "failed 12", 200,
         "200 OK"},
    };
    // A 300 ms answer limit keeps the silent cases short. In the silent-body case, the status
    // already read is still reported after the timeout.
    connection.SetAnswerTimeLimit(300);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server({{c.exchange}});
        log.events.clear();
        Fetch(server);
        EXPECT_EQ(log.events.value(0), "connected");
        EXPECT_EQ(log.Last(), c.lastEvent);
        EXPECT_EQ(connection.HTTPReply(), c.httpReply);
        // ReplyStatus holds the code and reason from the status line, and is empty when none
        // arrived.
        EXPECT_EQ(connection.ReplyStatus(), c.status);
        EXPECT_FALSE(connection.IsConnected());
    }
}

TEST_F(HttpTransfer, AResetCutsABodyOfUnknownLength)
{
    // Only an orderly close ends a body without Content-Length; a reset in its middle is a lost connection.
    ScriptedServer server({{{-1, {"HTTP/1.0 200 OK\r\n\r\nthe first half", ScriptedServer::ResetChunk}}}});
    // The chunks end in a reset rather than an orderly close after the body of unannounced length.
    Fetch(server);
    EXPECT_EQ(log.events.value(0), "connected");
    EXPECT_EQ(log.events.last(), "failed 0"); // connection lost
}

TEST_F(HttpTransfer, RedirectFollowsTheLocationOnANewConnection)
{
    // A 200 reply carrying "moved" with a Content-Length of 5, so the output shows which server
    // supplied the file.
    ScriptedServer target({{{-1, {ScriptedServer::Reply("HTTP/1.0 200 OK", "moved", "Content-Length: 5\r\n")}}}});
    // The first Location has blanks around it that must be trimmed to request "/other", and its
    // "old page" body must not reach the file. The 301 then points at another server by its
    // absolute URL.
    ScriptedServer server({
        {{-1, {ScriptedServer::Reply("HTTP/1.0 302 Found", "old page", "Location:  /other \r\n")}}},
        {{-1,
          {ScriptedServer::Reply("HTTP/1.0 301 Moved", "", "Location: " + target.Url("/last").toLatin1() + "\r\n")}}},
    });
    Fetch(server, "/first");
    // Three connections are made but only one "connected" appears, so redirects stay out of the
    // event stream.
    EXPECT_EQ(log.Summary(), QStringList({"connected", "bytes 5", "disconnected"}));
    ASSERT_EQ(server.received.size(), 2);
    EXPECT_TRUE(server.received[1].startsWith("GET /other HTTP/1.0\r\n"));
    // A location on another server is fetched there, with that server's name in the request.
    ASSERT_EQ(target.received.size(), 1);
    EXPECT_TRUE(target.received[0].contains(QStringLiteral("Host: 127.0.0.1:%1\r\n").arg(target.Port()).toLatin1()));
    EXPECT_EQ(Output(), "moved");
}

TEST_F(HttpTransfer, RedirectTargetsAreFetchedOverHttpOrReportedOutOfReach)
{
    // "%self" and "%other" stand for the host and port of the redirecting server and of another one.
    struct Case
    {
        const char *location;
        const char *server; // where the file is then fetched; empty when the transfer must fail
        QByteArray request;
    } cases[] = {
        {"next/part", "self", "GET /dir/next/part HTTP/1.0\r\n"},
        {"/top", "self", "GET /top HTTP/1.0\r\n"},
        {"http://%self/same", "self", "GET /same HTTP/1.0\r\n"},
        {"http://%other/there", "other", "GET /there HTTP/1.0\r\n"},
        {"//%other/there", "other", "GET /there HTTP/1.0\r\n"},
        {"https://%other/secure", "", {}},
        {"HTTPS://%self/secure", "", {}},
        {"ftp://%other/file", "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.location);
        const Script ok = {{-1, {ScriptedServer::Reply("HTTP/1.0 200 OK", "moved")}}};
        // self starts without a script so its port is known before the Location naming it is
        // built. Its scripts are assigned afterwards.
        ScriptedServer self;
        ScriptedServer other({ok});
        const QString location = QString::fromLatin1(c.location)
                                     .replace("%self", QStringLiteral("127.0.0.1:%1").arg(self.Port()))
                                     .replace("%other", QStringLiteral("127.0.0.1:%1").arg(other.Port()));
        self.scripts = {{{-1, {ScriptedServer::Reply("HTTP/1.0 302 Found", "", "Location: " + location.toLatin1() + "\r\n")}}},
                        ok};
        log.events.clear();
        Fetch(self, "/dir/file");
        const QString server = QString::fromLatin1(c.server);
        if (server.isEmpty()) {
            EXPECT_EQ(log.events, QStringList({"connected", "failed 13"}));
            // The unfollowed target stays readable through RedirectLocation.
            EXPECT_EQ(connection.RedirectLocation(), location);
            // Exactly one request in all: the redirect itself, with nothing sent to the refused
            // target.
            EXPECT_EQ(self.received.size() + other.received.size(), 1);
            continue;
        }
        EXPECT_EQ(log.Summary(), QStringList({"connected", "bytes 5", "disconnected"}));
        const ScriptedServer &fetched = server == "self" ? self : other;
        // self receives the first request and the redirected one, while other receives only the
        // redirected one.
        ASSERT_EQ(fetched.received.size(), server == "self" ? 2 : 1);
        EXPECT_TRUE(fetched.received.last().startsWith(c.request)) << fetched.received.last().constData();
        EXPECT_EQ(Output(), "moved");
    }
}

TEST_F(HttpTransfer, RedirectWithoutLocationOrBeyondTheLimitFails)
{
    // The second reply is a 302 with no Location, so the chain ends there. The output is created
    // but stays empty.
    ScriptedServer server({
        {{-1, {ScriptedServer::Reply("HTTP/1.0 302 Found", "", "Location: /next\r\n")}}},
        {{-1, {ScriptedServer::Reply("HTTP/1.0 302 Found", "page")}}},
    });
    Fetch(server);
    EXPECT_EQ(log.events, QStringList({"connected", "failed 4"}));
    EXPECT_EQ(Output(), "");

    Script loop = {{-1, {ScriptedServer::Reply("HTTP/1.0 302 Found", "", "Location: /again\r\n")}}};
    // Twenty identical redirects to /again. The connection must give up with failed 4, having
    // accepted at most 12 connections.
    ScriptedServer endless(QList<Script>(20, loop));
    log.events.clear();
    Fetch(endless);
    EXPECT_EQ(log.events, QStringList({"connected", "failed 4"}));
    EXPECT_LE(endless.accepted, 12);

    // A path holding a bare line end would carry a header of the server's choosing into the next request.
    for (const QByteArray &location : {QByteArray("/ok\nX-Injected: yes"), QByteArray("/ok\rX-Injected: yes")}) {
        ScriptedServer injecting({{{-1, {ScriptedServer::Reply("HTTP/1.0 302 Found", "", "Location: " + location + "\r\n")}}},
                                  {{-1, {ScriptedServer::Reply("HTTP/1.0 200 OK", "x")}}}});
        log.events.clear();
        Fetch(injecting);
        EXPECT_EQ(log.events, QStringList({"connected", "failed 4"})) << location.constData();
        // Only the redirect request arrives, so the second script is never used.
        EXPECT_EQ(injecting.received.size(), 1);
    }
}

// A resume joins the rest to the partial file; a server that sends the whole file, or has nothing past the
// offset of a file that has changed, has it fetched from its start.
TEST_F(HttpTransfer, ResumeJoinsThePartialFileFinishesItOrStartsItAgain)
{
    // Distinct seeds give the partial head, the rest, a full refetch and a shorter file bytes that
    // cannot be mistaken for one another.
    const QByteArray head = Body(1000, 'a');
    const QByteArray tail = Body(500, 'k');
    const QByteArray whole = Body(1500, 'p');
    const QByteArray shorter = Body(800, 'q');
    struct Case
    {
        const char *name;
        QByteArray partial;
        QByteArray reply;
        QStringList lastEvents;
        QByteArray file;
        qint64 length;
        QByteArray replyFromTheStart = {}; // the answer to a second request, without a range
    };
    // Every case resumes at offset 1000. partial is what out.part holds first, reply answers the
    // ranged request, and replyFromTheStart, when set, answers a second request sent without
    // Range. For a 206 the announced length is the offset plus the part, 1000 + 500 = 1500. A 416
    // whose Content-Range total equals the offset leaves the head as the finished file, cutting
    // any stale tail. Any other 416 has the file fetched again from its start.
    const QList<Case> cases = {
        {"206 continues the file",
         head,
         ScriptedServer::Reply("HTTP/1.0 206 Partial", tail, "Content-Length: 500\r\n"),
         {"bytes 1500", "disconnected"},
         head + tail,
         1500},
        {"206 replaces what lies beyond the offset",
         head + "stale tail",
         ScriptedServer::Reply("HTTP/1.0 206 Partial", tail, "Content-Length: 500\r\n"),
         {"bytes 1500", "disconnected"},
         head + tail,
         1500},
        {"200 rewrites the whole file",
         head + head,
         ScriptedServer::Reply("HTTP/1.0 200 OK", whole, "Content-Length: 1500\r\n"),
         {"bytes 1500", "disconnected"},
         whole,
         1500},
        {"an error page leaves the partial file alone",
         head,
         ScriptedServer::Reply("HTTP/1.0 500 Internal Server Error", "broken", "Content-Length: 6\r\n"),
         {"connected", "failed 4"},
         head,
         6},
        {"nothing past the offset of a file that ends there: the partial file is whole",
         head,
         ScriptedServer::Reply("HTTP/1.1 416 Range Not Satisfiable", "bad range",
                               "Content-Range: bytes */1000\r\nContent-Length: 9\r\n"),
         {"connected", "disconnected"},
         head,
         1000},
        {"nothing past the offset, and what the partial file holds beyond it is not the file's",
         head + "stale tail",
         ScriptedServer::Reply("HTTP/1.1 416 Range Not Satisfiable", "", "Content-Range: bytes */1000\r\n"),
         {"connected", "disconnected"},
         head,
         1000},
        {"nothing past the offset of a shorter file: fetched from its start",
         head,
         ScriptedServer::Reply("HTTP/1.1 416 Range Not Satisfiable", "", "Content-Range: bytes */800\r\n"),
         {"bytes 800", "disconnected"},
         shorter,
         800,
         ScriptedServer::Reply("HTTP/1.1 200 OK", shorter, "Content-Length: 800\r\n")},
        {"nothing past the offset of a file of untold length: fetched from its start",
         head,
         ScriptedServer::Reply("HTTP/1.0 416 Range Not Satisfiable", "bad range", "Content-Length: 9\r\n"),
         {"bytes 1500", "disconnected"},
         whole,
         1500,
         ScriptedServer::Reply("HTTP/1.0 200 OK", whole, "Content-Length: 1500\r\n")},
        {"refused again from the start: the partial file stays",
         head,
         ScriptedServer::Reply("HTTP/1.0 416 Range Not Satisfiable", ""),
         {"connected", "failed 4"},
         head,
         -1,
         ScriptedServer::Reply("HTTP/1.0 416 Range Not Satisfiable", "")},
        {"206 naming the part asked for continues the file",
         head,
         ScriptedServer::Reply("HTTP/1.0 206 Partial", tail, "Content-Range: bytes 1000-1499/1500\r\n"),
         {"bytes 1500", "disconnected"},
         head + tail,
         1500},
        {"206 in chunks continues the file",
         head,
         ScriptedServer::Reply("HTTP/1.1 206 Partial", "1f4\r\n" + tail + "\r\n0\r\n\r\n",
                               "Transfer-Encoding: chunked\r\nContent-Range: bytes 1000-1499/1500\r\n"),
         {"bytes 1500", "disconnected"},
         head + tail,
         1500},
        {"206 whose part starts elsewhere leaves the partial file alone",
         head,
         ScriptedServer::Reply("HTTP/1.0 206 Partial", whole, "Content-Range: bytes 0-1499/1500\r\nContent-Length: 1500\r\n"),
         {"connected", "failed 16"},
         head,
         1500},
        {"206 that stops short of the end leaves the partial file alone",
         head,
         ScriptedServer::Reply("HTTP/1.0 206 Partial", tail.left(200), "Content-Range: bytes 1000-1199/1500\r\nContent-Length: 200\r\n"),
         {"connected", "failed 16"},
         head,
         200},
        {"206 with a range that cannot be read leaves the partial file alone",
         head,
         ScriptedServer::Reply("HTTP/1.0 206 Partial", tail, "Content-Range: items 1000-1499/1500\r\nContent-Length: 500\r\n"),
         {"connected", "failed 16"},
         head,
         500},
        {"206 to a partial file shorter than the offset fails",
         head.left(10),
         ScriptedServer::Reply("HTTP/1.0 206 Partial", tail, "Content-Length: 500\r\n"),
         {"connected", "failed 4"},
         head.left(10),
         1500},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteOutput(c.partial);
        DataConnection connection;
        EventLog log(connection);
        connection.SetUseTempFile(false);
        connection.SetFilename(output);
        connection.SetUseResume(true);
        connection.SetResumeFrom(1000);
        // The second script is always present. It is reached only in the cases that set
        // replyFromTheStart, which the size check below confirms.
        ScriptedServer server({{{-1, {c.reply}}}, {{-1, {c.replyFromTheStart}}}});
        connection.FetchURLString(server.Url("/file"));
        ASSERT_TRUE(WaitFor([&] { return log.Ended(); })) << log.events.join(", ").toStdString();
        EXPECT_TRUE(server.received.value(0).contains("\r\nRange: bytes=1000-\r\n"));
        ASSERT_EQ(server.received.size(), c.replyFromTheStart.isEmpty() ? 1 : 2);
        EXPECT_FALSE(server.received.value(1).contains("Range:"));
        // Only one "connected" appears, even when the file is fetched again from its start.
        EXPECT_EQ(log.events.count("connected"), 1);
        // Only the last two events are compared, since what comes before them differs between
        // cases.
        EXPECT_EQ(log.Summary().mid(log.Summary().size() - 2), c.lastEvents);
        EXPECT_EQ(Output(), c.file);
        EXPECT_EQ(connection.DownloadLength(), c.length);
        if (c.lastEvents.last() == "disconnected") {
            // ReceivedBytes counts the offset plus new bytes (1000 + 500 = 1500), while
            // RealReceivedBytes counts only the 500 sent in this transfer.
            EXPECT_EQ(connection.ReceivedBytes(), c.length);
        }
        if (c.lastEvents.last() == "disconnected" && c.file == head + tail) {
            EXPECT_EQ(connection.RealReceivedBytes(), 500);
        }
    }
}

TEST_F(HttpTransfer, LastChunkEndsTheTransferWhileTheServerKeepsTheConnection)
{
    // The server keeps the connection open, so only the zero-size chunk can end this transfer.
    ScriptedServer server({{{-1, {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", "3\r\nabc\r\n0\r\n\r\n"}, false}}});
    Fetch(server);
    EXPECT_EQ(log.Summary(), QStringList({"connected", "bytes 3", "disconnected"}));
    EXPECT_EQ(Output(), "abc");
    EXPECT_FALSE(connection.IsConnected());
}

// A server may keep the connection open after the body, as an HTTP/1.1 server or a proxy asked to keep it alive
// does: the announced length ends the transfer, and what follows it is no part of the file.
TEST_F(HttpTransfer, TheAnnouncedLengthEndsTheTransferWhileTheServerKeepsTheConnection)
{
    // The blocks body.left(1000), body.mid(1000, 1999) and body.right(1) add up to 1000 + 1999 + 1
    // = 3000. In "bytes after the body", the trailing status text must not be written to the file.
    const QByteArray body = Body(3000);
    const struct
    {
        const char *name;
        QList<QByteArray> chunks;
        QByteArray partial; // resumed from its end when not empty
        QByteArray file;
    } cases[] = {
        {"header and body in one block", {"HTTP/1.1 200 OK\r\nContent-Length: 3000\r\n\r\n" + body}, {}, body},
        {"body in blocks of their own",
         {"HTTP/1.1 200 OK\r\nContent-Length: 3000\r\n\r\n", body.left(1000), body.mid(1000, 1999), body.right(1)},
         {},
         body},
        {"an empty body", {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"}, {}, ""},
        {"bytes after the body",
         {"HTTP/1.1 200 OK\r\nContent-Length: 3000\r\n\r\n" + body.left(2000), body.mid(2000) + "HTTP/1.1 200 OK"},
         {},
         body},
        {"the rest of a resumed file",
         {"HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 1000-2999/3000\r\nContent-Length: 2000\r\n\r\n",
          body.mid(1000)},
         body.left(1000),
         body},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WriteOutput(c.partial);
        // Without a partial file, resume is off and the offset is 0.
        connection.SetUseResume(!c.partial.isEmpty());
        connection.SetResumeFrom(c.partial.size());
        ScriptedServer server({{{-1, c.chunks, false}}});
        log.events.clear();
        Fetch(server);
        // An empty body expects no "bytes" entry at all.
        const QStringList bytes = c.file.isEmpty() ? QStringList() : QStringList {"bytes 3000"};
        EXPECT_EQ(log.Summary(), QStringList {"connected"} + bytes + QStringList {"disconnected"});
        EXPECT_EQ(Output(), c.file);
        EXPECT_FALSE(connection.IsConnected());
    }
}

TEST_F(HttpTransfer, LengthsBeyondTwoGibibytesAreReadWhole)
{
    // Lengths at and just past 2^31 and 2^32, and far beyond, must be read into qint64 whole. With
    // only 3 bytes sent, each transfer ends as a lost connection.
    for (const qint64 length : {qint64(2147483647), qint64(2147483648), qint64(4294967296), qint64(5000000000),
                                qint64(1099511627776)}) {
        SCOPED_TRACE(length);
        ScriptedServer server({{{-1, {"HTTP/1.0 200 OK\r\nContent-Length: " + QByteArray::number(length) + "\r\n\r\nabc"}}}});
        log.events.clear();
        Fetch(server);
        EXPECT_EQ(connection.DownloadLength(), length);
        EXPECT_EQ(log.Summary(), QStringList({"connected", "bytes 3", "failed 0"}));
    }
}

TEST_F(HttpTransfer, ResumeFromZeroSendsNoRangeAndStartsTheFileAnew)
{
    WriteOutput("old contents");
    ScriptedServer server({{{-1, {ScriptedServer::Reply("HTTP/1.0 200 OK", "new")}}}});
    // An offset of 0 turns resume off, so no Range header is sent and the old contents are
    // replaced, not appended to.
    connection.SetUseResume(true);
    connection.SetResumeFrom(0);
    Fetch(server);
    EXPECT_FALSE(server.received.value(0).contains("Range:"));
    EXPECT_FALSE(connection.UseResume());
    EXPECT_EQ(Output(), "new");
}

TEST_F(HttpTransfer, MaxDownloadCutsTheBodyAndEndsWithoutFailure)
{
    const QByteArray body = Body(1000);
    QList<QByteArray> chunks = {"HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\n"};
    // Seventeen pieces of 60 bytes each, the last of 40, since 1000 - 960 = 40.
    for (int i = 0; i < 1000; i += 60)
        chunks << body.mid(i, 60);
    ScriptedServer server({{{-1, chunks}}});
    // The 100-byte limit falls inside the second piece. The count must stop at exactly 100 and the
    // transfer end as an ordinary disconnect.
    connection.SetMaxDownload(100);
    Fetch(server);
    EXPECT_EQ(log.Last(), "disconnected");
    EXPECT_EQ(log.Summary(), QStringList({"connected", "bytes 100", "disconnected"}));
    EXPECT_EQ(connection.ReceivedBytes(), 100);
    EXPECT_EQ(Output(), body.left(100));
}

TEST_F(HttpTransfer, MemoryBufferAndStreamReceiveTheBody)
{
    const QByteArray body = Body(3000);
    ScriptedServer server({{{-1, {ScriptedServer::Reply("HTTP/1.0 200 OK", body)}}},
                           {{-1, {ScriptedServer::Reply("HTTP/1.0 200 OK", body)}}}});
    // Type 1 keeps the body in memory and creates no output file.
    connection.SetDownloadType(1);
    Fetch(server);
    QByteArray buffer;
    EXPECT_EQ(connection.GetBuffer(buffer), 3000);
    EXPECT_EQ(buffer, body);
    EXPECT_EQ(connection.GetBufferSize(), 3000);
    EXPECT_FALSE(QFile::exists(output));

    log.events.clear();
    // Type 2 hands each block to the owner as it arrives, after which no buffered bytes remain.
    connection.SetDownloadType(2);
    Fetch(server);
    EXPECT_EQ(log.streamed, body);
    // Each block goes to the owner before its count.
    ASSERT_GE(log.events.size(), 3);
    EXPECT_TRUE(log.events[1].startsWith("stream ") && log.events[2].startsWith("bytes "));
    // mid(7) and mid(6) strip "stream " and "bytes ", so the two entries must carry the same
    // number.
    EXPECT_EQ(log.events[1].mid(7), log.events[2].mid(6));
    EXPECT_EQ(connection.GetBufferSize(), 0);
}

TEST_F(HttpTransfer, DisconnectDuringTheTransferIsAUserAbort)
{
    ScriptedServer server({{{-1, {"HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\n01234"}, false}}});
    // A Disconnect before any fetch emits nothing.
    connection.Disconnect(); // never connected: nothing
    EXPECT_TRUE(log.events.isEmpty());
    connection.FetchURLString(server.Url("/file"));
    ASSERT_TRUE(WaitFor([&] { return log.Last() == "bytes 5"; }));
    // Disconnecting mid-body ends the transfer with failed 1, and the 5 bytes already counted stay
    // in the log.
    connection.Disconnect();
    EXPECT_EQ(log.Summary(), QStringList({"connected", "bytes 5", "failed 1"}));
    EXPECT_FALSE(connection.IsConnected());
}

TEST_F(HttpTransfer, RefusedConnectFailsWithoutConnecting)
{
    int port;
    {
        // The probe closes when its scope ends, leaving a port on which nothing listens.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    connection.FetchURLString(QStringLiteral("http://127.0.0.1:%1/x").arg(port));
    ASSERT_TRUE(WaitFor([&] { return log.Ended(); }));
    // A refused direct connect ends with failed 5 and no "connected".
    EXPECT_EQ(log.events, QStringList({"failed 5"}));
    EXPECT_FALSE(connection.IsConnected());
    connection.SetProxyType(ProxyHttp);
    connection.SetProxyHostname("127.0.0.1");
    connection.SetProxyPort(port);
    connection.FetchURLString("http://127.0.0.1/x");
    // The log was not cleared, so the second transfer's end is its second entry, and the same
    // refusal at a proxy ends with failed 7.
    ASSERT_TRUE(WaitFor([&] { return log.events.size() == 2; }));
    EXPECT_EQ(log.Last(), "failed 7");
}

TEST_F(HttpTransfer, HostThatNeverAcceptsFailsAtTheTimeLimitWhileOthersGoOn)
{
    // A listener with a full accept queue: further connects are left unanswered.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), size), 0);
    // A backlog of 0 plus the four non-blocking connects below fill the accept queue, so the
    // fetch's own connect gets no answer.
    ASSERT_EQ(::listen(listener, 0), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &size), 0);
    const int port = ntohs(address.sin_port);
    QList<int> fillers;
    for (int i = 0; i < 4; ++i) {
        fillers << ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(fillers.last(), reinterpret_cast<sockaddr *>(&address), sizeof address);
    }

    ScriptedServer other({{{-1, {ScriptedServer::Reply("HTTP/1.0 200 OK", "other")}}}});
    DataConnection second;
    EventLog secondLog(second);
    second.SetUseTempFile(false);
    second.SetFilename(folder.filePath("other"));

    // A 1500 ms connect limit. The check against 1400 leaves room for timer slack.
    connection.SetConnectTimeLimit(1500);
    QElapsedTimer started;
    started.start();
    connection.FetchURLString(QStringLiteral("http://127.0.0.1:%1/x").arg(port));
    EXPECT_TRUE(log.events.isEmpty()); // the call returns while the connect runs
    // The second connection finishes while the first still waits, so a pending connect must not
    // hold up the others.
    second.FetchURLString(other.Url("/file"));
    ASSERT_TRUE(WaitFor([&] { return secondLog.Ended(); }));
    EXPECT_EQ(secondLog.Last(), "disconnected");
    EXPECT_TRUE(log.events.isEmpty());
    ASSERT_TRUE(WaitFor([&] { return log.Ended(); }));
    EXPECT_EQ(log.events, QStringList({"failed 5"}));
    EXPECT_GE(started.elapsed(), 1400);
    EXPECT_FALSE(connection.IsConnected());
    // The fillers and the listener are raw sockets, so they are closed by hand.
    for (int filler : fillers)
        ::close(filler);
    ::close(listener);
}

TEST_F(HttpTransfer, OutputFileThatCannotBeCreatedFails)
{
    // The folder does not exist, so the failure is already logged when FetchURLString returns,
    // with no wait and no connect to port 1.
    connection.SetFilename(folder.filePath("missing/folder/out"));
    connection.FetchURLString("http://127.0.0.1:1/x");
    EXPECT_EQ(log.events, QStringList({"failed 6"}));
}

TEST_F(HttpTransfer, OwnerMayReleaseTheConnectionInsideItsHandler)
{
    // Here the server closes after its chunks.
    ScriptedServer server({{{-1, {"HTTP/1.0 200 OK\r\n\r\n", "abc", "def"}, true}}});
    // The QPointer turns null once the connection is deleted, and that is what the wait below
    // watches for.
    QPointer<DataConnection> owned = new DataConnection;
    QStringList seen;
    owned->SetUseTempFile(false);
    owned->SetFilename(output);
    QObject::connect(owned, &DataConnection::BytesReceived, [&](qint64 bytes, int) {
        seen << QString::number(bytes);
        // Release is called from inside the connection's own signal, so the deletion must not
        // disturb the handler still running.
        owned->Release();
    });
    QObject::connect(owned, &DataConnection::Disconnected, [&](int) { seen << "disconnected"; });
    owned->FetchURLString(server.Url("/file"));
    ASSERT_TRUE(WaitFor([&] { return owned.isNull(); }));
    QTest::qWait(50);
    // After 50 ms more, only the first count was recorded, with no later count and no Disconnected
    // from the released connection.
    ASSERT_EQ(seen.size(), 1); // the first count, then nothing more
    EXPECT_NE(seen[0], "disconnected");
}
