// The HTTP/1.0 exchange of DataConnection: request, reply header, redirects, resume, body and close.
#include "platform/codepage/CodePage.h"
#include "shelfrove/engine/DataConnection.h"
#include "shelfrove/engine/HttpAddress.h"
#include "platform/net/NetSockets.h"
#include "platform/net/SocketNotifications.h"
#include "shelfrove/engine/mdlDataConnection.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <optional>

namespace {

constexpr int MaxRedirects = 10;
// A reply header longer than this is no HTTP reply this client will wait for.
constexpr qsizetype MaxHeaderBytes = 64 * 1024;
const QByteArray HeaderEnd("\r\n\r\n");
// Lengths of files beyond 2 GiB are read whole; more digits than this would overflow the sums of counts.
constexpr qsizetype LongestLengthDigits = 18;

struct ByteRange
{
    qint64 first = -1; // -1 with last: no bytes ("*", the answer to a range past the end)
    qint64 last = -1;
    qint64 total = -1; // -1: the server did not say ("*")
};

// A "Content-Range" value, "bytes FIRST-LAST/TOTAL" or "bytes */TOTAL"; none when it is not one.
std::optional<ByteRange> ReadContentRange(const QString &value)
{
    static const QRegularExpression form(
        QStringLiteral("^bytes\\s+(?:(\\d{1,18})-(\\d{1,18})|\\*)/(\\d{1,18}|\\*)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = form.match(value.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    ByteRange range;
    if (match.hasCaptured(1)) {
        range.first = match.captured(1).toLongLong();
        range.last = match.captured(2).toLongLong();
    }
    if (match.captured(3) != QLatin1String("*"))
        range.total = match.captured(3).toLongLong();
    return range;
}

// The length that the reply's "Content-Length" lines announce: one plain decimal number, given once or repeated
// alike (in several lines or as a list "1000, 1000"). Anything else announces no length (-1): a sign, a letter,
// an empty value, or two lengths that differ cannot tell where the body ends, and a body read to such a length
// could be reported whole while it is cut.
qint64 AnnouncedLength(const QStringList &values)
{
    qint64 length = -1;
    for (const QString &value : values) {
        for (const QString &item : value.split(QLatin1Char(','))) {
            const QString digits = item.trimmed();
            if (digits.isEmpty() || digits.size() > LongestLengthDigits)
                return -1;
            for (QChar c : digits) {
                if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                    return -1;
            }
            const qint64 number = digits.toLongLong();
            if (length != -1 && number != length)
                return -1;
            length = number;
        }
    }
    return length;
}

} // namespace

// A server is asked for its own path; only an HTTP proxy needs the whole address, to know where to go.
QString DataConnection::RequestTarget() const
{
    const QString wire = WireAddress(url);
    return proxyType == ProxyHttp ? wire : OriginForm(wire);
}

QString DataConnection::ReplyStatus() const
{
    const QString statusLine = replyHeader.left(replyHeader.indexOf(QLatin1Char('\r')));
    const qsizetype blank = statusLine.indexOf(QLatin1Char(' '));
    return blank < 0 ? QString() : statusLine.mid(blank + 1).trimmed();
}

QString DataConnection::BuildRequest() const
{
    const QString lineEnd = QStringLiteral("\r\n");
    QString request = QStringLiteral("GET ") + RequestTarget() + QStringLiteral(" HTTP/1.0") + lineEnd;
    request += QStringLiteral("Accept: */*") + lineEnd;
    request += QStringLiteral("User-Agent: Shelfrove/1.0") + lineEnd;
    // A server on another port than 80 needs the port to tell its sites apart.
    request
        += QStringLiteral("Host: ") + hostname + (port != 80 ? QStringLiteral(":%1").arg(port) : QString()) + lineEnd;
    if (useResume)
        request += QStringLiteral("Range: bytes=%1-").arg(resumeFrom) + lineEnd;
    if (proxyType == ProxyHttp)
        request += QStringLiteral("Proxy-Connection: Keep-Alive") + lineEnd;
    if (!allowCache) {
        request += QStringLiteral("Pragma: no-cache") + lineEnd;
        request += QStringLiteral("Cache-Control: no-cache") + lineEnd;
    }
    return request + lineEnd;
}

qint64 DataConnection::SendData(const QByteArray &bytes)
{
    if (socketHandle < 0 || !SocketWindow())
        return -1;
    return SocketWindow()->Send(socketHandle, bytes);
}

void DataConnection::Fail(int code)
{
    emit DownloadFailed(code, id);
}

void DataConnection::EndTransfer()
{
    if (socketHandle >= 0)
        Net::ShutdownBoth(socketHandle);
    CloseSocket();
    fileHandle.close();
    isConnected = false;
    closed = true;
}

void DataConnection::WriteEvent()
{
    if ((proxyType == ProxySocks4 || proxyType == ProxySocks5) && !proxyDone) {
        SendProxyRequest();
        return;
    }
    if (SendData(EncodeText(BuildRequest(), SystemCodePage)) == -1) {
        Fail(FailCannotSend);
        CloseSocket();
        isConnected = false;
    }
}

void DataConnection::ReadEvent()
{
    if ((proxyType == ProxySocks4 || proxyType == ProxySocks5) && !proxyDone) {
        ReadProxyAnswer();
        return;
    }
    const int socket = socketHandle;
    receiveBuffer.resize(packetSize);
    for (;;) {
        const qint64 got = Net::Receive(socket, receiveBuffer.data(), packetSize);
        if (got == -2)
            connectionReset = true;
        if (got <= 0)
            return;
        const QByteArray chunk(receiveBuffer.constData(), got);
        if (awaitingHeader) {
            headerBytes += chunk;
            const qsizetype end = headerBytes.indexOf(HeaderEnd);
            if (end >= 0) {
                const QByteArray rest = headerBytes.mid(end + HeaderEnd.size());
                replyHeader = DecodeBytes(headerBytes.left(end + HeaderEnd.size()), SystemCodePage);
                headerBytes.clear();
                awaitingHeader = false;
                ParseReplyHeader();
                // Also with no bytes behind the header: an empty body is whole already.
                if (!redirecting && !closed && socket == socketHandle)
                    TakeBody(rest);
            } else if (headerBytes.size() > MaxHeaderBytes) {
                Fail(FailHeaderTooLong);
                EndTransfer();
                return;
            }
        } else {
            TakeBody(chunk);
        }
        // A redirect, a limit reached, a failure or a release has let go of this socket.
        if (released || closed || socket != socketHandle || got != packetSize)
            return;
    }
}

void DataConnection::ParseReplyHeader()
{
    redirecting = false;
    redirectLocation.clear();
    QString header = replyHeader;
    QString transferEncoding;
    QString contentRange;
    QStringList contentLengths;
    const QString statusLine = TakeHeaderLine(header);
    while (!header.isEmpty()) {
        const QString line = TakeHeaderLine(header);
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QString name = line.left(colon).toLower();
        if (name == QLatin1String("content-length"))
            contentLengths << line.mid(colon + 1);
        else if (name == QLatin1String("location"))
            redirectLocation = line.mid(colon + 1).trimmed();
        else if (name == QLatin1String("transfer-encoding"))
            transferEncoding = line.mid(colon + 1).trimmed().toLower();
        else if (name == QLatin1String("content-range"))
            contentRange = line.mid(colon + 1);
    }
    downloadLength = AnnouncedLength(contentLengths);

    const qsizetype firstBlank = statusLine.indexOf(QLatin1Char(' '));
    const qsizetype secondBlank = firstBlank < 0 ? -1 : statusLine.indexOf(QLatin1Char(' '), firstBlank + 1);
    if (secondBlank < 0 || secondBlank == firstBlank + 1) {
        httpReply = 999;
        Fail(FailBadReply);
        EndTransfer();
        return;
    }
    httpReply
        = static_cast<int>(LeadingNumber(QStringView(statusLine).mid(firstBlank + 1, secondBlank - firstBlank - 1)));

    if ((httpReply == 200 || httpReply == 206) && !BodyFitsTheFile(transferEncoding, contentRange))
        return;
    if (httpReply == 206 && useResume) {
        if (downloadLength != -1)
            downloadLength += resumeFrom;
        rawReceived = resumeFrom;
        if (downloadType == 0) {
            // The rest of the file can only join a partial file that holds everything before it; anything
            // the partial file holds beyond that point is replaced.
            if (fileHandle.size() < resumeFrom || !fileHandle.resize(resumeFrom) || !fileHandle.seek(resumeFrom)) {
                Fail(FailBadReply);
                EndTransfer();
            }
        }
        return;
    }
    if (httpReply == 200 || httpReply == 206) {
        useResume = false;
        // The whole file comes again: it replaces whatever the partial file held.
        if (downloadType == 0 && (!fileHandle.resize(0) || !fileHandle.seek(0))) {
            Fail(FailCannotCreateFile);
            EndTransfer();
        }
        return;
    }
    if (httpReply == 416 && useResume) {
        TakeRangePastTheEnd(contentRange);
        return;
    }
    if ((httpReply == 301 || httpReply == 302) && autoRedirect && FollowRedirect())
        return;
    // Any other reply ends the transfer: its body is no part of the file.
    Fail(FailBadReply);
    EndTransfer();
}

bool DataConnection::BodyFitsTheFile(const QString &transferEncoding, const QString &contentRange)
{
    // Chunks are decoded on the way; any other coding would put bytes into the file that are not the file's.
    chunked = transferEncoding == QLatin1String("chunked");
    chunkedBody = ChunkedBody();
    if (!chunked && !transferEncoding.isEmpty() && transferEncoding != QLatin1String("identity")) {
        Fail(FailUnknownBodyForm);
        EndTransfer();
        return false;
    }
    // The length of chunks is what the chunks say, not a length line beside them.
    if (chunked)
        downloadLength = -1;
    if (httpReply != 206)
        return true;
    // The part must begin where the partial file ends and run to the end of the file. A resume takes a part
    // that does not say which it is as the one asked for; a part nobody asked for must say it is the whole.
    const qint64 start = useResume ? resumeFrom : 0;
    if (contentRange.isEmpty() && useResume)
        return true;
    const std::optional<ByteRange> range = ReadContentRange(contentRange);
    if (!range || range->first != start || range->last < range->first
        || (range->total != -1 && range->last + 1 != range->total)) {
        Fail(FailWrongPart);
        EndTransfer();
        return false;
    }
    // The length of what comes, counted from the start of the file as the resume below counts it.
    downloadLength = range->last + 1 - start;
    return true;
}

void DataConnection::TakeRangePastTheEnd(const QString &contentRange)
{
    // The server has nothing from the offset on. When the file ends right there, the partial file holds it whole.
    const std::optional<ByteRange> range = ReadContentRange(contentRange);
    const bool endsAtTheOffset = range && range->first == -1 && range->total == resumeFrom;
    if (endsAtTheOffset
        && (downloadType != 0 || (fileHandle.size() >= resumeFrom && fileHandle.resize(resumeFrom)))) {
        downloadLength = resumeFrom;
        rawReceived = resumeFrom;
        EndAtBodyEnd();
        return;
    }
    // A file that ends elsewhere, or one whose length the server does not tell, is no longer the one the partial
    // file began: it is fetched again from its start, on a new connection as a redirect is, the file kept open.
    useResume = false;
    resumeFrom = 0;
    redirecting = true;
    FetchURL();
}

bool DataConnection::FollowRedirect()
{
    // Control characters in a path would add request lines of their own, as in an address on another server.
    if (redirectLocation.isEmpty() || redirectCount >= MaxRedirects || HasControlCharacter(redirectLocation))
        return false;
    const QString target = ResolveLocation(url, redirectLocation);
    if (target.isEmpty()) {
        Fail(FailMovedOutOfReach);
        EndTransfer();
        return true;
    }
    // A location on another server is fetched from that server; a path stays on this one.
    QString host;
    int hostPort = 80;
    if (!SplitHttpAddress(target, host, hostPort))
        return false;
    hostname = host;
    port = hostPort;
    ++redirectCount;
    redirecting = true;
    url = target;
    FetchURL();
    return true;
}

void DataConnection::TakeBody(const QByteArray &bytes)
{
    // What follows the end of the body, its last chunk or the length it announced, is no part of the file.
    if (chunked) {
        const QByteArray data = chunkedBody.Take(bytes);
        if (!data.isEmpty())
            HandleData(data);
        if (released || closed)
            return;
        if (chunkedBody.Broken()) {
            Fail(FailUnknownBodyForm);
            EndTransfer();
            return;
        }
    } else {
        const QByteArray data
            = downloadLength < 0 ? bytes : bytes.left(std::max<qint64>(0, downloadLength - rawReceived));
        if (!data.isEmpty())
            HandleData(data);
        if (released || closed)
            return;
    }
    if (BodyWhole())
        EndAtBodyEnd();
}

bool DataConnection::BodyWhole() const
{
    return chunked ? chunkedBody.Done() : downloadLength >= 0 && rawReceived >= downloadLength;
}

void DataConnection::EndAtBodyEnd()
{
    ConcludeTransfer();
    CloseSocket();
}

void DataConnection::HandleData(QByteArray block)
{
    qint64 count = block.size();
    if (maxDownload >= 0 && count + rawReceived >= maxDownload) {
        count = maxDownload - rawReceived;
        if (count < 1) {
            EndAtBodyEnd();
            return;
        }
        block.truncate(count);
    }
    rawReceived += count;
    switch (downloadType) {
    case 0:
        if (fileHandle.write(block) != count) {
            Fail(FailCannotCreateFile);
            EndTransfer();
            return;
        }
        break;
    case 1:
        if (memBuffer.size() + count > memBuffer.capacity())
            memBuffer.reserve(memBuffer.capacity() + count + memBuffer.capacity() / 10);
        memBuffer.append(block);
        break;
    case 2:
        emit StreamBytes(static_cast<int>(count), block, id);
        break;
    default:
        break;
    }
    if (!released)
        emit BytesReceived(rawReceived, id);
}

void DataConnection::CloseEvent()
{
    if (closed || released)
        return;
    const int socket = socketHandle;
    ReadEvent();
    // Reading what was left may have finished the transfer, or started a redirect on a new connection.
    if (closed || released || socket != socketHandle)
        return;
    ConcludeTransfer();
}

void DataConnection::ConcludeTransfer()
{
    Net::ShutdownBoth(socketHandle);
    if (SocketWindow())
        SocketWindow()->Unwatch(socketHandle);
    answerTimer.stop();
    const bool written = !fileHandle.isOpen() || fileHandle.flush();
    fileHandle.close();
    isConnected = false;
    closed = true;
    // A reply that never arrived is incomplete; so is a body that is short of its end, unless MaxDownload cut
    // it: short of the announced length, chunks without their last one, or a body of unknown length ended by
    // a reset rather than an orderly close.
    const bool cutByLimit = maxDownload >= 0 && rawReceived >= maxDownload;
    const bool bodyShort = chunked || downloadLength != -1 ? !BodyWhole() : connectionReset;
    const bool missing = awaitingHeader || (bodyShort && !cutByLimit);
    if (userAbort)
        Fail(FailUserAbort);
    else if (missing)
        Fail(FailConnectionLost);
    else if (!written)
        Fail(FailCannotCreateFile);
    else
        emit Disconnected(id);
}
