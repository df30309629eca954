/*
 * Google Test cases for DataConnection's defaults and setters, its failure texts, the http address
 * splitter and LeadingNumber, and FetchURLString's handling of bad addresses. Other cases cover
 * the temporary file name and the shared connection registry. Cases that touch the network run
 * against a ScriptedServer. They poll with WaitFor until the EventLog, which records the
 * connection's events as text, shows the transfer has ended.
 */
#include "shelfrove/engine/DataConnection.h"
#include "EventLog.h"
#include "shelfrove/engine/HttpAddress.h"
#include "ScriptedServer.h"
#include "platform/net/SocketNotifications.h"
#include "shelfrove/engine/mdlDataConnection.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

TEST(DataConnection, NewObjectHoldsItsDefaults)
{
    DataConnection c;
    EXPECT_EQ(c.DownloadType(), 0);
    EXPECT_TRUE(c.UseTempFile());
    EXPECT_EQ(c.ProxyType(), 0);
    EXPECT_EQ(c.ProxyHostname(), "localhost");
    EXPECT_EQ(c.ProxyPort(), 80);
    EXPECT_EQ(c.Port(), 80);
    EXPECT_EQ(c.PacketSize(), 1024);
    EXPECT_TRUE(c.AutoRedirect());
    EXPECT_FALSE(c.AllowCache());
    EXPECT_EQ(c.MaxDownload(), -1);
    EXPECT_EQ(c.DownloadLength(), -1);
    EXPECT_EQ(c.HTTPReply(), 0);
    EXPECT_FALSE(c.IsConnected());
    EXPECT_EQ(c.GetBufferSize(), 0);

    // Non-positive packet sizes are ignored, so 1024 stays. A negative resume offset is stored as
    // 0.
    c.SetPacketSize(0);
    c.SetPacketSize(-5);
    EXPECT_EQ(c.PacketSize(), 1024);
    c.SetResumeFrom(-1);
    EXPECT_EQ(c.ResumeFrom(), 0);
    QByteArray untouched = "keep";
    // With nothing buffered, GetBuffer returns 0 and leaves its argument as it was.
    EXPECT_EQ(c.GetBuffer(untouched), 0);
    EXPECT_EQ(untouched, "keep");
}

TEST(DataConnection, FailureTextsCoverTheCodes)
{
    EXPECT_EQ(DataConnection::FailureToString(0),
              "The connection with the proxy or host has been closed, before downloading the entire file.");
    EXPECT_EQ(DataConnection::FailureToString(10), "The user/password combination was not accepted by the proxy.");
    EXPECT_EQ(DataConnection::FailureToString(12), "The host or proxy has sent nothing for too long.");
    EXPECT_EQ(DataConnection::FailureToString(13),
              "The file has moved to an address that the downloader cannot fetch (it speaks plain HTTP only).");
    EXPECT_EQ(DataConnection::FailureToString(14),
              "The address is not an \"http://\" one: the downloader fetches over plain HTTP only.");
    EXPECT_EQ(DataConnection::FailureToString(17), "The server's reply header is too long to be read.");
    // These codes have no text of their own and share the fallback.
    for (int code : {11, 18, -1})
        EXPECT_EQ(DataConnection::FailureToString(code), "Unknown Error!");
}

