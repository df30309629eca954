/*
 * Runs one word-processor conversion. RunWordConversion tries the kept processor first and falls
 * back to a one-off run, which starts the program headless with a fresh profile inside a temporary
 * run folder under the request's work folder, waits up to the request's limit and then collects
 * the output. The argument, file-URL, environment and output-name helpers are shared with the kept
 * processor, as is CollectWordOutput, which moves the named output and every other file left
 * beside it into the destination. QueryWordVersion asks the program for its version and reads the
 * answer from a file.
 */
#include "platform/word/WordProcessor.h"

#include "platform/process/OutsidePrograms.h"
#include "platform/word/KeptWordProcessor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <clocale>
#include <langinfo.h>
#include <memory>

namespace {

// Moves a file, copying it where a rename cannot cross file systems; an
// existing file of the target's name gives way.
bool MoveFile(const QString &from, const QString &to)
{
    // Removed first because neither QFile::rename nor QFile::copy replaces an existing file.
    QFile::remove(to);
    if (QFile::rename(from, to))
        return true;
    // The source is removed only after a successful copy; if that removal fails, false is returned
    // even though the target now exists.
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
            QStringLiteral("-env:UserInstallation=") + WordFileUrl(profileFolder),
            QStringLiteral("--convert-to"),
            target,
            QStringLiteral("--outdir"),
            WordFileUrl(outputFolder),
            WordFileUrl(inputPath)};
}

QString WordFileUrl(const QString &path)
{
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
}

QStringList WordEnvironment()
{
    // The character set of the locale the environment names, as a program started now would take it.
    const locale_t named = newlocale(LC_CTYPE_MASK, "", locale_t(nullptr));
    // The empty locale name takes LC_ALL, LC_CTYPE or LANG from the environment; a locale that
    // cannot be built counts as not UTF-8.
    const bool utf8 = named && qstrcmp(nl_langinfo_l(CODESET, named), "UTF-8") == 0;
    if (named)
        freelocale(named);
    // Nothing is added when the locale is already UTF-8.
    return utf8 ? QStringList() : QStringList{QStringLiteral("LC_ALL=C.UTF-8")};
}

// "report.v2.doc" with target "pdf:writer_pdf_Export" gives "report.v2.pdf", since
// completeBaseName drops only the last suffix.
QString WordOutputName(const QString &inputPath, const QString &target)
{
    // The extension of a target is the text before its first ":".
    return QFileInfo(inputPath).completeBaseName() + QLatin1Char('.') + target.section(QLatin1Char(':'), 0, 0);
}

WordResult CollectWordOutput(const QString &outputFolder, const QString &name, const QString &destinationFolder)
{
    WordResult result;
    const QFileInfo made(outputFolder + QLatin1Char('/') + name);
    if (!made.isFile() || made.size() == 0)
        return result; // NoOutput
    QDir().mkpath(destinationFolder);
    const QString target = destinationFolder + QLatin1Char('/') + name;
    // When the move fails, the default outcome is returned and the file stays in the output
    // folder.
    if (!MoveFile(made.filePath(), target))
        return result;
    // Once the main file is moved, whatever is left counts as side files; any that fail to move
    // stay behind and are not listed.
    const QStringList others = QDir(outputFolder).entryList(QDir::Files, QDir::Name);
    for (const QString &other : others) {
        const QString moved = destinationFolder + QLatin1Char('/') + other;
        if (MoveFile(outputFolder + QLatin1Char('/') + other, moved))
            result.sideFiles.append(moved);
    }
    result.outcome = WordOutcome::Done;
    result.outputPath = target;
    return result;
}

WordResult RunWordConversion(const WordRequest &request)
{
    // No value means the kept processor could not serve the request, including a failed
    // conversion, so the same request runs again one-off; a kept timeout returns a value and is
    // not retried.
    if (std::optional<WordResult> kept = ProgramWordProcessor().convert(request))
        return *kept;
    return RunOneOffWordConversion(request);
}

WordResult RunOneOffWordConversion(const WordRequest &request)
{
    WordResult result;
    if (FindOutsideProgram(QLatin1String(WordProgramName)).isEmpty()) {
        result.outcome = WordOutcome::NotInstalled;
        return result;
    }
    QDir().mkpath(request.workFolder);
    // The run folder, with its profile and output, is removed on return, so output must be moved
    // out before then.
    QTemporaryDir runFolder(request.workFolder + QStringLiteral("/word-XXXXXX"));
    const QString profile = runFolder.path() + QStringLiteral("/profile");
    const QString output = runFolder.path() + QStringLiteral("/out");
    if (!runFolder.isValid() || !QDir().mkpath(profile) || !QDir().mkpath(output)) {
        result.outcome = WordOutcome::CouldNotStart;
        return result;
    }
    const QString input = QFileInfo(request.inputPath).absoluteFilePath();
    std::unique_ptr<QProcess> process(StartWatchedProgram(QLatin1String(WordProgramName),
                                                          WordArguments(profile, request.target, output, input),
                                                          runFolder.path(), QString(), WordEnvironment()));
    if (!process) {
        result.outcome = WordOutcome::CouldNotStart;
        return result;
    }
    if (!WaitOrStop(*process, request.timeLimitSeconds)) {
        result.outcome = WordOutcome::TimedOut;
        return result;
    }
    return CollectWordOutput(output, WordOutputName(input, request.target), request.destinationFolder);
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
        StartWatchedProgram(QLatin1String(WordProgramName), {QStringLiteral("--version")}, QString(), answer,
                            WordEnvironment()));
    // If the folder is invalid or the program is stopped at the limit, the result stays installed
    // but unanswered.
    if (!folder.isValid() || !process || !WaitOrStop(*process, WordVersionTimeLimitSeconds))
        return version;
    QFile file(answer);
    if (file.open(QIODevice::ReadOnly))
        version.text = QString::fromUtf8(file.readAll()).trimmed();
    // Only a non-empty trimmed answer counts.
    version.answered = !version.text.isEmpty();
    return version;
}
