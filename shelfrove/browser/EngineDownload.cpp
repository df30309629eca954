#include "shelfrove/browser/EngineDownload.h"

#include <QDir>
#include <QFileInfo>
#include <QWebEngineDownloadRequest>

EngineDownload::EngineDownload(QWebEngineDownloadRequest *request)
    : HandedTransfer(request)
    , request(request)
{
    const auto progress = [this] { emit Progress(this->request->receivedBytes(), this->request->totalBytes()); };
    connect(request, &QWebEngineDownloadRequest::receivedBytesChanged, this, progress);
    connect(request, &QWebEngineDownloadRequest::totalBytesChanged, this, progress);
    connect(request, &QWebEngineDownloadRequest::stateChanged, this, &EngineDownload::StateChanged);
}

bool EngineDownload::SaveTo(const QString &path)
{
    if (!request || request->state() != QWebEngineDownloadRequest::DownloadRequested)
        return false;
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

void EngineDownload::StateChanged()
{
    switch (request->state()) {
    case QWebEngineDownloadRequest::DownloadCompleted:
        emit Finished(QDir(request->downloadDirectory()).filePath(request->downloadFileName()));
        break;
    case QWebEngineDownloadRequest::DownloadInterrupted:
        emit Failed(request->interruptReasonString());
        break;
    case QWebEngineDownloadRequest::DownloadCancelled:
        emit Failed(QStringLiteral("cancelled"));
        break;
    default:
        break;
    }
}
