// The SOCKS4 and SOCKS5 exchanges that come before the HTTP request when a SOCKS proxy is set.
#include "platform/codepage/CodePage.h"
#include "shelfrove/engine/DataConnection.h"
#include "platform/net/NetSockets.h"

namespace {

// Text fields go as system code-page bytes; a length byte limits them to 255 characters.
QByteArray FieldBytes(const QString &text)
{
    return EncodeText(text, SystemCodePage).left(255);
}

void AppendPort(QByteArray &bytes, int port)
{
    bytes.append(char((port / 256) & 0xff));
    bytes.append(char(port % 256));
}

void AppendAddress(QByteArray &bytes, const QString &host)
{
    // Network byte order is the order of the bytes in memory; an unknown host gives 255.255.255.255.
    const int64_t address = Net::ResolveIPv4(host);
    const uint32_t value = address < 0 ? 0xffffffffu : static_cast<uint32_t>(address);
    bytes.append(reinterpret_cast<const char *>(&value), 4);
}

} // namespace

QByteArray DataConnection::Socks4Request() const
{
    QByteArray request;
    request.append(char(4));
    request.append(char(1));
    AppendPort(request, port);
    if (proxyUseRemoteDNS)
        request.append(QByteArray("\0\0\0\1", 4));
    else
        AppendAddress(request, hostname);
    request.append(FieldBytes(proxyUsername));
    request.append(char(0));
    if (proxyUseRemoteDNS) {
        request.append(FieldBytes(hostname));
        request.append(char(0));
    }
    return request;
}

QByteArray DataConnection::Socks5MethodOffer() const
{
    if (proxyAuthentication == 0)
        return QByteArray("\5\1\0", 3);
    QByteArray offer("\5\2", 2);
    offer.append(char(proxyAuthentication & 0xff));
    offer.append(char(0));
    return offer;
}

QByteArray DataConnection::Socks5Credentials() const
{
    const QByteArray user = FieldBytes(proxyUsername);
    const QByteArray password = FieldBytes(proxyPassword);
    QByteArray message;
    message.append(char(1));
    message.append(char(user.size()));
    message.append(user);
    message.append(char(password.size()));
    message.append(password);
    return message;
}

QByteArray DataConnection::Socks5Connect() const
{
    QByteArray request("\5\1\0", 3);
    if (proxyUseRemoteDNS) {
        const QByteArray host = FieldBytes(hostname);
        request.append(char(3));
        request.append(char(host.size()));
        request.append(host);
    } else {
        request.append(char(1));
        AppendAddress(request, hostname);
    }
    AppendPort(request, port);
    return request;
}

void DataConnection::SendProxyRequest()
{
    QByteArray message;
    if (proxyType == ProxySocks4)
        message = Socks4Request();
    else if (socks5Step == 0)
        message = Socks5MethodOffer();
    else if (socks5Step == 1 && proxyAuthentication == 2)
        message = Socks5Credentials();
    else
        message = Socks5Connect();
    if (SendData(message) == -1)
        Fail(FailCannotReachProxy);
}

// Bytes of the answer that the proxy owes for the current step; -1 while that is not yet known.
int DataConnection::ProxyAnswerLength() const
{
    if (proxyType == ProxySocks4)
        return 8;
    const bool connectStep = (socks5Step == 1 && proxyAuthentication != 2) || socks5Step == 2;
    if (!connectStep)
        return 2;
    if (proxyAnswer.size() < 5)
        return -1;
    switch (static_cast<unsigned char>(proxyAnswer[3])) {
    case 1:
        return 10;
    case 3:
        return 7 + static_cast<unsigned char>(proxyAnswer[4]);
    case 4:
        return 22;
    default:
        return static_cast<int>(proxyAnswer.size()); // an address kind this client does not know: take what came
    }
}

void DataConnection::ReadProxyAnswer()
{
    receiveBuffer.resize(packetSize);
    const qint64 got = Net::Receive(socketHandle, receiveBuffer.data(), packetSize);
    if (got <= 0)
        return;
    proxyAnswer.append(receiveBuffer.constData(), got);
    if (proxyAnswer.size() < 2)
        return;
    const int reply = static_cast<unsigned char>(proxyAnswer[1]);
    const auto refuse = [this](int code) {
        Fail(code);
        CloseSocket();
        isConnected = false;
    };

    if (proxyType == ProxySocks4) {
        if (reply != 90)
            return refuse(FailProxyRejected);
    } else if (socks5Step == 0) {
        // Only the two offered methods lead on; any other choice has no next message.
        if (reply != 0 && reply != 2)
            return refuse(FailProxyMethod);
    } else if (socks5Step == 1 && proxyAuthentication == 2) {
        if (reply != 0)
            return refuse(FailProxyPassword);
    } else if (reply != 0) {
        return refuse(FailProxyRejected);
    }

    // The answer is taken whole before the next message, so none of it is read as HTTP later.
    const int length = ProxyAnswerLength();
    if (length < 0 || proxyAnswer.size() < length)
        return;
    proxyAnswer.clear();
    if (proxyType == ProxySocks4) {
        proxyDone = true;
    } else if (socks5Step == 0) {
        proxyAuthentication = reply;
        socks5Step = 1;
    } else if (socks5Step == 1 && proxyAuthentication == 2) {
        socks5Step = 2;
    } else {
        proxyDone = true;
        ++socks5Step;
    }
    WriteEvent();
}
