#include "shelfrove/engine/DownloadTransfers.h"

#include "platform/files/ProgramFolder.h"
#include "platform/sound/Sound.h"
#include "shelfrove/engine/DataConnection.h"
#include "shelfrove/engine/DownloadArrays.h"
#include "shelfrove/engine/DownloaderSettings.h"
#include "shelfrove/engine/FsoFileOperations.h"
#include "shelfrove/engine/HandedTransfer.h"
#include "shelfrove/engine/HttpAddress.h"
#include "shelfrove/engine/mdlDataConnection.h"
#include "shelfrove/engine/ucConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cmath>
#include <cstdio>

namespace {

bool ValidEntry(int e)
{
    return e >= 2 && e < DownFileLocation.size();
}

void PlayProgramSound(const QString &name)
{
    PlayWaveFile(ProgramFolder + QStringLiteral("/sounds/") + name);
}

// A name of one folder entry: no separators, no control characters, not "." or "..".
bool IsPlainFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20)
            return false;
    }
    return true;
}

// Whether `path` names a file directly in `folder`, an absolute path, by a plain name.
bool DirectlyInFolder(const QString &path, const QString &folder)
{
    const QFileInfo info(path);
    return IsDownloadFolderPath(folder) && info.isAbsolute() && IsPlainFileName(info.fileName())
        && QDir::cleanPath(info.absolutePath()) == QDir::cleanPath(folder);
}

// Names come from links and from the settings file: a partial file lies directly in the partial folder, a
// finished file directly in the download folder, whatever those names hold.
bool PartialFileConfined(const QString &path)
{
    return DirectlyInFolder(path, PartialDownloadsFolder());
}

// Where entry e's finished file goes: its "saved as" path when that lies in the download folder; otherwise (the
// folder was changed since, or the list file names another place) the download folder under the same name.
// Empty when the "saved as" path names no plain file name or there is no download folder.
QString PlaceInDownloadFolder(int e)
{
    if (DirectlyInFolder(DownSavedAs[e], DownOutPath))
        return DownSavedAs[e];
    const QString name = QFileInfo(DownSavedAs[e]).fileName();
    if (!IsDownloadFolderPath(DownOutPath) || !IsPlainFileName(name))
        return QString();
    return QDir(DownOutPath).filePath(name);
}

// Takes over the partial file that a handed transfer of the entry left when the program ended under it, so that
// nothing it received is left unused: a resumed download continues from it, a fresh one has no use for it.
void AdoptLeftHandedPartialFile(int e, bool resume)
{
    const QString left = HandedTransferPartialFile(DownTmpFile[e]);
    if (!QFileInfo::exists(left))
        return;
    if (resume) // over an older partial file of the entry, which that transfer had replaced
        std::rename(QFile::encodeName(left).constData(), QFile::encodeName(DownTmpFile[e]).constData());
    else
        QFile::remove(left);
}

// The number a "file size" text names when it is one above 0; -1 for "unknown", an empty or another text.
qint64 KnownSize(const QString &fileSize)
{
    bool isNumber = false;
    const qint64 size = fileSize.toLongLong(&isNumber);
    return isNumber && size > 0 ? size : -1;
}

// The program ended in the moment after it moved the finished file of entry e out of the partial folder, before
// the list could say so: the partial file is gone and the file stands at its "saved as" path, as long as the row
// says it is (the length the reply announced, else the bytes counted, which the list holds from before the move).
// Only a file of the download folder can be the download's, not one a link there leads to.
bool MovedIntoPlace(int e)
{
    if (QFileInfo::exists(DownTmpFile[e]) || QFileInfo::exists(HandedTransferPartialFile(DownTmpFile[e])))
        return false;
    if (!DirectlyInFolder(DownSavedAs[e], DownOutPath))
        return false;
    const QFileInfo saved(DownSavedAs[e]);
    const qint64 known = KnownSize(DownFileSize[e]);
    const qint64 whole = known > 0 ? known : DownBytesReceived[e];
    return !saved.isSymLink() && saved.isFile() && whole > 0 && saved.size() == whole;
}

} // namespace

