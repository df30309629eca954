/*
 * Wraps a download request from the web engine as a HandedTransfer. The constructor relays the
 * engine's byte counts as Progress and turns its state changes into Finished or Failed. SaveTo
 * lets the engine write only while the request still waits for an answer, aiming it at the folder
 * and file name of the given path. Cancel stops a download that has not finished, and
 * RestartedByEngine refuses a repeated request and reports it as a lost connection.
 */
#include "shelfrove/browser/EngineDownload.h"

#include "shelfrove/engine/DataConnection.h"
#include "shelfrove/engine/DownloadTransfers.h"

#include <QDir>
#include <QFileInfo>
#include <QWebEngineDownloadRequest>

namespace {

// An interruption told as the list tells its own transfer's failures, where the two have a word in common.
QString FailureText(const QWebEngineDownloadRequest &request)
{
    // Network and server reasons map to the list's own failure texts, and file reasons to its
    // file-creation text. Any other reason keeps the engine's own wording.
    switch (request.interruptReason()) {
    case QWebEngineDownloadRequest::NetworkFailed:
    case QWebEngineDownloadRequest::NetworkTimeout:
    case QWebEngineDownloadRequest::NetworkDisconnected:
        return DownloadTransfers::FailureStatusText(FailConnectionLost);
    case QWebEngineDownloadRequest::NetworkServerDown:
    case QWebEngineDownloadRequest::ServerUnreachable:
        return DownloadTransfers::FailureStatusText(FailCannotConnectHost);
    case QWebEngineDownloadRequest::FileFailed:
    case QWebEngineDownloadRequest::FileAccessDenied:
    case QWebEngineDownloadRequest::FileNoSpace:
    case QWebEngineDownloadRequest::FileNameTooLong:
    case QWebEngineDownloadRequest::FileTooLarge:
        return DownloadTransfers::FailureStatusText(FailCannotCreateFile);
    default:
        return request.interruptReasonString();
    }
}

} // namespace

EngineDownload::EngineDownload(QWebEngineDownloadRequest *request)
    : HandedTransfer(request)
    , request(request)
{
    // Changes to the received count and to the total count emit the same pair of values, so the
    // list always sees both together.
    const auto progress = [this] { emit Progress(this->request->receivedBytes(), this->request->totalBytes()); };
    connect(request, &QWebEngineDownloadRequest::receivedBytesChanged, this, progress);
    connect(request, &QWebEngineDownloadRequest::totalBytesChanged, this, progress);
    connect(request, &QWebEngineDownloadRequest::stateChanged, this, &EngineDownload::StateChanged);
}

bool EngineDownload::SaveTo(const QString &path)
{
    // This is false when the request is gone or was already answered. Accepting moves the request
    // out of DownloadRequested, so a second SaveTo also returns false.
    if (!request || request->state() != QWebEngineDownloadRequest::DownloadRequested)
        return false;
    // The path is split for the engine: "/tmp/a/b.zip" gives the directory "/tmp/a" and the file
    // name "b.zip".
    const QFileInfo target(path);
    request->setDownloadDirectory(target.absolutePath());
    request->setDownloadFileName(target.fileName());
    request->accept();
    taken = true;
    return true;
}

void EngineDownload::Cancel()
{
    if (request && !request->isFinished())
        request->cancel();
}

void EngineDownload::RestartedByEngine(QWebEngineDownloadRequest *restart)
{
    // The new request is cancelled before Failed is emitted, so the engine does not go on writing
    // it.
    restart->cancel();
    emit Failed(DownloadTransfers::FailureStatusText(FailConnectionLost));
}

void EngineDownload::StateChanged()
{
    switch (request->state()) {
    case QWebEngineDownloadRequest::DownloadCompleted:
        // The finished path is rebuilt from the directory and file name the engine actually used.
        emit Finished(QDir(request->downloadDirectory()).filePath(request->downloadFileName()));
        break;
    case QWebEngineDownloadRequest::DownloadInterrupted:
        emit Failed(FailureText(*request));
        break;
    case QWebEngineDownloadRequest::DownloadCancelled:
        emit Failed(QStringLiteral("cancelled"));
        break;
    default:
        break;
    }
}
