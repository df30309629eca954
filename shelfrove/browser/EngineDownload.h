#pragma once

#include "shelfrove/engine/HandedTransfer.h"

#include <QPointer>

class QWebEngineDownloadRequest;

// The web engine's own download of a file a page offers, handed to the download list: the engine has asked
// the server already and holds its answer, so the list lets it write the file instead of asking again. Made a
// child of the request, it goes with it when nobody takes it.
class EngineDownload : public HandedTransfer
{
    Q_OBJECT
public:
    explicit EngineDownload(QWebEngineDownloadRequest *request);

    bool SaveTo(const QString &path) override;
    void Cancel() override;
    // Whether SaveTo has let the engine go on.
    bool Taken() const { return taken; }
    // The engine offers a download it was given again when it has asked the server anew by itself, which it
    // does when the server closed before the length it announced (having thrown away what it received). The
    // download ends there, lost as a download of the list's own ends: the new request is refused.
    void RestartedByEngine(QWebEngineDownloadRequest *restart);

private:
    void StateChanged();

    QPointer<QWebEngineDownloadRequest> request;
    bool taken = false;
};
