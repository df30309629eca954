/*
 * Thin TCP/IPv4 wrappers over POSIX sockets: name lookup, starting a connect, reading its outcome,
 * one send or receive at a time, and teardown. Each call that a signal can interrupt is retried on
 * EINTR. Send and receive pass MSG_DONTWAIT, so they never wait even on a blocking descriptor. A
 * socket from StartConnectTcp is meant to be watched for writability and then checked with
 * ConnectError. SendSome and Receive report "nothing now" differently: SendSome returns 0, Receive
 * returns -1.
 */
#include "platform/net/NetSockets.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Net {

int64_t ResolveIPv4(const QString &host)
{
    // inet_pton and getaddrinfo both need a C string, and this byte array keeps it alive for both
    // calls.
    const QByteArray name = host.toLatin1();
    in_addr address {};
    if (inet_pton(AF_INET, name.constData(), &address) == 1) {
        // The all-ones address reads as the failure value, so it is looked up as a name instead.
        if (address.s_addr != INADDR_NONE)
            return address.s_addr;
    }
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    // Only the first result is used. With AF_INET hints its ai_addr is a sockaddr_in, which the
    // cast below relies on; the tests expect an empty name to end here with -1.
    if (getaddrinfo(name.constData(), nullptr, &hints, &found) != 0 || !found)
        return -1;
    // s_addr stays in network byte order, and the int64_t return leaves -1 outside every 32-bit
    // address.
    const uint32_t result = reinterpret_cast<sockaddr_in *>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return result;
}

int StartConnectTcp(uint32_t addressNetOrder, int port)
{
    // SOCK_NONBLOCK makes connect return EINPROGRESS instead of waiting, and SOCK_CLOEXEC keeps
    // the descriptor out of started programs.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    // Linger on with 0 seconds: closing the socket ends the connection at once.
    linger lingerOption {1, 0};
    linger readBack {};
    socklen_t readBackSize = sizeof readBack;
    bool ok = setsockopt(fd, SOL_SOCKET, SO_LINGER, &lingerOption, sizeof lingerOption) == 0
        && getsockopt(fd, SOL_SOCKET, SO_LINGER, &readBack, &readBackSize) == 0;
    if (ok) {
        sockaddr_in target {};
        target.sin_family = AF_INET;
        target.sin_port = htons(static_cast<uint16_t>(port));
        target.sin_addr.s_addr = addressNetOrder;
        int rc;
        do {
            rc = ::connect(fd, reinterpret_cast<sockaddr *>(&target), sizeof target);
        } while (rc != 0 && errno == EINTR);
        // EINPROGRESS means the connect goes on in the background; any other errno is an immediate
        // failure, which the caller sees as -1.
        ok = rc == 0 || errno == EINPROGRESS;
    }
    if (!ok) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int ConnectError(int socket)
{
    int error = 0;
    socklen_t size = sizeof error;
    if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
        return errno;
    return error;
}

int64_t SendSome(int socket, const char *data, int64_t size)
{
    if (size <= 0)
        return 0;
    ssize_t sent;
    do {
        // MSG_NOSIGNAL turns a send to a closed peer into an EPIPE error, returned as -1, instead
        // of a SIGPIPE.
        sent = ::send(socket, data, static_cast<size_t>(size), MSG_NOSIGNAL | MSG_DONTWAIT);
    } while (sent < 0 && errno == EINTR);
    if (sent < 0)
        return (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : -1;
    return sent;
}

int64_t Receive(int socket, char *buffer, int64_t size)
{
    ssize_t got;
    do {
        got = ::recv(socket, buffer, static_cast<size_t>(size), MSG_DONTWAIT);
    } while (got < 0 && errno == EINTR);
    // -2 lets callers tell a reset apart from an orderly close, which returns 0.
    if (got < 0 && errno == ECONNRESET)
        return -2;
    return got;
}

void ShutdownBoth(int socket)
{
    if (socket >= 0)
        ::shutdown(socket, SHUT_RDWR);
}

void CloseSocket(int socket)
{
    if (socket >= 0)
        ::close(socket);
}

} // namespace Net
