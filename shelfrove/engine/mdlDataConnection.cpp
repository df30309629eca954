/*
 * Keeps the state that all download connections share, in namespace globals: a started flag, one
 * SocketNotifications object, and a list of DataConnection pointers. Registering fills the first
 * null slot or appends a new one. Unregistering sets the slot to null and never shrinks the list,
 * so a connection's index holds for as long as it is registered. SocketWindowProc is connected to
 * the object's Notify signal. It finds the registered connection whose SocketHandle matches and
 * passes the event to it. The notification object is removed only when the live count is zero.
 */
#include "shelfrove/engine/mdlDataConnection.h"

#include "shelfrove/engine/DataConnection.h"
#include "platform/net/SocketNotifications.h"

#include <QList>
#include <QObject>

namespace {

// This flag is all there is to the started state; no system call sits behind it.
bool winsockStarted = false;
SocketNotifications *socketWindow = nullptr;
// Slots refer to connections without owning them; a connection's destructor empties its slot.
QList<DataConnection *> connections;
// Counts the non-null slots. It is kept separately because the slot list never shrinks.
int liveConnectionCount = 0;

} // namespace

bool StartWinsock(QString &description)
{
    if (winsockStarted)
        return true;
    // POSIX sockets need no start-up call; the flag keeps the start/stop contract of the callers.
    winsockStarted = true;
    description = QStringLiteral("POSIX sockets");
    return true;
}

void StopWinsock()
{
    winsockStarted = false;
}

bool WinsockStarted()
{
    return winsockStarted;
}

void RegisterConnection(DataConnection *connection)
{
    // A second registration of the same pointer is ignored, so the live count is not raised twice.
    if (FindConnectionIndex(connection) >= 0)
        return;
    const int slot = FindFreeConnectionSlot();
    if (slot >= 0)
        connections[slot] = connection;
    else
        connections.append(connection);
    ++liveConnectionCount;
}

void UnregisterConnection(DataConnection *connection)
{
    const int slot = FindConnectionIndex(connection);
    // An unknown or already removed connection leaves the count alone.
    if (slot < 0)
        return;
    connections[slot] = nullptr;
    --liveConnectionCount;
}

int FindConnectionIndex(const DataConnection *connection)
{
    // Without this check, indexOf(nullptr) would find a free slot and report it as the
    // connection's index.
    if (!connection)
        return -1;
    return static_cast<int>(connections.indexOf(connection));
}

int FindFreeConnectionSlot()
{
    // Gives -1 when every slot is taken.
    return static_cast<int>(connections.indexOf(nullptr));
}

int FindConnectionBySocket(int socket)
{
    for (int i = 0; i < connections.size(); ++i) {
        // A linear scan that skips freed slots.
        if (connections[i] && connections[i]->SocketHandle() == socket)
            return i;
    }
    return -1;
}

int ConnectionSlotCount()
{
    return static_cast<int>(connections.size());
}

int LiveConnectionCount()
{
    return liveConnectionCount;
}

SocketNotifications *SocketWindow()
{
    return socketWindow;
}

void CreateSocketWindow()
{
    if (socketWindow)
        return;
    socketWindow = new SocketNotifications;
    socketWindow->setObjectName(QString::fromLatin1(SocketWindowTitle));
    // The receiver is the object itself, so the connection ends when the object is deleted.
    QObject::connect(socketWindow, &SocketNotifications::Notify, socketWindow, &SocketWindowProc);
}

void DestroySocketWindowWhenIdle()
{
    if (liveConnectionCount != 0 || !socketWindow)
        return;
    // Deleted later: the last connection may go away inside a notification of this very object.
    socketWindow->deleteLater();
    // The global is cleared at once, so a connection created before the deferred delete runs makes
    // a new object.
    socketWindow = nullptr;
}

void SocketWindowProc(int socket, int event)
{
    const int slot = FindConnectionBySocket(socket);
    // An event for a socket that no connection owns is dropped here.
    if (slot >= 0)
        connections[slot]->ProcessMessage(event);
}

QString TakeHeaderLine(QString &text)
{
    // Only CR LF splits the text. For example, "a\r\nb" gives "a" and leaves "b", while a bare LF
    // stays inside the line.
    const qsizetype end = text.indexOf(QLatin1String("\r\n"));
    QString line;
    if (end < 0) {
        line = text;
        text.clear();
    } else {
        line = text.left(end);
        text.remove(0, end + 2);
    }
    return line;
}
