/*
 * Implements the holder that forwards a DataConnection's five signals. The destructor goes through
 * SetHttpConnection(nullptr), so the held connection is disconnected and released exactly as when
 * it is replaced.
 */
#include "shelfrove/engine/ucConnection.h"

#include "shelfrove/engine/DataConnection.h"

ucConnection::ucConnection(QObject *parent)
    : QObject(parent)
{
}

ucConnection::~ucConnection()
{
    SetHttpConnection(nullptr);
}

void ucConnection::SetHttpConnection(DataConnection *connection)
{
    // Setting the same connection again does nothing, so it is neither released nor connected
    // twice.
    if (connection == httpConnection)
        return;
    if (httpConnection) {
        disconnect(httpConnection, nullptr, this, nullptr);
        httpConnection->Release();
    }
    httpConnection = connection;
    if (!connection)
        return;
    connect(connection, &DataConnection::Connected, this, &ucConnection::Connected);
    connect(connection, &DataConnection::Disconnected, this, &ucConnection::Disconnected);
    connect(connection, &DataConnection::DownloadFailed, this, &ucConnection::DownloadFailed);
    connect(connection, &DataConnection::BytesReceived, this, &ucConnection::BytesReceived);
    connect(connection, &DataConnection::StreamBytes, this, &ucConnection::StreamBytes);
}
