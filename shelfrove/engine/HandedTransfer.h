#pragma once

#include <QObject>
#include <QString>

// A download that another part of the program has begun and holds the server's answer for (the web pane's
// engine, which learns that a link is a file only from that answer). The download list takes the transfer
// over rather than asking the server a second time, which a link that serves its file once refuses.
// Where a handed transfer writes the file until it is whole; at the end it is renamed to the path it was given
// (the web engine's way). What a crash leaves there are the bytes received so far.
inline QString HandedTransferPartialFile(const QString &path)
{
    return path + QStringLiteral(".download");
}

class HandedTransfer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Lets the transfer write its file at `path`; false when it can no longer be taken over.
    [[nodiscard]] virtual bool SaveTo(const QString &path) = 0;
    // Ends a running transfer; what it wrote is removed. A transfer that has ended stays as it is.
    virtual void Cancel() = 0;

signals:
    // `total` is -1 while the length is unknown.
    void Progress(qint64 received, qint64 total);
    // The whole file is at `path`.
    void Finished(const QString &path);
    void Failed(const QString &reason);
};
