#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVector>

class DataConnection;
class HandedTransfer;
class ucConnection;

// The transfer side of the download manager: gives a download of the shared arrays (DownloadArrays.h) a
// connection element with a fresh DataConnection, starts it, and turns the connection's events into the
// download's status, byte count and colours, and at the end moves the finished file from the partial folder to
// its "saved as" path. What a list row shows is announced through RowTextChanged and RowColorChanged, by entry
// index and sub-item number (0 the row text).
// Downloads that the list read at the start of a run shows as connected or downloading ended with the copy of the
// program that ran them (a crash or a kill). Each says that it was interrupted and counts the bytes its partial
// file holds, from which Restart continues it.
void SettleInterruptedDownloads();

class DownloadTransfers : public QObject
{
    Q_OBJECT
public:
    // Row colours in blue-green-red order.
    static constexpr quint32 FinishedColor = 0xFF0000;
    static constexpr quint32 UnfinishedColor = 0xFF;
    static constexpr quint32 NormalColor = 0;
    enum SubItem {
        SubFileName = 0,
        SubStatus = 1,
        SubProgress = 3,
        SubFileSize = 4,
        SubStartTime = 5,
        SubSavedAs = 6,
        SubConnectionInd = 8,
        SubBytesReceived = 9,
    };

    explicit DownloadTransfers(QObject *parent = nullptr);
    ~DownloadTransfers() override;

    // Set while the window closes: finished and failed transfers play no sound.
    bool Closing = false;

    // Starts the download of entry DownArrayInd.
    void AssignConnection();
    // Makes a transfer begun elsewhere the download of entry DownArrayInd: it writes the entry's partial file
    // and is followed like a connection of the list's own. The transfers object owns it from here on.
    void AdoptTransfer(HandedTransfer *transfer);
    // Starts entry e again; an empty mode resumes from the partial file when there is one (the file a handed
    // transfer left when the program ended under it included), and finishes the entry at once when that file
    // holds the whole length its size names; any other mode fetches from the start. A transfer still running
    // for the entry is stopped first. The size shown stays until the new transfer's first count replaces it.
    void RestartDownload(int e, const QString &mode);
    // Ends a running transfer of entry e; the download shows "failed: user abort".
    void StopDownload(int e);
    // Ends entry e's transfer without a word and removes the entry from the arrays; files stay on disk.
    void DeleteDownload(int e);
    bool IsEntryConnected(int e) const;

    void ApplyProxySettings(DataConnection *connection) const;
    static QString FailureStatusText(int code);
    // The progress column: a percentage of a known size (halves to the even number), else the byte count.
    static QString ProgressText(const QString &fileSize, qint64 bytes);
    int FindFreeConnectionIndex() const;
    // The entry served by connection element `index`; -1 when no entry names it.
    int FindEntryByConnection(int index) const;
    // Connection elements; element 0 exists from the start and never serves a download.
    const QVector<ucConnection *> &HttpConnection() const { return elements; }

signals:
    void RowTextChanged(int entry, int subItem, const QString &text);
    void RowColorChanged(int entry, quint32 color);

private:
    void StartTransfer(int e, bool resume);
    ucConnection *Element(int index);
    void ReleaseElement(int index);
    void SetStatus(int e, const QString &status);
    // Shows a byte count, and the length when the row has none yet (below 1: "unknown").
    void ShowBytes(int e, qint64 bytes, qint64 length);
    // Moves the finished file from `from` to the entry's "saved as" path and shows the row finished.
    void FinishEntry(int e, const QString &from);
    void SetConnectionInd(int e, int index);
    void MarkFailed(int e, const QString &statusText);
    bool WritesSamePartialFile(int e) const;

    void HttpConnection_Connected(int index);
    void HttpConnection_Disconnected(int index);
    void HttpConnection_DownloadFailed(int index, int failureCode);
    void HttpConnection_BytesReceived(int index, qint64 bytes);

    QVector<ucConnection *> elements;
    QHash<int, HandedTransfer *> handed; // element index -> the transfer begun elsewhere that it stands for
    QSet<int> lengthToShow; // elements whose transfer has not yet shown the length its reply announced
};