void SettleInterruptedDownloads()
{
    for (int e = 2; e < DownListCount + 2 && e < DownStatus.size(); ++e) {
        const bool running = DownStatus[e] == QLatin1String("connected") || DownStatus[e] == QLatin1String("downloading");
        if (!running && DownStatus[e] != QLatin1String("failed: interrupted"))
            continue;
        if (MovedIntoPlace(e)) {
            DownStatus[e] = QStringLiteral("finished");
            DownBytesReceived[e] = QFileInfo(DownSavedAs[e]).size();
            continue;
        }
        if (!running)
            continue;
        DownStatus[e] = QStringLiteral("failed: interrupted");
        if (!PartialFileConfined(DownTmpFile[e]))
            continue;
        const QFileInfo left(HandedTransferPartialFile(DownTmpFile[e]));
        const QFileInfo partial = left.isFile() ? left : QFileInfo(DownTmpFile[e]);
        if (partial.isFile())
            DownBytesReceived[e] = partial.size();
    }
}

DownloadTransfers::DownloadTransfers(QObject *parent)
    : QObject(parent)
{
    Element(0);
}

DownloadTransfers::~DownloadTransfers()
{
    for (int i = 0; i < elements.size(); ++i)
        ReleaseElement(i);
    for (int index : handed.keys())
        ReleaseElement(index);
}

ucConnection *DownloadTransfers::Element(int index)
{
    while (elements.size() <= index) {
        const int element = static_cast<int>(elements.size());
        auto *control = new ucConnection(this);
        connect(control, &ucConnection::Connected, this, [this, element] { HttpConnection_Connected(element); });
        connect(control, &ucConnection::Disconnected, this, [this, element] { HttpConnection_Disconnected(element); });
        connect(control, &ucConnection::DownloadFailed, this,
                [this, element](int code) { HttpConnection_DownloadFailed(element, code); });
        connect(control, &ucConnection::BytesReceived, this,
                [this, element](qint64 bytes) { HttpConnection_BytesReceived(element, bytes); });
        elements.append(control);
    }
    return elements[index];
}

void DownloadTransfers::ReleaseElement(int index)
{
    lengthToShow.remove(index);
    if (index >= 0 && index < elements.size())
        elements[index]->SetHttpConnection(nullptr);
    if (HandedTransfer *transfer = handed.take(index)) {
        transfer->disconnect(this);
        transfer->Cancel();
        transfer->deleteLater();
    }
}

bool DownloadTransfers::IsEntryConnected(int e) const
{
    if (!ValidEntry(e))
        return false;
    const int index = DownConnectionInd[e];
    if (handed.contains(index))
        return true;
    if (index < 0 || index >= elements.size())
        return false;
    const DataConnection *connection = elements[index]->HttpConnection();
    return connection && connection->IsConnected();
}

void DownloadTransfers::ApplyProxySettings(DataConnection *connection) const
{
    connection->SetProxyType(DownProxyType);
    connection->SetProxyHostname(DownProxyHost);
    connection->SetProxyPort(static_cast<int>(LeadingNumber(DownProxyPort)));
    connection->SetProxyUsername(DownProxyUser);
    connection->SetProxyPassword(DownProxyPassword);
}

QString DownloadTransfers::FailureStatusText(int code)
{
    static const char *const texts[] = {
        "connection lost",
        "user abort",
        "cannot create window",
        "cannot send data",
        "file not found",
        "cannot connect to host",
        "cannot create output file",
        "cannot connect to proxy",
        "request rejected by proxy",
        "connection rejected by proxy",
        "password rejected",
        "file not found",
        "no answer from host",
        "moved to an address the downloader cannot fetch",
        "cannot fetch this address: plain HTTP only",
        "sent in a form the downloader cannot read",
        "server sent another part than asked for",
        "reply header too long",
    };
    if (code < 0 || code >= int(std::size(texts)))
        return QStringLiteral("unknown error");
    return QString::fromLatin1(texts[code]);
}

