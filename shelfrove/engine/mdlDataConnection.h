#pragma once

#include <QString>

class DataConnection;
class SocketNotifications;

// What all download connections share: the socket layer's start flag, the one hidden notification object
// that every connection's socket reports to, and the registry that maps a socket back to the live
// DataConnection that owns it. Everything runs on the user-interface thread.

// The name of the hidden notification object.
inline const char *const SocketWindowTitle = "Veld_WINSOCK_SUBCLASS_LABEL";

bool StartWinsock(QString &description);
void StopWinsock();
bool WinsockStarted();

void RegisterConnection(DataConnection *connection);
void UnregisterConnection(DataConnection *connection);
int FindConnectionIndex(const DataConnection *connection);
int FindFreeConnectionSlot();
int FindConnectionBySocket(int socket);
int ConnectionSlotCount();
int LiveConnectionCount();

// The hidden notification object: created by the first connection, removed with the last; nullptr when none.
SocketNotifications *SocketWindow();
void CreateSocketWindow();
void DestroySocketWindowWhenIdle();

// Hands a socket's network event to the connection that owns the socket; events of unknown sockets are dropped.
void SocketWindowProc(int socket, int event);

// The text before the first CR LF, removed from `text` with the CR LF; without a CR LF the whole text.
QString TakeHeaderLine(QString &text);
