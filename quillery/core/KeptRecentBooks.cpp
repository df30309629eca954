#include "quillery/core/KeptRecentBooks.h"

#include "quillery/core/FileOperations.h"
#include "quillery/core/SettingsGlobals.h"
#include "platform/files/ProgramFolder.h"

#include <QDir>
#include <algorithm>
#include <QFileInfo>

namespace {

bool IsInside(const QString &path, const QString &folder)
{
    const QString cleanFolder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath()).startsWith(cleanFolder + QLatin1Char('/'));
}

// A folder name under KeptBooks not in use yet, made from the book's name.
QString FreeKeptFolder(const QString &name)
{
    const QString base = KeptBooksFolder() + QLatin1Char('/') + (name.isEmpty() ? QStringLiteral("book") : name);
    QString folder = base;
    for (int n = 2; PathExists(folder); ++n)
        folder = base + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')');
    return folder;
}

int SavedEntries()
{
    return std::min<int>(RecentSavedCount, RecentHtml0Files.size());
}

} // namespace

QString KeptBooksFolder()
{
    return ProgramFolder + QStringLiteral("/KeptBooks");
}

QStringList KeepRecentWorkingFiles(const QStringList &goingFolders)
{
    QStringList notKept;
    for (int i = 1; i < SavedEntries(); ++i) {
        const QString working = RecentHtml0Files[i];
        if (working.isEmpty() || !FileExists(working))
            continue;
        bool going = false;
        for (const QString &folder : goingFolders)
            going = going || (!folder.isEmpty() && IsInside(working, folder));
        if (!going)
            continue;
        const QString target = FreeKeptFolder(RecentBookNames.value(i));
        bool copied = QDir().mkpath(target);
        const QDir source = QFileInfo(working).dir();
        for (const QFileInfo &file : source.entryInfoList(QDir::Files | QDir::Hidden))
            copied = copied && CopyFiles(file.absoluteFilePath(), target + QLatin1Char('/') + file.fileName());
        if (!copied) {
            DeleteFolderTree(target);
            notKept << working;
            continue;
        }
        RecentHtml0Files[i] = target + QLatin1Char('/') + QFileInfo(working).fileName();
    }
    return notKept;
}

void RemoveUnlistedKeptBooks()
{
    const QDir kept(KeptBooksFolder());
    if (!kept.exists())
        return;
    for (const QFileInfo &folder : kept.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        bool listed = false;
        for (int i = 0; i < SavedEntries() && !listed; ++i)
            listed = IsInside(RecentHtml0Files[i], folder.absoluteFilePath());
        if (!listed)
            DeleteFolderTree(folder.absoluteFilePath());
    }
}