QString DownloadTransfers::ProgressText(const QString &fileSize, qint64 bytes)
{
    const qint64 size = KnownSize(fileSize);
    if (size < 0)
        return QString::number(bytes);
    // nearbyint rounds halves to the even number in the default rounding mode.
    return QString::number(static_cast<qint64>(std::nearbyint(double(bytes) * 100.0 / double(size))))
        + QLatin1Char('%');
}

int DownloadTransfers::FindFreeConnectionIndex() const
{
    for (int index = 1;; ++index) {
        if (!DownConnectionInd.contains(static_cast<qint16>(index)))
            return index;
    }
}

int DownloadTransfers::FindEntryByConnection(int index) const
{
    for (int e = 2; e < DownConnectionInd.size(); ++e) {
        if (DownConnectionInd[e] == index)
            return e;
    }
    return -1;
}

void DownloadTransfers::SetStatus(int e, const QString &status)
{
    if (DownStatus[e] == status)
        return;
    DownStatus[e] = status;
    emit RowTextChanged(e, SubStatus, status);
    // Every change of state reaches the file at once: after a crash the list is as the user last saw it.
    SaveDownloadList();
}

void DownloadTransfers::SetConnectionInd(int e, int index)
{
    DownConnectionInd[e] = static_cast<qint16>(index);
    emit RowTextChanged(e, SubConnectionInd, QString::number(index));
}

void DownloadTransfers::MarkFailed(int e, const QString &statusText)
{
    SetStatus(e, QStringLiteral("failed: ") + statusText);
    SetConnectionInd(e, -1);
    emit RowColorChanged(e, UnfinishedColor);
    if (!Closing)
        PlayProgramSound(QStringLiteral("DownloadError.wav"));
}

bool DownloadTransfers::WritesSamePartialFile(int e) const
{
    const QString partial = QFileInfo(DownTmpFile[e]).absoluteFilePath();
    for (int other = 2; other < DownTmpFile.size(); ++other) {
        if (other != e && DownConnectionInd[other] >= 0 && QFileInfo(DownTmpFile[other]).absoluteFilePath() == partial)
            return true;
    }
    return false;
}

void DownloadTransfers::AssignConnection()
{
    StartTransfer(DownArrayInd, false);
}

void DownloadTransfers::AdoptTransfer(HandedTransfer *transfer)
{
    const int e = DownArrayInd;
    transfer->setParent(this);
    if (!ValidEntry(e) || !PartialFileConfined(DownTmpFile[e]) || WritesSamePartialFile(e)) {
        transfer->Cancel();
        transfer->deleteLater();
        if (ValidEntry(e))
            MarkFailed(e, FailureStatusText(FailCannotCreateFile));
        return;
    }
    const int index = FindFreeConnectionIndex();
    DownStartTime[e] = CurrentStartTime();
    emit RowTextChanged(e, SubStartTime, StartTimeText(DownStartTime[e]));
    SetConnectionInd(e, index);
    handed.insert(index, transfer);
    // Events name the element, as a connection's do: the entry may have moved in the list meanwhile.
    connect(transfer, &HandedTransfer::Progress, this, [this, index](qint64 received, qint64 total) {
        const int entry = FindEntryByConnection(index);
        if (entry < 0)
            return;
        // Such a transfer may learn the length only after its first bytes.
        if (total >= 1 && DownFileSize[entry] == QLatin1String("unknown"))
            DownFileSize[entry].clear();
        ShowBytes(entry, received, total);
    });
    connect(transfer, &HandedTransfer::Finished, this, [this, index](const QString &path) {
        const int entry = FindEntryByConnection(index);
        ReleaseElement(index);
        if (entry >= 0)
            FinishEntry(entry, path);
    });
    connect(transfer, &HandedTransfer::Failed, this, [this, index](const QString &reason) {
        const int entry = FindEntryByConnection(index);
        ReleaseElement(index);
        if (entry >= 0)
            MarkFailed(entry, reason);
    });
    SetStatus(e, QStringLiteral("connected"));
    emit RowColorChanged(e, NormalColor);
    if (!transfer->SaveTo(DownTmpFile[e])) {
        ReleaseElement(index);
        MarkFailed(e, FailureStatusText(FailCannotCreateFile));
    }
}

