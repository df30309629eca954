/*
 * Starts and ends a download's connection. FetchURL resets the per-transfer state, opens the file
 * for DownloadType 0, resolves the host or proxy and starts a connect that finishes on the event
 * loop. ProcessMessage then routes socket notifications to the connect, write, read and close
 * handlers. timerEvent fails a connect that takes too long through connectTimer and a silent peer
 * through answerTimer; CloseSocket stops both timers. Release detaches the owner: signals are
 * blocked, the socket and file are closed, and deletion waits for the event loop.
 */
#include "shelfrove/engine/DataConnection.h"

#include "platform/codepage/CodePage.h"
#include "shelfrove/engine/HttpAddress.h"
#include "platform/net/NetSockets.h"
#include "platform/net/SocketNotifications.h"
#include "shelfrove/engine/TempFileName.h"
#include "shelfrove/engine/mdlDataConnection.h"

#include <QTimerEvent>

DataConnection::DataConnection(QObject *parent)
    : QObject(parent)
{
    memBuffer.reserve(1);
    CreateSocketWindow();
    // Paired with UnregisterConnection in the destructor.
    RegisterConnection(this);
}

DataConnection::~DataConnection()
{
    CloseSocket();
    fileHandle.close();
    ClearBuffer();
    UnregisterConnection(this);
    DestroySocketWindowWhenIdle();
}

void DataConnection::Release()
{
    // A second call is a no-op, so deleteLater is queued once.
    if (released)
        return;
    released = true;
    // Blocked first so that closing the socket and file emits nothing to the owner.
    blockSignals(true);
    CloseSocket();
    isConnected = false;
    closed = true;
    fileHandle.close();
    deleteLater();
}

void DataConnection::SetPacketSize(int value)
{
    // Zero or negative sizes are ignored; the previous size stays.
    if (value > 0)
        packetSize = value;
}

void DataConnection::FetchURL()
{
    if (released)
        return;
    closed = false;
    connectionReset = false;
    chunked = false;
    awaitingHeader = true;
    headerBytes.clear();
    replyHeader.clear();
    proxyDone = false;
    proxyAnswer.clear();
    rawReceived = 0;
    downloadLength = -1;
    socks5Step = 0;
    httpReply = 0;
    userAbort = false;
    // The count survives a redirect so that a whole chain is counted; only a fresh fetch resets
    // it.
    if (!redirecting)
        redirectCount = 0;
    ClearBuffer();
    // A resume from offset 0 is a plain fetch.
    if (resumeFrom == 0)
        useResume = false;

    // A redirect keeps writing to the file already opened; only a fresh fetch opens, or truncates,
    // it.
    if (downloadType == 0 && !redirecting) {
        fileHandle.close();
        if (useTempFile)
            filename = MakeTempFileName();
        fileHandle.setFileName(filename);
        // Resuming keeps what the partial file holds; a fresh fetch starts it empty. Every block goes to the file
        // as it comes, so that a crash leaves the partial file holding what was received.
        const QIODevice::OpenMode mode = useResume ? QIODevice::ReadWrite : QIODevice::WriteOnly | QIODevice::Truncate;
        if (filename.isEmpty() || !fileHandle.open(mode | QIODevice::Unbuffered)) {
            emit DownloadFailed(FailCannotCreateFile, id);
            return;
        }
    }

    const bool viaProxy = proxyType != ProxyNone;
    const QString targetHost = viaProxy ? proxyHostname : hostname;
    const int targetPort = viaProxy ? proxyPort : port;
    const int previous = socketHandle;
    const int64_t address = Net::ResolveIPv4(targetHost);
    // A negative address means resolution failed; the -1 socket then leads to ConnectFailed.
    const int socket = address < 0 ? -1 : Net::StartConnectTcp(static_cast<uint32_t>(address), targetPort);
    socketHandle = socket;
    // The socket of an earlier fetch, such as the one before a redirect, is unwatched and closed
    // after the new handle is stored.
    if (previous >= 0) {
        SocketWindow()->Unwatch(previous);
        Net::CloseSocket(previous);
    }
    if (socket < 0) {
        ConnectFailed();
        return;
    }
    // The connect ends on the event loop: Connected, or ConnectFailed at a refusal or the time limit.
    SocketWindow()->Watch(socket);
    // Set while the connect is still pending, so Disconnect can abort it.
    isConnected = true;
    connectTimer.start(connectTimeLimit, this);
}

void DataConnection::ConnectFailed()
{
    CloseSocket();
    isConnected = false;
    redirecting = false;
    emit DownloadFailed(proxyType != ProxyNone ? FailCannotReachProxy : FailCannotConnectHost, id);
}

void DataConnection::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == answerTimer.timerId()) {
        answerTimer.stop();
        // Fires only while the transfer is still open; a closed or released one is left alone.
        if (!released && !closed && socketHandle >= 0) {
            Fail(FailNoAnswer);
            EndTransfer();
        }
        return;
    }
    if (event->timerId() != connectTimer.timerId())
        return QObject::timerEvent(event);
    connectTimer.stop();
    // No socket means the connect already ended by another path.
    if (!released && socketHandle >= 0)
        ConnectFailed();
}

