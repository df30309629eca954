/*
 * Checks byte by byte what DataConnection sends to a SOCKS4, SOCKS4a, SOCKS5 or HTTP proxy, and
 * how it ends on each answer, by letting a ScriptedServer play the proxy. Each table case becomes
 * a script of exact-length exchanges, one per negotiation step, followed by one HTTP exchange. The
 * test then compares every recorded client message with its expected bytes, checks the first and
 * last EventLog events, and checks the request sent through the tunnel. A second test checks that
 * an HTTP proxy gets the absolute URL, a Host header and Proxy-Connection, but never the password.
 */
#include "shelfrove/engine/DataConnection.h"
#include "EventLog.h"
#include "ScriptedServer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Protocol messages are written as numbers; each value is cut to a char, so 255 becomes the byte
// 0xFF.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes.append(char(v));
    return bytes;
}

// One step of a negotiation: the exact message the client must send and the proxy's answer in chunks.
struct Step
{
    QByteArray expected;
    QList<QByteArray> answer;
};

// Each case sets the connection's proxy type, authentication, remote DNS and user name. It also
// fixes the host in the URL, the negotiation steps, and the event expected last.
struct ProxyCase
{
    const char *name;
    int proxyType;
    int authentication;
    bool remoteDns;
    QString user;
    QString host;
    QList<Step> steps;
    QString lastEvent;
};

} // namespace

TEST(ProxyNegotiation, SocksExchangesSendTheExactBytesAndJudgeTheAnswers)
{
    const QByteArray granted4 = Bytes({0, 90, 0, 0, 0, 0, 0, 0});
    // Worked numbers: 31,144 is port 8080 in network order (31*256+144), 192,0,2,7 is the host
    // address, and the final 0 ends an empty user id.
    const QByteArray request4 = Bytes({4, 1, 31, 144, 192, 0, 2, 7, 0});
    const QByteArray request4a = Bytes({4, 1, 31, 144, 0, 0, 0, 1}) + "user" + Bytes({0}) + "example.org" + Bytes({0});
    const QByteArray offerNone = Bytes({5, 1, 0});
    const QByteArray offerPassword = Bytes({5, 2, 2, 0});
    // The user name and password subnegotiation: version 1, then the user with its length 4, then
    // the password with its length 6.
    const QByteArray credentials = Bytes({1, 4}) + "user" + Bytes({6}) + "secret";
    const QByteArray connect5 = Bytes({5, 1, 0, 1, 192, 0, 2, 7, 31, 144});
    // Address type 3 is a domain name, here of length 11; connect5 uses type 1, an IPv4 address.
    const QByteArray connect5Name = Bytes({5, 1, 0, 3, 11}) + "example.org" + Bytes({31, 144});
    const QByteArray granted5 = Bytes({5, 0, 0, 1, 0, 0, 0, 0, 0, 0});
    // Failure codes in the table: 8 for a refused connect (SOCKS4 answer 91 or SOCKS5 reply 1), 9
    // when no offered method is taken, and 10 for a refused password.
    const QList<ProxyCase> cases = {
        {"SOCKS4 by address", ProxySocks4, 0, false, "", "192.0.2.7", {{request4, {granted4}}}, "disconnected"},
        {"SOCKS4a: the proxy resolves the name",
         ProxySocks4,
         0,
         true,
         "user",
         "example.org",
         {{request4a, {granted4}}},
         "disconnected"},
        {"SOCKS4 refused", ProxySocks4, 0, false, "", "192.0.2.7", {{request4, {Bytes({0, 91})}}}, "failed 8"},
        {"SOCKS5 without authentication",
         ProxySocks5,
         0,
         false,
         "",
         "192.0.2.7",
         {{offerNone, {Bytes({5, 0})}}, {connect5, {granted5}}},
         "disconnected"},
        {"SOCKS5 answers split over receives",
         ProxySocks5,
         0,
         false,
         "",
         "192.0.2.7",
         {{offerNone, {Bytes({5}), Bytes({0})}}, {connect5, {granted5.left(3), granted5.mid(3)}}},
         "disconnected"},
        {"SOCKS5 offers a password, the proxy wants none",
         ProxySocks5,
         2,
         false,
         "user",
         "192.0.2.7",
         {{offerPassword, {Bytes({5, 0})}}, {connect5, {granted5}}},
         "disconnected"},
        {"SOCKS5 with user name and password",
         ProxySocks5,
         2,
         true,
         "user",
         "example.org",
         {{offerPassword, {Bytes({5, 2})}}, {credentials, {Bytes({1, 0})}}, {connect5Name, {granted5}}},
         "disconnected"},
        {"SOCKS5 password refused",
         ProxySocks5,
         2,
         false,
         "user",
         "192.0.2.7",
         {{offerPassword, {Bytes({5, 2})}}, {credentials, {Bytes({1, 1})}}},
         "failed 10"},
        {"SOCKS5 offers refused", ProxySocks5, 0, false, "", "192.0.2.7", {{offerNone, {Bytes({5, 255})}}}, "failed 9"},
        {"SOCKS5 proxy picks a method never offered",
         ProxySocks5,
         0,
         false,
         "",
         "192.0.2.7",
         {{offerNone, {Bytes({5, 1})}}},
         "failed 9"},
        {"SOCKS5 connect refused",
         ProxySocks5,
         0,
         false,
         "",
         "192.0.2.7",
         {{offerNone, {Bytes({5, 0})}}, {connect5, {Bytes({5, 1, 0, 1, 0, 0, 0, 0, 0, 0})}}},
         "failed 8"},
    };
    QTemporaryDir folder;
    for (const ProxyCase &c : cases) {
        SCOPED_TRACE(c.name);
        Script script;
        // Each step waits for exactly the expected length, and closeAfter false keeps the
        // connection open for the next step. A longer message would spill into the next step's
        // bytes.
        for (const Step &step : c.steps)
            script << Exchange {int(step.expected.size()), step.answer, false};
        // After a granted connect the proxy's connection carries the HTTP exchange.
        script << Exchange {-1, {ScriptedServer::Reply("HTTP/1.0 200 OK", "via proxy", "Content-Length: 9\r\n")}};
        ScriptedServer proxy({script});
        DataConnection connection;
        EventLog log(connection);
        connection.SetUseTempFile(false);
        connection.SetFilename(folder.filePath("out"));
        connection.SetProxyType(c.proxyType);
        connection.SetProxyHostname("127.0.0.1");
        connection.SetProxyPort(proxy.Port());
        connection.SetProxyAuthentication(c.authentication);
        // The password is "secret" in every case, so it only matters in cases that reach the
        // credentials step.
        connection.SetProxyUseRemoteDNS(c.remoteDns);
        connection.SetProxyUsername(c.user);
        connection.SetProxyPassword("secret");
        connection.FetchURLString("http://" + c.host + ":8080/book.zip");
        ASSERT_TRUE(WaitFor([&] { return log.Ended(); })) << log.events.join(", ").toStdString();
        // "connected" comes first even when the negotiation fails afterwards.
        EXPECT_EQ(log.events.first(), "connected");
        EXPECT_EQ(log.Last(), c.lastEvent);
        for (int i = 0; i < c.steps.size(); ++i)
            EXPECT_EQ(proxy.received.value(i).toHex(' '), c.steps[i].expected.toHex(' ')) << "step " << i;
        if (c.lastEvent == "disconnected") {
            // Through a SOCKS tunnel the request goes to the host itself: its own path only.
            EXPECT_TRUE(proxy.received.value(c.steps.size()).startsWith("GET /book.zip HTTP/1.0\r\n"));
            EXPECT_EQ(connection.HTTPReply(), 200);
        } else {
            // After a refusal the connection must already be closed.
            EXPECT_FALSE(connection.IsConnected());
        }
    }
}