void DownloadTransfers::RestartDownload(int e, const QString &mode)
{
    StartTransfer(e, mode.isEmpty());
}

void DownloadTransfers::StartTransfer(int e, bool resume)
{
    if (!ValidEntry(e))
        return;
    const bool wasRunning = DownConnectionInd[e] >= 0;
    // One partial file has one writer: a transfer still running for this entry ends first, and a file that
    // another download writes is not opened a second time.
    if (wasRunning) {
        ReleaseElement(DownConnectionInd[e]);
        SetConnectionInd(e, -1);
    }
    if (!PartialFileConfined(DownTmpFile[e]) || WritesSamePartialFile(e)) {
        MarkFailed(e, FailureStatusText(FailCannotCreateFile));
        return;
    }
    if (!wasRunning)
        AdoptLeftHandedPartialFile(e, resume);
    const QFileInfo partial(DownTmpFile[e]);
    // The last block came before the transfer could end (the program was ended, or the server kept the
    // connection): the file is whole, and a request for the bytes after it could only be refused.
    if (resume && partial.isFile() && partial.size() == KnownSize(DownFileSize[e])) {
        ShowBytes(e, partial.size(), partial.size());
        FinishEntry(e, DownTmpFile[e]);
        return;
    }
    QString description;
    StartWinsock(description);
    const int index = FindFreeConnectionIndex();
    DownStartTime[e] = CurrentStartTime();
    emit RowTextChanged(e, SubStartTime, StartTimeText(DownStartTime[e]));
    SetConnectionInd(e, index);
    lengthToShow.insert(index);

    auto *connection = new DataConnection;
    Element(index)->SetHttpConnection(connection);
    ApplyProxySettings(connection);
    connection->SetDownloadType(0);
    connection->SetUseTempFile(false);
    connection->SetUseResume(false);
    if (resume && partial.isFile()) {
        // Resume from what the partial file really holds: only this entry writes it, and after a crash it holds
        // more than the count the list last saved.
        connection->SetResumeFrom(partial.size());
        connection->SetUseResume(true);
    }
    connection->SetFilename(DownTmpFile[e]);
    connection->SetAutoRedirect(true);
    connection->FetchURLString(DownFileLocation[e]);
}

void DownloadTransfers::StopDownload(int e)
{
    if (!IsEntryConnected(e))
        return;
    const int index = DownConnectionInd[e];
    if (handed.contains(index)) {
        ReleaseElement(index);
        MarkFailed(e, FailureStatusText(FailUserAbort));
        return;
    }
    elements[index]->HttpConnection()->Disconnect();
    ReleaseElement(index);
    if (DownConnectionInd[e] >= 0)
        SetConnectionInd(e, -1);
}

void DownloadTransfers::DeleteDownload(int e)
{
    if (!ValidEntry(e))
        return;
    if (DownConnectionInd[e] >= 0)
        ReleaseElement(DownConnectionInd[e]);
    RemoveDownloadEntry(e);
    DownArrayInd = static_cast<int>(DownFileLocation.size()) - 1;
    DownListCount = DownArrayInd - 1;
    SaveDownloadList();
}

void DownloadTransfers::HttpConnection_Connected(int index)
{
    const int e = FindEntryByConnection(index);
    if (e < 0)
        return;
    SetStatus(e, QStringLiteral("connected"));
    emit RowColorChanged(e, NormalColor);
}