void DataConnection::FetchURLString(const QString &address)
{
    QString host;
    // Filled by SplitHttpAddress; it starts at 80.
    int hostPort = 80;
    if (!SplitHttpAddress(address, host, hostPort)) {
        // An address of another scheme gets FailNotHttp; anything else unparsable gets
        // FailBadAddress.
        emit DownloadFailed(NamesOtherScheme(address) ? FailNotHttp : FailBadAddress, id);
        return;
    }
    url = address;
    hostname = host;
    port = hostPort;
    // A new address ends any redirect in progress, so FetchURL resets the count and reopens the
    // file.
    redirecting = false;
    FetchURL();
}

qint64 DataConnection::GetBuffer(QByteArray &buffer)
{
    // On an empty buffer, `buffer` is left untouched.
    if (memBuffer.isEmpty())
        return 0;
    // Drops the spare capacity before handing the bytes out.
    memBuffer.squeeze();
    buffer = memBuffer;
    return memBuffer.size();
}

QString DataConnection::GetBufferAsString() const
{
    return DecodeBytes(memBuffer, SystemCodePage);
}

void DataConnection::ClearBuffer()
{
    memBuffer = QByteArray();
    memBuffer.reserve(1);
}

void DataConnection::Disconnect()
{
    if (!isConnected)
        return;
    // Both flags are set before CloseEvent handles this close, so it already sees them.
    userAbort = true;
    redirecting = false;
    Net::ShutdownBoth(socketHandle);
    CloseEvent();
    CloseSocket();
    isConnected = false;
}

void DataConnection::CloseSocket()
{
    connectTimer.stop();
    answerTimer.stop();
    // The timers are stopped even when there is no socket.
    if (socketHandle < 0)
        return;
    // Checked because CloseSocket also runs from the destructor.
    if (SocketWindow())
        SocketWindow()->Unwatch(socketHandle);
    Net::CloseSocket(socketHandle);
    socketHandle = -1;
}

void DataConnection::ProcessMessage(int event)
{
    if (released)
        return;
    switch (event) {
    case SocketNotifications::Connected:
        connectTimer.stop();
        // The connect is over: the silence limit now applies instead.
        answerTimer.start(answerTimeLimit, this);
        // During a redirect the owner has already been told of a connect.
        if (!redirecting)
            emit Connected(id);
        break;
    case SocketNotifications::ConnectFailed:
        ConnectFailed();
        break;
    case SocketNotifications::CanWrite:
        WriteEvent();
        break;
    case SocketNotifications::CanRead:
        // Restarted only while it runs, so each arrival extends the limit and a stopped timer
        // stays stopped.
        if (answerTimer.isActive())
            answerTimer.start(answerTimeLimit, this);
        ReadEvent();
        break;
    case SocketNotifications::Closed:
        CloseEvent();
        break;
    case SocketNotifications::Reset:
        // A reset takes the normal close path, with the flag telling it that a body of unknown
        // length is cut.
        connectionReset = true;
        CloseEvent();
        break;
    default:
        break;
    }
}

QString DataConnection::FailureToString(int code)
{
    switch (code) {
    case FailConnectionLost:
        return QStringLiteral(
            "The connection with the proxy or host has been closed, before downloading the entire file.");
    case FailUserAbort:
        return QStringLiteral("The download has been aborted by the user.");
    case FailNoWindow:
        return QStringLiteral("Unable to create a necessary window.");
    case FailCannotSend:
        return QStringLiteral("Unable to send data to the host or proxy");
    case FailBadReply:
        return QStringLiteral("The server didn't reply with a 200 or 206 reply code.");
    case FailCannotConnectHost:
        return QStringLiteral("Unable to connect to the host.");
    case FailCannotCreateFile:
        return QStringLiteral("Unable to create the file, specified in the Filename property.");
    case FailCannotReachProxy:
        return QStringLiteral("Unable to connect to the proxy or unable to send data to it.");
    case FailProxyRejected:
        return QStringLiteral("The connection request has failed or the proxy server has rejected it.");
    case FailProxyMethod:
        return QStringLiteral("The selected authentication method was not accepted by the proxy.");
    case FailProxyPassword:
        return QStringLiteral("The user/password combination was not accepted by the proxy.");
    case FailNoAnswer:
        return QStringLiteral("The host or proxy has sent nothing for too long.");
    case FailMovedOutOfReach:
        return QStringLiteral("The file has moved to an address that the downloader cannot fetch (it speaks plain HTTP only).");
    case FailNotHttp:
        return QStringLiteral("The address is not an \"http://\" one: the downloader fetches over plain HTTP only.");
    case FailUnknownBodyForm:
        return QStringLiteral("The server sent the file in a form that the downloader cannot read.");
    case FailWrongPart:
        return QStringLiteral("The server sent another part of the file than the one asked for.");
    case FailHeaderTooLong:
        return QStringLiteral("The server's reply header is too long to be read.");
    // Codes without a case get the generic text.
    default:
        return QStringLiteral("Unknown Error!");
    }
}
