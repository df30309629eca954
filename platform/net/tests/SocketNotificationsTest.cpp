/*
 * Tests NetSockets and SocketNotifications over a real loopback TCP connection. The Loopback
 * fixture starts a connect to a QTcpServer and accepts it as `peer`. It records every Notify in
 * `events` and watches the socket; each test then drives the peer and waits for events. TearDown
 * unwatches before closing, the order SocketNotifications asks for.
 */
#include "platform/net/SocketNotifications.h"
#include "platform/net/NetSockets.h"
#include "platform/testing/WaitFor.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <arpa/inet.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/socket.h>

namespace {

struct Loopback : ::testing::Test
{
    QTcpServer server;
    QTcpSocket *peer = nullptr;
    int socket = -1;
    SocketNotifications notifications;
    QList<int> events;

    void SetUp() override
    {
        // Port 0 lets the system choose a free port, which serverPort reads back.
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        const int64_t address = Net::ResolveIPv4("127.0.0.1");
        // ResolveIPv4 returns network order, hence the htonl on the loopback constant.
        ASSERT_EQ(address, static_cast<int64_t>(htonl(INADDR_LOOPBACK)));
        socket = Net::StartConnectTcp(static_cast<uint32_t>(address), server.serverPort());
        ASSERT_GE(socket, 0);
        ASSERT_TRUE(WaitFor([&] { return server.hasPendingConnections(); }));
        peer = server.nextPendingConnection();
        QObject::connect(&notifications, &SocketNotifications::Notify, [&](int s, int event) {
            EXPECT_EQ(s, socket);
            events << event;
        });
        // Notify is connected before Watch, so the first report is recorded.
        notifications.Watch(socket);
    }
    void TearDown() override
    {
        notifications.Unwatch(socket);
        Net::CloseSocket(socket);
    }
};

} // namespace

TEST(NetSockets, ResolvesDottedTextAndRefusesEmptyName)
{
    EXPECT_EQ(Net::ResolveIPv4("192.0.2.7"), static_cast<int64_t>(inet_addr("192.0.2.7")));
    EXPECT_EQ(Net::ResolveIPv4(""), -1);
}

TEST(NetSockets, ConnectToClosedPortFailsAtOnceOrIsReportedAsFailed)
{
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const int port = probe.serverPort();
    // Closing the listener frees its port, so a connect to it is refused. The refusal comes either
    // at once (-1, taken as a pass) or later as ConnectFailed.
    probe.close();
    const int socket = Net::StartConnectTcp(htonl(INADDR_LOOPBACK), port);
    if (socket < 0)
        return;
    SocketNotifications notifications;
    QList<int> events;
    QObject::connect(&notifications, &SocketNotifications::Notify, [&](int, int event) { events << event; });
    notifications.Watch(socket);
    ASSERT_TRUE(WaitFor([&] { return !events.isEmpty(); }));
    // The extra wait checks that nothing follows a failed connect.
    QTest::qWait(50);
    EXPECT_EQ(events, QList<int>({SocketNotifications::ConnectFailed}));
    notifications.Unwatch(socket);
    Net::CloseSocket(socket);
}

TEST_F(Loopback, ConnectedThenCanWriteOnceThenReadThenCloseOnce)
{
    // Connected and then CanWrite come from the same writer activation, in that order.
    ASSERT_TRUE(WaitFor([&] { return events.size() >= 2; }));
    EXPECT_EQ(events, QList<int>({SocketNotifications::Connected, SocketNotifications::CanWrite}));

    peer->write("hello");
    peer->flush();
    ASSERT_TRUE(WaitFor([&] { return events.size() >= 3; }));
    EXPECT_EQ(events.last(), int(SocketNotifications::CanRead));
    char buffer[16];
    EXPECT_EQ(Net::Receive(socket, buffer, sizeof buffer), 5);

    peer->close();
    ASSERT_TRUE(WaitFor([&] { return events.contains(SocketNotifications::Closed); }));
    // Give the loop a few more turns: no repeated close and no second can-write.
    QTest::qWait(100);
    EXPECT_EQ(events.count(SocketNotifications::Closed), 1);
    EXPECT_EQ(events.count(SocketNotifications::CanWrite), 1);
}

TEST_F(Loopback, SendLargerThanTheSocketBufferArrivesWhole)
{
    ASSERT_TRUE(WaitFor([&] { return !events.isEmpty(); }));
    // At 16 MiB, Send cannot pass the buffer in one call and must finish it through the writer.
    // Each 4096-byte block starts with a letter cycling from a to z (block 27 gets 'b'), so
    // reordered chunks would fail the comparison.
    QByteArray big(16 * 1024 * 1024, 'x');
    for (int i = 0; i < big.size(); i += 4096)
        big[i] = char('a' + (i / 4096) % 26);
    // Send reports the full size even while most bytes are still queued.
    ASSERT_EQ(notifications.Send(socket, big), big.size());
    QByteArray got;
    QObject::connect(peer, &QTcpSocket::readyRead, [&] { got += peer->readAll(); });
    ASSERT_TRUE(WaitFor([&] { return got.size() >= big.size(); }));
    EXPECT_EQ(got, big);
    // Draining the queue must not produce a second CanWrite.
    EXPECT_EQ(events.count(SocketNotifications::CanWrite), 1);
}

TEST_F(Loopback, ResetIsReportedApartFromAClose)
{
    ASSERT_TRUE(WaitFor([&] { return !events.isEmpty(); }));
    linger reset {1, 0};
    // Lingering for 0 seconds makes abort send a reset instead of an orderly close.
    ASSERT_EQ(setsockopt(int(peer->socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset), 0);
    peer->abort();
    ASSERT_TRUE(WaitFor([&] { return events.contains(SocketNotifications::Reset); }));
    QTest::qWait(50);
    EXPECT_EQ(events.count(SocketNotifications::Reset), 1);
    EXPECT_EQ(events.count(SocketNotifications::Closed), 0);
}

TEST_F(Loopback, UnwatchedSocketReportsNothing)
{
    // Unwatching this early also drops the pending connect report, so nothing at all is recorded.
    notifications.Unwatch(socket);
    peer->write("late");
    peer->flush();
    QTest::qWait(100);
    EXPECT_TRUE(events.isEmpty());
}
