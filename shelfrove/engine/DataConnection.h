#pragma once

#include <QBasicTimer>
#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>

#include "shelfrove/engine/ChunkedBody.h"

// Failure codes of DownloadFailed.
enum DataConnectionFailure {
    FailConnectionLost = 0,
    FailUserAbort = 1,
    FailNoWindow = 2,
    FailCannotSend = 3,
    FailBadReply = 4,
    FailCannotConnectHost = 5,
    FailCannotCreateFile = 6,
    FailCannotReachProxy = 7,
    FailProxyRejected = 8,
    FailProxyMethod = 9,
    FailProxyPassword = 10,
    FailBadAddress = 11,
    FailNoAnswer = 12,
    // A redirect to an address of another scheme ("https://"): the downloader speaks plain HTTP only.
    FailMovedOutOfReach = 13,
    // An address of another scheme than "http:" given to fetch.
    FailNotHttp = 14,
    // A body sent in a form the downloader cannot turn back into the file (a transfer coding other than
    // chunks, or chunks that do not add up).
    FailUnknownBodyForm = 15,
    // A partial reply that is not the part asked for: joined to the partial file it would make another file.
    FailWrongPart = 16,
    // A reply header longer than the client reads: no reply it can take.
    FailHeaderTooLong = 17,
};

// Proxy kinds of ProxyType.
enum DataConnectionProxy { ProxyNone = 0, ProxyHttp = 1, ProxySocks4 = 2, ProxySocks5 = 3 };

// How long a connect to the host or proxy may take before the download fails (a host whose accept queue
// is full never answers); the connect runs on the event loop meanwhile, so other downloads go on.
inline constexpr int ConnectTimeLimitMs = 30000;
// How long a connected host or proxy may send nothing at all before the download fails: a server that
// accepts and then stays silent would otherwise hold the download "connected" for ever.
inline constexpr int AnswerTimeLimitMs = 30000;

// The download client: one object fetches one address at a time over one TCP connection with HTTP/1.0,
// directly or through an HTTP, SOCKS4 or SOCKS5 proxy, and delivers the body to a file (DownloadType 0),
// a memory buffer (1) or the owner through StreamBytes (2). It is driven by the socket notifications that
// the shared hidden notification object routes to ProcessMessage. Failures are never thrown: each is one
// DownloadFailed event. The owner's ID comes last in every event.
//
// An owner lets go of the object with Release(), which is safe from inside the object's own event handlers:
// the object raises nothing more, drops its connection and file at once, and is deleted once control is
// back in the event loop.
class DataConnection : public QObject
{
    Q_OBJECT
public:
    explicit DataConnection(QObject *parent = nullptr);
    ~DataConnection() override;

    void FetchURL();
    void FetchURLString(const QString &address);
    qint64 GetBuffer(QByteArray &buffer);
    QString GetBufferAsString() const;
    qint64 GetBufferSize() const { return memBuffer.size(); }
    void ClearBuffer();
    void Disconnect();
    void Release();

    int DownloadType() const { return downloadType; }
    void SetDownloadType(int value) { downloadType = value; }
    QString Filename() const { return filename; }
    void SetFilename(const QString &value) { filename = value; }
    bool UseTempFile() const { return useTempFile; }
    void SetUseTempFile(bool value) { useTempFile = value; }
    int ProxyType() const { return proxyType; }
    void SetProxyType(int value) { proxyType = value; }
    QString ProxyHostname() const { return proxyHostname; }
    void SetProxyHostname(const QString &value) { proxyHostname = value; }
    int ProxyPort() const { return proxyPort; }
    void SetProxyPort(int value) { proxyPort = value; }
    QString Hostname() const { return hostname; }
    void SetHostname(const QString &value) { hostname = value; }
    int Port() const { return port; }
    void SetPort(int value) { port = value; }
    QString URL() const { return url; }
    void SetURL(const QString &value) { url = value; }
    int PacketSize() const { return packetSize; }
    void SetPacketSize(int value);
    int ConnectionType() const { return connectionType; }
    void SetConnectionType(int value) { connectionType = value; }
    int ID() const { return id; }
    void SetID(int value) { id = value; }
    bool AllowCache() const { return allowCache; }
    void SetAllowCache(bool value) { allowCache = value; }
    QString ProxyUsername() const { return proxyUsername; }
    void SetProxyUsername(const QString &value) { proxyUsername = value; }
    QString ProxyPassword() const { return proxyPassword; }
    void SetProxyPassword(const QString &value) { proxyPassword = value; }
    bool ProxyUseRemoteDNS() const { return proxyUseRemoteDNS; }
    void SetProxyUseRemoteDNS(bool value) { proxyUseRemoteDNS = value; }
    int ProxyAuthentication() const { return proxyAuthentication; }
    void SetProxyAuthentication(int value) { proxyAuthentication = value; }
    bool IsConnected() const { return isConnected; }
    qint64 ReceivedBytes() const { return rawReceived; }
    qint64 RealReceivedBytes() const { return useResume ? rawReceived - resumeFrom : rawReceived; }
    qint64 MaxDownload() const { return maxDownload; }
    void SetMaxDownload(qint64 value) { maxDownload = value; }
    qint64 DownloadLength() const { return downloadLength; }
    int HTTPReply() const { return httpReply; }
    bool UseResume() const { return useResume; }
    void SetUseResume(bool value) { useResume = value; }
    qint64 ResumeFrom() const { return resumeFrom; }
    void SetResumeFrom(qint64 value) { resumeFrom = value < 0 ? 0 : value; }
    bool AutoRedirect() const { return autoRedirect; }
    void SetAutoRedirect(bool value) { autoRedirect = value; }
    int SocketHandle() const { return socketHandle; }

