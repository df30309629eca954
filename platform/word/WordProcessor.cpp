#include "platform/word/WordProcessor.h"

#include "platform/process/OutsidePrograms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace {

// The extension of a target: the text before its first ":".
QString TargetExtension(const QString &target)
{
    return target.section(QLatin1Char(':'), 0, 0);
}

// Moves a file, copying it where a rename cannot cross file systems; an
// existing file of the target's name gives way.
bool MoveFile(const QString &from, const QString &to)
{
    QFile::remove(to);
    if (QFile::rename(from, to))
        return true;
    return QFile::copy(from, to) && QFile::remove(from);
}

// Runs the program to its end or to the limit; false when it had to be stopped.
bool WaitOrStop(QProcess &process, int timeLimitSeconds)
{
    if (process.waitForFinished(timeLimitSeconds * 1000))
        return true;
    StopProgram(&process);
    return false;
}

} // namespace

QStringList WordArguments(const QString &profileFolder, const QString &target, const QString &outputFolder,
                          const QString &inputPath)
{
    return {QStringLiteral("--headless"),
            QStringLiteral("--norestore"),
            QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profileFolder).toString(),
            QStringLiteral("--convert-to"),
            target,
            QStringLiteral("--outdir"),
            outputFolder,
            inputPath};
}

WordResult RunWordConversion(const WordRequest &request)
{
    WordResult result;
    if (FindOutsideProgram(QLatin1String(WordProgramName)).isEmpty()) {
        result.outcome = WordOutcome::NotInstalled;
        return result;
    }
    QDir().mkpath(request.workFolder);
    QTemporaryDir runFolder(request.workFolder + QStringLiteral("/word-XXXXXX"));
    const QString profile = runFolder.path() + QStringLiteral("/profile");
    const QString output = runFolder.path() + QStringLiteral("/out");
    if (!runFolder.isValid() || !QDir().mkpath(profile) || !QDir().mkpath(output)) {
        result.outcome = WordOutcome::CouldNotStart;
        return result;
    }
    const QString input = QFileInfo(request.inputPath).absoluteFilePath();
    std::unique_ptr<QProcess> process(StartWatchedProgram(
        QLatin1String(WordProgramName), WordArguments(profile, request.target, output, input), runFolder.path()));
    if (!process) {
        result.outcome = WordOutcome::CouldNotStart;
        return result;
    }
    if (!WaitOrStop(*process, request.timeLimitSeconds)) {
        result.outcome = WordOutcome::TimedOut;
        return result;
    }

    const QString name = QFileInfo(input).completeBaseName() + QLatin1Char('.') + TargetExtension(request.target);
    const QFileInfo made(output + QLatin1Char('/') + name);
    if (!made.isFile() || made.size() == 0)
        return result; // NoOutput
    QDir().mkpath(request.destinationFolder);
    const QString target = request.destinationFolder + QLatin1Char('/') + name;
    if (!MoveFile(made.filePath(), target))
        return result;
    const QStringList others = QDir(output).entryList(QDir::Files, QDir::Name);
    for (const QString &other : others) {
        const QString moved = request.destinationFolder + QLatin1Char('/') + other;
        if (MoveFile(output + QLatin1Char('/') + other, moved))
            result.sideFiles.append(moved);
    }
    result.outcome = WordOutcome::Done;
    result.outputPath = target;
    return result;
}

WordVersion QueryWordVersion()
{
    WordVersion version;
    if (FindOutsideProgram(QLatin1String(WordProgramName)).isEmpty())
        return version;
    version.installed = true;
    QTemporaryDir folder;
    const QString answer = folder.filePath(QStringLiteral("version.txt"));
    std::unique_ptr<QProcess> process(
        StartWatchedProgram(QLatin1String(WordProgramName), {QStringLiteral("--version")}, QString(), answer));
    if (!folder.isValid() || !process || !WaitOrStop(*process, WordVersionTimeLimitSeconds))
        return version;
    QFile file(answer);
    if (file.open(QIODevice::ReadOnly))
        version.text = QString::fromUtf8(file.readAll()).trimmed();
    version.answered = !version.text.isEmpty();
    return version;
}
