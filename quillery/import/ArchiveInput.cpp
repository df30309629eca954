#include "quillery/import/ArchiveInput.h"

#include "platform/archive/ArchiveExtraction.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/FolderWalkers.h"
#include "quillery/core/InstanceCounter.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/import/ImportDrivers.h"
#include "quillery/windows/MsgForm.h"
#include "quillery/windows/UnRarF.h"

#include <QDir>
#include <QFile>

#include <QString>
#include <QStringList>
#include <algorithm>
#include <utility>

namespace {

QString refusalText(const QString &archivePath, const UnpackResult &result)
{
    return archivePath + CrLf
        + (SwitchOn(RussianInterface) ? QStringLiteral("Архив отклонён, элемент ")
                                      : QStringLiteral("Archive refused, entry "))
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

void report(const QString &path, const UnpackResult &result, bool rar)
{
    ArchiveFailureShown = true;
    if (result.refused)
        MyMsgBox(refusalText(path, result), QStringLiteral("Error"));
    else if (rar)
        MyMsgBox(rarProcessMessage(result.reason) + CrLf + result.entryName, QStringLiteral("Error"));
    else
        MyMsgBox(path + CrLf + result.entryName + ": " + result.reason, QStringLiteral("Error"));
}

// Whether file `a` comes before file `b` in a walk of their folder tree: a
// folder's own files first, then its subfolders, each by name as the folder
// lists them.
bool walksBefore(const QStringList &a, const QStringList &b)
{
    for (qsizetype i = 0;; ++i) {
        const bool aHere = i + 1 == a.size();
        const bool bHere = i + 1 == b.size();
        if (aHere != bHere)
            return aHere;
        if (a[i] != b[i] || aHere)
            return QString::compare(a[i], b[i]) < 0;
    }
}

// The known book files among the archive's files, in the order a walk of the
// unpacked folder would find them.
void collectBooks(const QStringList &files)
{
    const QDir folder(ArchiveUnpackFolder());
    QList<std::pair<QStringList, QString>> books;
    for (const QString &file : files)
        if (IsKnownBookExtension(file))
            books.append({folder.relativeFilePath(file).split(QLatin1Char('/')), file});
    std::stable_sort(books.begin(), books.end(),
                     [](const auto &a, const auto &b) { return walksBefore(a.first, b.first); });
    for (const auto &book : books) {
        UnpackedBookFiles << book.second;
        ++UnpackedBookFileCount;
    }
}

// Lists the archive and chooses its book before anything is written: the only
// book, or the one clicked in UnRarF. The archive is checked whole first; a
// refused archive offers nothing, a damaged one what was read before the damage.
void chooseBook(const QString &path, bool rar, UnpackResult &listing)
{
    const bool listed = ListArchiveFiles(path, ArchiveUnpackFolder(), listing);
    if (!listed)
        report(path, listing, rar);
    if (listing.refused)
        return;
    collectBooks(listing.files);
    if (UnpackedBookFiles.size() == 1)
        ArchiveExtractedFile = UnpackedBookFiles.first();
    else if (UnpackedBookFiles.size() > 1)
        ArchiveExtractedFile = ChooseArchiveBook(UnpackedBookFiles);
}

// Unpacks the chosen book with the files that are not books (its pictures and
// styles); the other books stay packed. Damage the listing reported already
// stops the unpacking at the same place, under whatever words: one fault, one
// message. A refusal shows only when the entries are unpacked (a size that
// lies), so it is always said.
void extractChosenBook(const QString &path, bool rar, const UnpackResult &listing)
{
    if (ArchiveExtractedFile.isEmpty())
        return;
    const QString chosen = ArchiveExtractedFile;
    UnpackResult result;
    const bool done = UnpackArchiveToFolder(path, ArchiveUnpackFolder(), result, AskArchivePassword, {},
                                            [&](const QString &file) {
                                                return file == chosen || !IsKnownBookExtension(file);
                                            });
    if (done || result.passwordDeclined)
        return;
    if (result.refused || listing.reason.isEmpty())
        report(path, result, rar);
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
    UnpackResult listing;
    chooseBook(path, false, listing);
    extractChosenBook(path, false, listing);
}

bool RarListArchive(const QString &path)
{
    return ArchiveFirstEntryReads(path);
}

// Whether the file begins with the RAR signature "Rar!" 1A 07 (both versions).
bool HoldsRarSignature(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(6) == QByteArray("Rar!\x1A\x07", 6);
}

void OpenRarArchive(const QString &path)
{
    startArchiveRun(ArchiveUnpackFolder());
    if (!RarListArchive(path)) {
        // A RAR archive that is cut or broken is no unknown format.
        if (HoldsRarSignature(path)) {
            ArchiveFailureShown = true;
            MyMsgBox(path + CrLf
                         + (SwitchOn(RussianInterface)
                                ? QStringLiteral("файл повреждён: его первый элемент не читается")
                                : QStringLiteral("the file is damaged: its first entry cannot be read")),
                     QStringLiteral("Error"));
        }
        return;
    }
    UnpackResult listing;
    chooseBook(path, true, listing);
    extractChosenBook(path, true, listing);
}

const QStringList &ArchiveInputExtensions()
{
    static const QStringList extensions {QStringLiteral("zip"), QStringLiteral("rar")};
    return extensions;
}

bool CheckInputArchveFile(QString &path, const QString &ext)
{
    ArchiveExtractedFile.clear();
    ArchiveFailureShown = false;
    if (ext == QLatin1String("zip"))
        OpenZipArchive(path);
    else if (ext == QLatin1String("rar"))
        IsZipFile(path) ? OpenZipArchive(path) : OpenRarArchive(path);
    if (ArchiveExtractedFile.isEmpty() || !FileExists(ArchiveExtractedFile))
        return false;
    path = ArchiveExtractedFile;
    return true;
}
