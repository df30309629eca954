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

private:
    void StateChanged();

    QPointer<QWebEngineDownloadRequest> request;
    bool taken = false;
};
