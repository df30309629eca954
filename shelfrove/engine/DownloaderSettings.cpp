#include "shelfrove/engine/DownloaderSettings.h"

#include "platform/files/ProgramFolder.h"
#include "platform/files/SafeFileWrite.h"
#include "platform/record/BinaryRecord.h"
#include "shelfrove/engine/DownloadArrays.h"
#include "shelfrove/engine/DownloadTransfers.h"
#include "shelfrove/engine/FsoFileOperations.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <limits>

namespace {

// The record counts a text's bytes in a signed 16-bit number.
constexpr qsizetype LongestText = std::numeric_limits<qint16>::max();

void SetDefaults()
{
    SetDefaultDownloaderSettings();
    DownListCount = 0;
    DownFileName.clear();
    DownStatus.clear();
    DownFileLocation.clear();
    DownFileSize.clear();
    DownStartTime.clear();
    DownSavedAs.clear();
    DownConnectionInd.clear();
    DownBytesReceived.clear();
    DownTmpFile.clear();
    RedimDownloadArrays(1);
}

void EmptyPartialFolder()
{
    const QDir folder(PartialDownloadsFolder());
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        FsoFileOperation(FsoDeleteFile, folder.filePath(name));
}

template<typename T> void CopyEntries(QVector<T> &target, const QVector<T> &stored, int count)
{
    for (int e = 2; e < count + 2; ++e)
        target[e] = stored[e];
}

} // namespace

void SetDefaultDownloaderSettings()
{
    // The folder the download manager creates; a case-sensitive file system tells "downloads" apart from it.
    DownOutPath = ProgramFolder + QStringLiteral("/Downloads");
    DownProxyType = 0;
    DownProxyHost = QString::fromLatin1(DefaultProxyHost);
    DownProxyPort = QStringLiteral("80");
    DownProxyUser = QStringLiteral("guest");
    DownProxyPassword = QStringLiteral("vizor@nowhere");
    DownHideWindow = 0;
}

bool IsDownloadFolderPath(const QString &path)
{
    return QDir::isAbsolutePath(path);
}

QString PartialDownloadsFolder()
{
    return ProgramFolder + QStringLiteral("/Downloads/partial");
}

void CreateDownloadFolders()
{
    FsoCreateFolder(ProgramFolder + QStringLiteral("/Downloads"));
    FsoCreateFolder(PartialDownloadsFolder());
}

bool RestoreDownloaderSettings(QString *damagedCopy)
{
    if (damagedCopy)
        damagedCopy->clear();
    SetDefaults();
    QFile file(DownloaderSettingsFile);
    if (DownloaderSettingsFile.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    // The file holds the proxy password: one that others can read (an older copy's) is closed to them at once.
    constexpr QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                          | QFile::WriteOther | QFile::ExeOther;
    if (file.permissions() & others)
        (void)file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    RecordReader record(file.readAll(), LongestText);
    const QString outPath = record.Text();
    const qint32 proxyType = record.Int32();
    const QString proxyHost = record.Text();
    const QString proxyPort = record.Text();
    const QString proxyUser = record.Text();
    const QString proxyPassword = record.Text();
    const qint16 hideWindow = record.Int16();
    const qint32 listCount = record.Int32();
    const QVector<QString> fileName = record.TextArray();
    const QVector<QString> fileSize = record.TextArray();
    const QVector<QString> fileLocation = record.TextArray();
    const QVector<QString> savedAs = record.TextArray();
    const QVector<QString> tmpFile = record.TextArray();
    const QVector<QString> status = record.TextArray();
    const QVector<qint64> bytesReceived = record.Int32Array();
    const QVector<StartTime> startTime = record.DateVariantArray();
    // A short or damaged file is not taken in part: the defaults stay, and the file goes aside before the next
    // save could replace it.
    if (!record.Ok()) {
        file.close();
        const QString kept = KeepDamagedFile(DownloaderSettingsFile, QStringLiteral("Tovrelay.damaged.ini"));
        if (damagedCopy)
            *damagedCopy = kept;
        return false;
    }

    if (IsDownloadFolderPath(outPath))
        DownOutPath = outPath;
    // An unknown type would send plain requests to the proxy host: it counts as no proxy.
    DownProxyType = proxyType >= 0 && proxyType <= 3 ? proxyType : 0;
    DownProxyHost = proxyHost;
    DownProxyPort = proxyPort;
    DownProxyUser = proxyUser;
    DownProxyPassword = proxyPassword;
    DownHideWindow = hideWindow;

    // The list never reaches past the shortest stored array.
    qsizetype stored = fileName.size();
    for (qsizetype size : {fileSize.size(), fileLocation.size(), savedAs.size(), tmpFile.size(), status.size(),
                           bytesReceived.size(), startTime.size()})
        stored = std::min(stored, size);
    const int count = static_cast<int>(std::max<qsizetype>(0, std::min<qsizetype>(listCount, stored - 2)));
    DownListCount = count;
    RedimDownloadArrays(count + 1);
    CopyEntries(DownFileName, fileName, count);
    CopyEntries(DownFileSize, fileSize, count);
    CopyEntries(DownFileLocation, fileLocation, count);
    CopyEntries(DownSavedAs, savedAs, count);
    CopyEntries(DownTmpFile, tmpFile, count);
    CopyEntries(DownStatus, status, count);
    CopyEntries(DownBytesReceived, bytesReceived, count);
    CopyEntries(DownStartTime, startTime, count);
    // A saved list that is empty owns no partial file: what is left there belongs to downloads the user deleted.
    // The list is written at every change, before a download makes its partial file, so a copy that is
    // downloading has saved a list that is not empty.
    if (listCount == 0)
        EmptyPartialFolder();
    // The list is read once a run, before this run starts any download.
    SettleInterruptedDownloads();
    return true;
}

namespace {

bool WriteSettingsWithDownloads(int listCount)
{
    RecordWriter record(LongestText);
    record.Text(DownOutPath);
    record.Int32(DownProxyType);
    record.Text(DownProxyHost);
    record.Text(DownProxyPort);
    record.Text(DownProxyUser);
    record.Text(DownProxyPassword);
    record.Int16(DownHideWindow);
    const int count = std::clamp<int>(listCount, 0, std::max<int>(0, DownFileLocation.size() - 2));
    record.Int32(count);
    // Entries 0 and 1 are written empty; an empty list writes undimensioned arrays.
    const auto stored = [count](const auto &entries) {
        std::decay_t<decltype(entries)> result;
        if (count > 0) {
            result.resize(count + 2);
            for (int e = 2; e < count + 2; ++e)
                result[e] = entries[e];
        }
        return result;
    };
    record.TextArray(stored(DownFileName));
    record.TextArray(stored(DownFileSize));
    record.TextArray(stored(DownFileLocation));
    record.TextArray(stored(DownSavedAs));
    record.TextArray(stored(DownTmpFile));
    record.TextArray(stored(DownStatus));
    record.Int32Array(stored(DownBytesReceived));
    record.DateVariantArray(stored(DownStartTime));

    return WriteFileSafely(DownloaderSettingsFile, record.Bytes(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

bool SaveDownloaderSettings()
{
    return WriteSettingsWithDownloads(DownListCount);
}

bool SaveDownloadList()
{
    if (!DownloadArraysDimensioned() || DownloaderSettingsFile.isEmpty())
        return false;
    // DownListCount keeps counting the rows the window shows; a drop appends its row after this write.
    if (WriteSettingsWithDownloads(static_cast<int>(DownFileLocation.size()) - 2))
        return true;
    qWarning("Tovrelay.ini could not be written");
    return false;
}