TEST(HttpAddress, SplitsHttpAddressesAndRefusesTheRest)
{
    struct Case
    {
        const char *address;
        bool ok;
        const char *host;
        int port;
    };
    // Hosts come back lower-cased, and the port defaults to 80. "host: 81x" gives 81 from the
    // leading number after the spaces. A missing "//", an empty host, a port of 0, a port with no
    // digits, a port over 65535, a missing scheme and a CR LF in the address are all refused.
    const Case cases[] = {
        {"http://Books.Example:8080", true, "books.example", 8080},
        {"HTTP://host/path/a.zip", true, "host", 80},
        {"http://h", true, "h", 80},
        {"http://host: 81x/p", true, "host", 81},
        {"ftp://host/file", false, "", 0},
        {"http:/host/file", false, "", 0},
        {"http://:80/file", false, "", 0},
        {"http:///file", false, "", 0},
        {"http://host:0/file", false, "", 0},
        {"http://host:x/file", false, "", 0},
        {"http://host:70000/file", false, "", 0},
        {"host/file", false, "", 0},
        {"http://host/a\r\nX-Injected: 1", false, "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address);
        QString host = "before";
        int port = -1;
        EXPECT_EQ(SplitHttpAddress(c.address, host, port), c.ok);
        if (c.ok) {
            EXPECT_EQ(host, c.host);
            EXPECT_EQ(port, c.port);
        }
    }
    // LeadingNumber skips leading spaces, reads digits up to the first other character, and gives
    // 0 when there are none. A number over the cap gives the cap. The default cap is 0x7fffffff,
    // and the second argument raises or lowers it, as 2^40 and 1000 show.
    EXPECT_EQ(LeadingNumber(u"  42abc"), 42);
    EXPECT_EQ(LeadingNumber(u"x1"), 0);
    EXPECT_EQ(LeadingNumber(u"99999999999"), 0x7fffffff);
    EXPECT_EQ(LeadingNumber(u"5000000000", qint64(1) << 40), 5000000000);
    EXPECT_EQ(LeadingNumber(u"99999999999999999999", 1000), 1000);
}

TEST(DataConnection, FetchURLStringKeepsTheAddressAndRefusesBadOnes)
{
    DataConnection c;
    EventLog log(c);
    // Another scheme is said to be out of the downloader's reach; a broken "http://" address is a bad one.
    const struct
    {
        const char *address;
        const char *event;
    } bad[] = {
        {"ftp://host/file", "failed 14"}, {"https://host/a.zip", "failed 14"}, {"HTTPS://host:443/", "failed 14"},
        {"http:/host", "failed 11"},      {"http://:81/x", "failed 11"},       {"http://host:0/", "failed 11"},
        {"http://host:x/", "failed 11"},  {"host/file", "failed 11"},
    };
    // Each bad address yields exactly one failure event, and the URL stays empty, so a refused
    // address is never stored.
    for (const auto &b : bad) {
        c.FetchURLString(b.address);
        EXPECT_EQ(log.events, QStringList({b.event})) << b.address;
        log.events.clear();
    }
    EXPECT_EQ(c.URL(), "");

    // The server replies 200 with a one-byte body. Writing to a named file in a temporary folder
    // keeps the output out of the system temp folder.
    ScriptedServer server({{{-1, {ScriptedServer::Reply("HTTP/1.0 200 OK", "x")}}}});
    QTemporaryDir folder;
    c.SetUseTempFile(false);
    c.SetFilename(folder.filePath("out"));
    const QString address = QStringLiteral("http://LocalHost:%1").arg(server.Port());
    // The host is lower-cased and the port taken from the address, while URL keeps the address
    // exactly as given.
    c.FetchURLString(address);
    EXPECT_EQ(c.Hostname(), "localhost");
    EXPECT_EQ(c.Port(), server.Port());
    EXPECT_EQ(c.URL(), address);
    ASSERT_TRUE(WaitFor([&] { return log.Ended(); }));
    EXPECT_EQ(log.Last(), "disconnected");
}

TEST(DataConnection, TempFileIsChosenInTheTemporaryFolder)
{
    ScriptedServer server({{{-1, {ScriptedServer::Reply("HTTP/1.0 200 OK", "temp")}}}});
    DataConnection c;
    EventLog log(c);
    c.FetchURLString(server.Url("/t"));
    ASSERT_TRUE(WaitFor([&] { return log.Ended(); }));
    const QString name = c.Filename();
    EXPECT_TRUE(name.startsWith(QDir::tempPath() + "/"));
    EXPECT_TRUE(name.endsWith(".tmp"));
    // The name is 12 characters: 8 random ones plus ".tmp".
    EXPECT_EQ(QFileInfo(name).fileName().size(), 12);
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "temp");
    // Removed so the case leaves no file in the system temp folder.
    file.remove();
}

TEST(ConnectionRegistry, SlotsAreReusedAndTheHiddenObjectFollowsTheLiveCount)
{
    // Earlier cases in the same process may already have grown the never-shrinking slot list. So
    // the final count is compared with the larger of this base and 3.
    const int baseSlots = ConnectionSlotCount();
    ASSERT_EQ(LiveConnectionCount(), 0);
    auto a = std::make_unique<DataConnection>();
    auto b = std::make_unique<DataConnection>();
    auto c = std::make_unique<DataConnection>();
    ASSERT_NE(SocketWindow(), nullptr);
    EXPECT_EQ(SocketWindow()->objectName(), "Veld_WINSOCK_SUBCLASS_LABEL");
    // Registering b a second time changes nothing, so the live count stays at 3.
    const int slotB = FindConnectionIndex(b.get());
    RegisterConnection(b.get());
    EXPECT_EQ(LiveConnectionCount(), 3);
    // Destroying b unregisters it and frees its slot, and the next new connection, d, takes that
    // same slot.
    b.reset();
    EXPECT_EQ(LiveConnectionCount(), 2);
    EXPECT_EQ(FindFreeConnectionSlot(), slotB);
    auto d = std::make_unique<DataConnection>();
    EXPECT_EQ(FindConnectionIndex(d.get()), slotB);
    EXPECT_EQ(ConnectionSlotCount(), std::max(baseSlots, 3));
    EXPECT_EQ(FindConnectionBySocket(12345), -1);
    a.reset();
    c.reset();
    d.reset();
    EXPECT_EQ(LiveConnectionCount(), 0);
    // Once the last connection is gone the object pointer is null, even though the deletion itself
    // is deferred. A new connection creates a fresh object.
    EXPECT_EQ(SocketWindow(), nullptr);
    DataConnection fresh;
    EXPECT_NE(SocketWindow(), nullptr);
}

TEST(ConnectionRegistry, WinsockStartsOnceAndStopsAtOnce)
{
    // A second start returns early without touching the description. After a stop, starting again
    // fills it in.
    QString description = "unset";
    EXPECT_TRUE(StartWinsock(description));
    QString second = "unset";
    EXPECT_TRUE(StartWinsock(second));
    EXPECT_EQ(second, "unset");
    StopWinsock();
    EXPECT_FALSE(WinsockStarted());
    EXPECT_TRUE(StartWinsock(second));
    EXPECT_NE(second, "unset");
}

TEST(ConnectionRegistry, TakeHeaderLineSplitsAtCrLf)
{
    QString text = "first\r\nsecond\r\n";
    EXPECT_EQ(TakeHeaderLine(text), "first");
    EXPECT_EQ(TakeHeaderLine(text), "second");
    EXPECT_EQ(text, "");
    text = "no line end";
    EXPECT_EQ(TakeHeaderLine(text), "no line end");
    EXPECT_EQ(text, "");
}
