/*
 * Sets up Verexa's program-wide paths at start-up. The settings file is named after the
 * executable, and every Verexa folder hangs below "Verexa Office" in the program folder. Each
 * running copy gets its own temporary folder, named by its process id, and run folders left by
 * processes that no longer exist are removed first. It ends by reading the inline tag list and
 * marking the book saved, giving the rest of the program its starting values in these globals.
 */
#include "verexa/core/VerexaDefinition.h"

#include "platform/files/ProgramFolder.h"
#include "quillery/core/AppTitle.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SettingsGlobals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <signal.h>

namespace verexa {

namespace {

void createFolder(const QString &folder)
{
    QDir().mkpath(folder);
}

// A copy that crashed or was killed left its folder under Temp: a folder named after a process that no
// longer exists belongs to nobody. Folders of running copies and other names stay.
void RemoveStaleRunFolders(const QString &tempRoot)
{
    // Only folders are listed, without "." and "..", so stray files under Temp are never touched.
    const QStringList names = QDir(tempRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        // Names that are not numbers, zero or negative ids, and this copy's own id are skipped. A
        // dead run's folder that happens to carry this copy's id is therefore kept and reused.
        if (!number || pid <= 0 || pid == QCoreApplication::applicationPid())
            continue;
        // Signal 0 sends nothing and only asks whether the process exists. Only ESRCH (no such
        // process) removes the folder; EPERM, a live process of another user, keeps it.
        if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            QDir(tempRoot + u'/' + name).removeRecursively();
    }
}

} // namespace

void InitVerexaGlobals()
{
    AppTitle = QStringLiteral("Verexa");
    StartupProgramPaths.ProgramDrive = FileOperation(FoDriveRoot, ProgramFolder);
    const QString programName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    // The name is the executable's base name: an executable "verexa-dev" reads ProgramFolder +
    // "/verexa-dev.ini". An empty base name falls back to "verexa.ini".
    StartupProgramPaths.SettingsFile
        = ProgramFolder + u'/' + (programName.isEmpty() ? QStringLiteral("verexa") : programName) + QStringLiteral(".ini");
    OffScreenLeft = -2 * ScreenWidthPx * TwipsPerPixelX * TwipsPerPixelX;

    VerexaOfficeFolder = ProgramFolder + QStringLiteral("/Verexa Office");
    SchemasFolder = VerexaOfficeFolder + QStringLiteral("/Schemas");
    UserCleanUpFolder = VerexaOfficeFolder + QStringLiteral("/UserCleanUp");
    // Each running copy works in a folder of its own, so that one copy's clean-up never deletes another's pages.
    TempFolder = VerexaOfficeFolder + QStringLiteral("/Temp/") + QString::number(QCoreApplication::applicationPid());
    ImagesFolder = TempFolder + QStringLiteral("/images");
    // Clean-up runs before this copy's folders are made, and it never removes this copy's own
    // folder, because its id is skipped.
    RemoveStaleRunFolders(VerexaOfficeFolder + QStringLiteral("/Temp"));
    // mkpath also creates missing parents, so the order of the list does not matter. The extracted
    // images and book samples folders are not created here.
    for (const QString &folder : {VerexaOfficeFolder, SchemasFolder, TempFolder, ImagesFolder, UserCleanUpFolder})
        createFolder(folder);
    ExtractedImagesFolder = VerexaOfficeFolder + QStringLiteral("/Extracted Images");
    BookSamplesFolder = VerexaOfficeFolder + QStringLiteral("/Book Samples");
    EmptyViewPagePath = TempFolder + QStringLiteral("/VerexaEmpty.htm");
    SampleEmptyPagePath = TempFolder + QStringLiteral("/SampleEmpty.htm");
    WelcomePagePath = TempFolder + QStringLiteral("/Welcome.htm");
    StartupProgramPaths.CustomDictionaryFile = VerexaOfficeFolder + QStringLiteral("/CustomDictionary.dat");
    InLineTagsFile = VerexaOfficeFolder + QStringLiteral("/InLineTags.dat");
    FbTagsListFile = VerexaOfficeFolder + QStringLiteral("/FbTagsList.dat");

    StartupProgramPaths.FindReplaceHistoryFolder = VerexaOfficeFolder + QStringLiteral("/FindReplaceHistory");
    // The history folder is made before the four history file names are built inside it.
    createFolder(FindReplaceHistoryFolder);
    StartupProgramPaths.FindHistoryFile = FindReplaceHistoryFolder + QStringLiteral("/QLY_HisFind_Uni.hf");
    StartupProgramPaths.ReplaceHistoryFile = FindReplaceHistoryFolder + QStringLiteral("/QLY_HisReplace_Uni.hr");
    StartupProgramPaths.FindRegExpHistoryFile
        = FindReplaceHistoryFolder + QStringLiteral("/QLY_HisFind_Uni_RegExp.rghf");
    StartupProgramPaths.ReplaceRegExpHistoryFile
        = FindReplaceHistoryFolder + QStringLiteral("/QLY_HisReplace_Uni_RegExp.rghr");

    InLineTags = ReadInLineTagsFile(InLineTagsFile);
    // No book is open yet, so there are no unsaved edits.
    BookSaved = true;
}

} // namespace verexa
