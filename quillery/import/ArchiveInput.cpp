#include "quillery/import/ArchiveInput.h"

#include "quillery/import/ImportDriverFlags.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/FolderWalkers.h"
#include "quillery/core/InstanceCounter.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/windows/MsgForm.h"
#include "quillery/windows/UnRarF.h"
#include "platform/archive/ArchiveExtraction.h"

#include <QDir>
#include <QFile>

namespace {

QString refusalText(const QString &archivePath, const UnpackResult &result)
{
    return archivePath + CrLf
        + (RussianInterface == 1 ? QStringLiteral("Архив отклонён, элемент ") : QStringLiteral("Archive refused, entry "))
        + "\"" + result.entryName + "\": " + result.reason;
}

// The nearest of the RAR library's messages to a libarchive failure.
QString rarProcessMessage(const QString &reason)
{
    if (reason.contains(QLatin1String("CRC"), Qt::CaseInsensitive)
        || reason.contains(QLatin1String("checksum"), Qt::CaseInsensitive))
        return QStringLiteral("CRC error");
    if (reason.contains(QLatin1String("write"), Qt::CaseInsensitive)
        || reason.contains(QLatin1String("create"), Qt::CaseInsensitive))
        return QStringLiteral("File create error");
    if (reason.contains(QLatin1String("format"), Qt::CaseInsensitive))
        return QStringLiteral("Unknown archive format");
    return QStringLiteral("Read error");
}

void startArchiveRun(const QString &folder)
{
    UnpackedBookFiles.clear();
    UnpackedBookFileCount = 0;
    ArchiveExtractedFile.clear();
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
}

bool unpack(const QString &path, bool rar)
{
    UnpackResult result;
    const bool done = UnpackArchiveToFolder(path, ArchiveUnpackFolder(), result, AskArchivePassword);
    if (done || result.passwordDeclined)
        return true;
    if (result.refused)
        MyMsgBox(refusalText(path, result), QStringLiteral("Error"));
    else if (rar)
        MyMsgBox(rarProcessMessage(result.reason) + CrLf + result.entryName, QStringLiteral("Error"));
    else
        MyMsgBox(path + CrLf + result.entryName + ": " + result.reason, QStringLiteral("Error"));
    return !result.refused;
}

void chooseBook()
{
    UnpackedBookFileCount = 0;
    UnpackedBookFiles.clear();
    FileSearchStatus.clear();
    CollectKnownBookFiles(ArchiveUnpackFolder(), QStringLiteral("*.*"));
    if (UnpackedBookFiles.size() == 1)
        ArchiveExtractedFile = UnpackedBookFiles.first();
    else if (UnpackedBookFiles.size() > 1)
        ArchiveExtractedFile = ChooseArchiveBook(UnpackedBookFiles);
}

} // namespace

QString ArchiveUnpackFolder()
{
    return InstanceTempFolderPath() + QStringLiteral("/UnpackedArchive");
}

bool IsZipFile(const QString &path)
{
    static const QByteArray signature("PK\x03\x04\x14", 5);
    QByteArray head;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        head = file.read(5);
    return head == signature;
}

void OpenZipArchive(const QString &path)
{
    startArchiveRun(ArchiveUnpackFolder());
    if (unpack(path, false))
        chooseBook();
}

bool RarListArchive(const QString &path)
{
    return ArchiveFirstEntryReads(path);
}

void RarExtractArchive(const QString &path)
{
    (void)unpack(path, true);
}

void OpenRarArchive(const QString &path)
{
    startArchiveRun(ArchiveUnpackFolder());
    if (!RarListArchive(path))
        return;
    if (unpack(path, true))
        chooseBook();
}

bool CheckInputArchveFile(QString &path, const QString &ext)
{
    ArchiveExtractedFile.clear();
    if (ext == QLatin1String("zip"))
        OpenZipArchive(path);
    else if (ext == QLatin1String("rar"))
        IsZipFile(path) ? OpenZipArchive(path) : OpenRarArchive(path);
    if (ArchiveExtractedFile.isEmpty() || !FileExists(ArchiveExtractedFile))
        return false;
    path = ArchiveExtractedFile;
    return true;
}