void DownloadTransfers::HttpConnection_BytesReceived(int index, qint64 bytes)
{
    const int e = FindEntryByConnection(index);
    if (e < 0)
        return;
    // The row shows the length that this transfer's reply announced, from its first count on: a restart that
    // ends before its first byte keeps the length the row had.
    if (lengthToShow.remove(index))
        DownFileSize[e].clear();
    ShowBytes(e, bytes, elements[index]->HttpConnection()->DownloadLength());
}

void DownloadTransfers::ShowBytes(int e, qint64 bytes, qint64 length)
{
    if (DownFileSize[e].isEmpty()) {
        DownFileSize[e] = QString::number(length);
        emit RowTextChanged(e, SubFileSize, DownFileSize[e]);
        if (length < 1)
            DownFileSize[e] = QStringLiteral("unknown");
    }
    emit RowTextChanged(e, SubProgress, ProgressText(DownFileSize[e], bytes));
    emit RowTextChanged(e, SubBytesReceived, QString::number(bytes));
    DownBytesReceived[e] = bytes;
    SetStatus(e, QStringLiteral("downloading"));
}

void DownloadTransfers::HttpConnection_Disconnected(int index)
{
    const int e = FindEntryByConnection(index);
    if (e < 0)
        return;
    ReleaseElement(index);
    FinishEntry(e, DownTmpFile[e]);
}

void DownloadTransfers::FinishEntry(int e, const QString &from)
{
    // The user's file of that name is kept: the new one gets the first free numbered name.
    QString target = PlaceInDownloadFolder(e);
    if (!target.isEmpty() && NameInUse(target))
        target = FreeFileName(target);
    if (target.isEmpty()) {
        MarkFailed(e, FailureStatusText(FailCannotCreateFile));
        return;
    }
    // The list holds the file's place and its count before the file leaves the partial folder: a program ended
    // between the move and the word "finished" finds the row finished at its next start (MovedIntoPlace).
    const QString keptSavedAs = DownSavedAs[e];
    const QString keptName = DownFileName[e];
    DownSavedAs[e] = target;
    DownFileName[e] = FsoFileOperation(FsoFileName, target);
    SaveDownloadList();
    if (FsoFileOperation(FsoMoveFile, from, target) != QLatin1String("ok")) {
        DownSavedAs[e] = keptSavedAs;
        DownFileName[e] = keptName;
        MarkFailed(e, FailureStatusText(FailCannotCreateFile));
        return;
    }
    if (DownFileName[e] != keptName)
        emit RowTextChanged(e, SubFileName, DownFileName[e]);
    SetStatus(e, QStringLiteral("finished"));
    SetConnectionInd(e, -1);
    if (!Closing)
        PlayProgramSound(QStringLiteral("FileDownloaded.wav"));
    emit RowTextChanged(e, SubSavedAs, DownSavedAs[e]);
    emit RowColorChanged(e, FinishedColor);
}

void DownloadTransfers::HttpConnection_DownloadFailed(int index, int failureCode)
{
    const int e = FindEntryByConnection(index);
    if (e < 0)
        return;
    // A refusal is shown as the server gave it: only a 404 means that the file is not there.
    const DataConnection *connection = elements[index]->HttpConnection();
    const QString reply = connection ? connection->ReplyStatus().left(60) : QString();
    const bool refused = failureCode == FailBadReply && connection && connection->HTTPReply() != 404
                         && connection->HTTPReply() != 999 && !reply.isEmpty();
    QString status = refused ? QStringLiteral("server answered ") + reply : FailureStatusText(failureCode);
    // The new address, so that the user can fetch it another way.
    if (failureCode == FailMovedOutOfReach && connection)
        status += QStringLiteral(": ") + connection->RedirectLocation();
    ReleaseElement(index);
    // A partial file that received nothing holds nothing to resume.
    const QFileInfo partial(DownTmpFile[e]);
    if (partial.isFile() && partial.size() == 0 && PartialFileConfined(DownTmpFile[e]) && !WritesSamePartialFile(e))
        QFile::remove(DownTmpFile[e]);
    MarkFailed(e, status);
}
