#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// Plain TCP/IPv4 socket calls over POSIX sockets. A socket is its descriptor (an int); -1 means none.
// Sockets handed out by StartConnectTcp are non-blocking; connecting, sending and reading never wait.
namespace Net {

// IPv4 address of a dotted text or a host name (first address of the lookup), in network byte order;
// -1 when it cannot be resolved. The lookup blocks the calling thread.
int64_t ResolveIPv4(const QString &host);

// Starts a connect to an IPv4 address (network order) and a port without waiting for it; the socket lingers
// 0 seconds on close so that closing it ends the connection at once. Returns the non-blocking socket, whose
// connect may still be running (SocketNotifications reports how it ends), or -1 when it failed at once.
int StartConnectTcp(uint32_t addressNetOrder, int port);

// The outcome of a finished connect: 0 when the socket is connected, else the error number.
int ConnectError(int socket);

// One send without waiting: bytes taken (possibly fewer than asked), 0 when the socket buffer is full,
// -1 on a socket error. Never raises SIGPIPE.
int64_t SendSome(int socket, const char *data, int64_t size);

// One receive without waiting: bytes read, 0 when the peer has closed, -2 when the peer reset the connection,
// -1 on another error or when nothing waits.
int64_t Receive(int socket, char *buffer, int64_t size);

void ShutdownBoth(int socket);
void CloseSocket(int socket);

} // namespace Net
