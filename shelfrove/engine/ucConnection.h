#pragma once

#include <QObject>
#include <QPointer>

class DataConnection;

// Carries one DataConnection for the download window and passes its five events on unchanged, in the order
// raised and within the same call. It owns the connection it holds: assigning another one, or none, releases
// the old one, whose later events no longer arrive.
class ucConnection : public QObject
{
    Q_OBJECT
public:
    explicit ucConnection(QObject *parent = nullptr);
    ~ucConnection() override;

    DataConnection *HttpConnection() const { return httpConnection; }
    void SetHttpConnection(DataConnection *connection);

signals:
    void Connected(int ID);
    void Disconnected(int ID);
    void DownloadFailed(int FailureCode, int ID);
    void BytesReceived(qint64 Bytes, int ID);
    void StreamBytes(int Count, const QByteArray &Data, int ID);

private:
    QPointer<DataConnection> httpConnection;
};