    // The connect's time limit in milliseconds (ConnectTimeLimitMs unless changed).
    void SetConnectTimeLimit(int ms) { connectTimeLimit = ms; }
    // The longest silence of a connected peer in milliseconds (AnswerTimeLimitMs unless changed).
    void SetAnswerTimeLimit(int ms) { answerTimeLimit = ms; }
    // The last reply's status line without its protocol word ("400 Bad Request"); empty before a reply.
    QString ReplyStatus() const;
    // The last reply's "Location" value as the server sent it, trimmed; empty when it named none.
    QString RedirectLocation() const { return redirectLocation; }

    // Entry point of the socket notifications: 16 connected, 128 connect failed, 1 read, 2 write, 32 close,
    // 64 reset; other events are ignored.
    void ProcessMessage(int event);
    static QString FailureToString(int code);

    // The request text sent for the current properties (what the write event sends to the server or proxy).
    QString BuildRequest() const;

signals:
    void Connected(int ID);
    void Disconnected(int ID);
    void DownloadFailed(int FailureCode, int ID);
    void BytesReceived(qint64 Bytes, int ID);
    void StreamBytes(int Count, const QByteArray &Data, int ID);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void ConnectFailed();

    // HTTP transfer
    void WriteEvent();
    void ReadEvent();
    void CloseEvent();
    // Ends the transfer on its connection and tells its outcome: done, or what is missing.
    void ConcludeTransfer();
    // Ends the transfer once its body is whole or the limit is reached, whether or not the server closes the
    // connection: a server may keep it open after the last byte.
    void EndAtBodyEnd();
    void ParseReplyHeader();
    // Takes bytes of the reply's body as they came: chunks are decoded before HandleData sees them, and the
    // transfer ends as soon as the body is whole.
    void TakeBody(const QByteArray &bytes);
    // The last chunk has arrived, or as many bytes as the reply announced.
    bool BodyWhole() const;
    void HandleData(QByteArray block);
    // A resume answered "range not satisfiable": finished when the file ends at the offset, else fetched again
    // from its start.
    void TakeRangePastTheEnd(const QString &contentRange);
    // Checks the body's form and, for a partial reply, that it is the part asked for; false when the
    // transfer was failed for it.
    [[nodiscard]] bool BodyFitsTheFile(const QString &transferEncoding, const QString &contentRange);
    // True when the redirect was followed, or ended the transfer because its address cannot be fetched.
    bool FollowRedirect();
    void Fail(int code);
    void EndTransfer();
    void CloseSocket();
    QString RequestTarget() const;
    qint64 SendData(const QByteArray &bytes);

    // Proxy negotiation
    void SendProxyRequest();
    void ReadProxyAnswer();
    int ProxyAnswerLength() const;
    QByteArray Socks4Request() const;
    QByteArray Socks5MethodOffer() const;
    QByteArray Socks5Credentials() const;
    QByteArray Socks5Connect() const;

    int downloadType = 0;
    QString filename;
    bool useTempFile = true;
    int proxyType = ProxyNone;
    QString proxyHostname = QStringLiteral("localhost");
    int proxyPort = 80;
    QString hostname;
    int port = 80;
    QString url;
    int packetSize = 1024;
    int connectionType = 0;
    int id = 0;
    bool allowCache = false;
    QString proxyUsername;
    QString proxyPassword;
    bool proxyUseRemoteDNS = false;
    int proxyAuthentication = 0;
    bool isConnected = false;
    qint64 maxDownload = -1;
    qint64 downloadLength = -1;
    int httpReply = 0;
    bool useResume = false;
    qint64 resumeFrom = 0;
    bool autoRedirect = true;
    int socketHandle = -1; // -1: no socket (0 is a valid descriptor here)

    qint64 rawReceived = 0;
    bool awaitingHeader = false;
    QByteArray headerBytes;
    QString replyHeader;
    QByteArray memBuffer;
    QFile fileHandle;
    bool proxyDone = false;
    int socks5Step = 0;
    QByteArray proxyAnswer;
    bool userAbort = false;
    QString redirectLocation;
    bool redirecting = false;
    bool chunked = false; // the reply's body comes in chunks
    ChunkedBody chunkedBody;
    int redirectCount = 0;
    bool closed = false;
    bool connectionReset = false; // the peer reset the connection: a body of unknown length is cut
    bool released = false;
    QByteArray receiveBuffer;
    QBasicTimer connectTimer; // runs while the connect has not ended
    int connectTimeLimit = ConnectTimeLimitMs;
    QBasicTimer answerTimer; // runs while a connected peer is awaited; every arrival starts it again
    int answerTimeLimit = AnswerTimeLimitMs;
};
