/*
 * Turns the command line into a book path and, when no book is named there, picks the first book
 * from the settings and the recent list. ChooseFirstBook fills a FirstBookChoice whose path starts
 * as the blank page, so each early return falls back to it. Only the last branch sets
 * reopenLastBook, and only a missing settings file sets firstRun.
 */
#include "quillery/mainwin/StartupChoice.h"

#include "platform/files/ProgramFolder.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"

#include <QFile>
#include <QString>
#include <QStringList>

namespace {

// A stored reading position above this means the book was read to its end.
constexpr double FinishedPosition = 0.999;

} // namespace

QString JoinCommandLine(const QStringList &arguments)
{
    return arguments.join(QLatin1Char(' '));
}

QString BookPathFromCommandLine(const QString &commandLine)
{
    QString path = commandLine;
    if (path.startsWith(QLatin1Char('"')))
        path = path.mid(1, qMax<qsizetype>(0, path.size() - 2));
    // This runs after the quotes are stripped, so a "-r " just inside the quotes is dropped too;
    // "-R " matches as well.
    if (path.left(3).toLower() == QLatin1String("-r "))
        path = path.mid(3);
    return path;
}

QString BlankBookPath()
{
    return ProgramFolder + QStringLiteral("/LeafwrightBlank.htm");
}

QString TutorialBookPath()
{
    return ProgramFolder + QStringLiteral("/Self Teaching/1_MyFirstEbook.html0");
}

FirstBookChoice ChooseFirstBook(bool secondInstance)
{
    FirstBookChoice choice;
    choice.path = BlankBookPath();
    if (secondInstance || !SwitchOn(LoadLastFile))
        return choice;
    if (!QFile::exists(SettingsFile)) {
        choice.firstRun = true;
        if (FileExists(TutorialBookPath()))
            choice.path = TutorialBookPath();
        return choice;
    }
    const QString name = RecentBookNames.value(0);
    if (name.isEmpty() || name == QLatin1String("Empty"))
        return choice;
    // A book scrolled past 0.999 of its length is skipped only while NoFinishedBook is on;
    // otherwise a finished book reopens.
    if (RecentScrollPositions.value(0) > FinishedPosition && SwitchOn(NoFinishedBook))
        return choice;
    const QString last = RecentHtml0Files.value(0);
    // The blank page stays the path and reopenLastBook stays false; the missing path follows CrLf
    // in the message.
    if (!FileExists(last)) {
        choice.message = QStringLiteral("Last loaded file not found: ") + CrLf + last;
        return choice;
    }
    choice.path = last;
    choice.reopenLastBook = true;
    return choice;
}
