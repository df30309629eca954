// End-to-end downloads through real proxy programs started on loopback with a private configuration.
#include "shelfrove/engine/DataConnection.h"
#include "EventLog.h"
#include "ScriptedServer.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Listening on port 0 lets the system pick an unused port, which is read back. The probe closes
// when it leaves scope, so the proxy program can bind that port next.
int FreeLoopbackPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Runs a proxy program for the length of a test and stops it again.
class OutsideProxy
{
public:
    // The program gets no standard input, and its error output goes to the test's own. If it fails
    // to start, ready stays false; otherwise it polls until a loopback connection to port
    // succeeds, each try waiting at most 100 ms.
    OutsideProxy(const QString &program, const QStringList &arguments, int port)
    {
        process.setProgram(program);
        process.setArguments(arguments);
        process.setStandardInputFile(QProcess::nullDevice());
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start();
        if (!WaitForStarted(process))
            return;
        // Ready once it accepts a connection; bounded in time.
        ready = WaitFor([&] {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port);
            return probe.waitForConnected(100);
        });
    }
    // Asks the program to end, and kills it if it has not ended within 3 seconds, so a proxy that
    // ignores the request is still stopped.
    ~OutsideProxy()
    {
        process.terminate();
        if (!process.waitForFinished(3000)) {
            process.kill();
            process.waitForFinished(3000);
        }
    }
    bool ready = false;

private:
    QProcess process;
};

struct OutsideProxyDownload : ::testing::Test
{
    QTemporaryDir folder;
    QByteArray body;
    DataConnection connection;
    EventLog log {connection};
    std::unique_ptr<ScriptedServer> server;

    void SetUp() override
    {
        // Byte i is i*7 mod 251, a pattern whose period of 251 does not divide 1024, so a shifted,
        // lost or repeated chunk in the saved file shows as a mismatch.
        body.resize(100 * 1024);
        for (int i = 0; i < body.size(); ++i)
            body[i] = char(i * 7 % 251);
        // One script, so only the first accepted connection is answered. Its Content-Length of
        // 102400 equals body.size().
        server = std::make_unique<ScriptedServer>(
            QList<Script> {{{-1, {ScriptedServer::Reply("HTTP/1.0 200 OK", body, "Content-Length: 102400\r\n")}}}});
        // The download is expected directly at book.zip in the temporary folder, which
        // DownloadAndCheck reads back.
        connection.SetUseTempFile(false);
        connection.SetFilename(folder.filePath("book.zip"));
        connection.SetProxyHostname("127.0.0.1");
    }

    void DownloadAndCheck()
    {
        // Success means three things: the last event is "disconnected", the saved file matches the
        // body byte for byte, and exactly one request reached the server. On a timeout the event
        // list is printed.
        connection.FetchURLString(server->Url("/book.zip"));
        ASSERT_TRUE(WaitFor([&] { return log.Ended(); })) << log.events.join(", ").toStdString();
        EXPECT_EQ(log.Last(), "disconnected");
        QFile file(folder.filePath("book.zip"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll() == body);
        EXPECT_EQ(server->received.size(), 1);
    }
};

} // namespace

TEST_F(OutsideProxyDownload, ThroughSocks5WithAndWithoutPassword)
{
    const QString program = QStandardPaths::findExecutable("microsocks");
    // Skips rather than fails where the proxy program is not on the search path.
    if (program.isEmpty())
        GTEST_SKIP() << "microsocks is not installed";
    const int port = FreeLoopbackPort();
    // microsocks listens on loopback only and requires this user name and password.
    OutsideProxy proxy(program, {"-i", "127.0.0.1", "-p", QString::number(port), "-u", "reader", "-P", "s3cret"}, port);
    ASSERT_TRUE(proxy.ready);
    connection.SetProxyType(ProxySocks5);
    connection.SetProxyPort(port);
    // Authentication 2, with the same credentials the proxy was given through -u and -P.
    connection.SetProxyAuthentication(2);
    connection.SetProxyUsername("reader");
    connection.SetProxyPassword("s3cret");
    DownloadAndCheck();

    // The wrong password is refused by the proxy.
    log.events.clear();
    // The events were cleared, so Ended and Last judge only this second attempt. The reused
    // connection keeps its user name but now sends a wrong password, and the refusal must end in
    // failure code 10.
    connection.SetProxyAuthentication(2);
    connection.SetProxyPassword("wrong");
    connection.FetchURLString(server->Url("/book.zip"));
    ASSERT_TRUE(WaitFor([&] { return log.Ended(); }));
    EXPECT_EQ(log.Last(), "failed 10");
}

TEST_F(OutsideProxyDownload, ThroughHttpProxy)
{
    const QString program = QStandardPaths::findExecutable("tinyproxy");
    if (program.isEmpty())
        GTEST_SKIP() << "tinyproxy is not installed";
    const int port = FreeLoopbackPort();
    // A private tinyproxy configuration in the temporary folder: the chosen port, loopback only,
    // and its log file kept inside the folder.
    QFile config(folder.filePath("tinyproxy.conf"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(QStringLiteral("Port %1\nListen 127.0.0.1\nTimeout 20\nAllow 127.0.0.1\nMaxClients 4\n"
                                "LogLevel Critical\nLogFile \"%2\"\n")
                     .arg(port)
                     .arg(folder.filePath("tinyproxy.log"))
                     .toUtf8());
    config.close();
    // -d keeps tinyproxy in the foreground, so the process QProcess started is the one that serves
    // and is later stopped.
    OutsideProxy proxy(program, {"-d", "-c", config.fileName()}, port);
    ASSERT_TRUE(proxy.ready);
    // An HTTP proxy with no authentication set.
    connection.SetProxyType(ProxyHttp);
    connection.SetProxyPort(port);
    DownloadAndCheck();
}