TEST(ProxyNegotiation, HttpProxyGetsTheWholeAddressAndNoCredentials)
{
    // A reply with no Content-Length; the download still has to end with "disconnected".
    ScriptedServer proxy({{{-1, {ScriptedServer::Reply("HTTP/1.0 200 OK", "ok")}}}});
    QTemporaryDir folder;
    DataConnection connection;
    EventLog log(connection);
    connection.SetUseTempFile(false);
    connection.SetFilename(folder.filePath("out"));
    connection.SetProxyType(ProxyHttp);
    connection.SetProxyHostname("127.0.0.1");
    connection.SetProxyPort(proxy.Port());
    // A user name and password are set, but authentication is not, so nothing of them may reach
    // the proxy.
    connection.SetProxyUsername("user");
    connection.SetProxyPassword("secret");
    connection.FetchURLString("http://192.0.2.7/book.zip");
    ASSERT_TRUE(WaitFor([&] { return log.Ended(); }));
    EXPECT_EQ(log.Last(), "disconnected");
    const QByteArray request = proxy.received.value(0);
    EXPECT_TRUE(request.startsWith("GET http://192.0.2.7/book.zip HTTP/1.0\r\n"));
    EXPECT_TRUE(request.contains("\r\nHost: 192.0.2.7\r\n"));
    EXPECT_TRUE(request.contains("\r\nProxy-Connection: Keep-Alive\r\n"));
    EXPECT_FALSE(request.contains("secret"));
}
