#include "platform/word/KeptWordProcessor.h"

#include "platform/process/OutsidePrograms.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <unistd.h>

namespace {

// How often a running conversion is looked at (the word processor may die meanwhile).
constexpr int KeptPollMilliseconds = 20;
// Asked to end, it gets this long to answer the pipe and then as long again to end.
constexpr int KeptStopAnswerSeconds = 5;
constexpr int KeptStopWaitMilliseconds = 10000;

// Its process objects belong to the main thread; a conversion from another
// thread gets a one-off run.
bool OnMainThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

QString ConverterScriptPath()
{
    const QFileInfo script(OutsideProgramFolder() + QStringLiteral("/Tools/") + QLatin1String(WordConverterScript));
    return script.isFile() && script.isExecutable() ? script.absoluteFilePath() : QString();
}

bool Ended(QProcess &process)
{
    return process.state() == QProcess::NotRunning || process.waitForFinished(0);
}

// Waits for the end of a program, up to the limit; true when it ended.
bool WaitForEnd(QProcess &process, int milliseconds)
{
    return process.waitForFinished(milliseconds) || process.state() == QProcess::NotRunning;
}

// The word processor's own process outlives the starter it was started
// through when only that starter was killed; it is known by the unique pipe
// on its command line.
void KillProcessesListeningOn(const QString &pipe)
{
    const QByteArray mark = "name=" + pipe.toUtf8() + ';';
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isNumber = false;
        const int pid = entry.toInt(&isNumber);
        if (!isNumber || pid == ::getpid())
            continue;
        QFile commandLine(QStringLiteral("/proc/") + entry + QStringLiteral("/cmdline"));
        if (commandLine.open(QIODevice::ReadOnly) && commandLine.readAll().contains(mark))
            ::kill(pid, SIGKILL);
    }
}

} // namespace

KeptWordProcessor::KeptWordProcessor() = default;

KeptWordProcessor::~KeptWordProcessor()
{
    stop();
}

bool KeptWordProcessor::running() const
{
    return m_office && !Ended(*m_office);
}

bool KeptWordProcessor::startsOnNextConversion() const
{
    return !running();
}

qint64 KeptWordProcessor::processId() const
{
    return running() ? m_office->processId() : 0;
}

bool KeptWordProcessor::start()
{
    stop(); // what is left of one that died
    m_folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/lw-word-XXXXXX"));
    const QString profile = m_folder->path() + QStringLiteral("/profile");
    const QString temporary = m_folder->path() + QStringLiteral("/tmp");
    if (!m_folder->isValid() || !QDir().mkpath(profile) || !QDir().mkpath(temporary)) {
        m_folder.reset();
        return false;
    }
    m_profileUrl = WordFileUrl(profile);
    m_pipe = QStringLiteral("lw-word-%1-%2-%3").arg(::getuid()).arg(QCoreApplication::applicationPid()).arg(++m_starts);
    const QStringList arguments {QStringLiteral("--headless"),
                                 QStringLiteral("--invisible"),
                                 QStringLiteral("--nologo"),
                                 QStringLiteral("--norestore"),
                                 QStringLiteral("-env:UserInstallation=") + m_profileUrl,
                                 QStringLiteral("--accept=pipe,name=") + m_pipe
                                     + QStringLiteral(";urp;StarOffice.ComponentContext")};
    // Its temporary files go into its own folder, so that nothing of it is left once that is removed.
    m_office.reset(StartWatchedProgram(QLatin1String(WordProgramName), arguments, m_folder->path(), QString(),
                                       QStringList{QStringLiteral("TMPDIR=") + temporary} + WordEnvironment()));
    if (!m_office)
        return false;
    // Should the program crash or be killed, the guard ends the word processor
    // and removes its folder; stopped with it otherwise.
    m_guard.reset(StartWatchedProgram(ConverterScriptPath(),
                                      {m_pipe, QString::number(KeptStopAnswerSeconds), QStringLiteral("--guard"),
                                       QString::number(m_office->processId()), m_folder->path(),
                                       QString::number(QCoreApplication::applicationPid())}));
    return true;
}

KeptWordProcessor::Attempt KeptWordProcessor::runScript(const QString &script, const QStringList &arguments,
                                                        const QDeadlineTimer &limit)
{
    const QString wait = QString::number(double(qMax<qint64>(limit.remainingTime(), 0)) / 1000, 'f', 1);
    std::unique_ptr<QProcess> run(StartWatchedProgram(script, QStringList {m_pipe, wait} + arguments,
                                                      m_folder->path(), QString(), WordEnvironment()));
    if (!run)
        return Attempt::NoBridge;
    while (!WaitForEnd(*run, KeptPollMilliseconds)) {
        if (Ended(*m_office)) {
            StopProgram(run.get());
            return Attempt::OfficeEnded;
        }
        if (limit.hasExpired()) {
            StopProgram(run.get());
            return Attempt::TimedOut;
        }
    }
    if (run->exitStatus() != QProcess::NormalExit)
        return Attempt::Failed;
    switch (run->exitCode()) {
    case 0:
        return Attempt::Converted;
    case 2: // the pipe never answered
        return Ended(*m_office) ? Attempt::OfficeEnded : Attempt::TimedOut;
    case 3:
        return Attempt::NoBridge;
    default:
        return Ended(*m_office) ? Attempt::OfficeEnded : Attempt::Failed;
    }
}

std::optional<WordResult> KeptWordProcessor::convert(const WordRequest &request)
{
    if (m_refused || !OnMainThread())
        return std::nullopt;
    const QString script = ConverterScriptPath();
    if (script.isEmpty() || FindOutsideProgram(QLatin1String(WordProgramName)).isEmpty())
        return std::nullopt;
    const QString input = QFileInfo(request.inputPath).absoluteFilePath();
    const QString name = WordOutputName(input, request.target);
    // A second try only for one that died after serving earlier requests.
    for (int tries = 0; tries < 2; ++tries) {
        // Each try has the request's whole time: one started again gets what a first start gets.
        const QDeadlineTimer limit(qint64(request.timeLimitSeconds) * 1000);
        const bool fresh = !running();
        if (fresh && !start()) {
            m_refused = true;
            stop();
            return std::nullopt;
        }
        const QString output = m_folder->path() + QStringLiteral("/out") + QString::number(++m_requests);
        if (!QDir().mkpath(output))
            return std::nullopt;
        const Attempt attempt
            = runScript(script, {request.target, WordFileUrl(output + QLatin1Char('/') + name), WordFileUrl(input)},
                        limit);
        WordResult result;
        if (attempt == Attempt::Converted)
            result = CollectWordOutput(output, name, request.destinationFolder);
        QDir(output).removeRecursively();
        switch (attempt) {
        case Attempt::Converted:
            if (result.outcome == WordOutcome::Done)
                return result;
            return std::nullopt;
        case Attempt::TimedOut:
            // A hung word processor is not asked to end, only stopped.
            StopProgram(m_office.get());
            stop();
            result.outcome = WordOutcome::TimedOut;
            return result;
        case Attempt::OfficeEnded:
            if (!fresh)
                continue;
            m_refused = true; // it ended before it ever answered: it cannot start here
            stop();
            return std::nullopt;
        case Attempt::NoBridge:
            m_refused = true;
            stop();
            return std::nullopt;
        case Attempt::Failed:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

void KeptWordProcessor::stop()
{
    if (m_guard)
        StopProgram(m_guard.get());
    m_guard.reset();
    if (m_office) {
        if (!Ended(*m_office)) {
            // Asked first: it then removes its pipes and temporary files itself.
            const QString script = ConverterScriptPath();
            std::unique_ptr<QProcess> ask(
                script.isEmpty()
                    ? nullptr
                    : StartWatchedProgram(script,
                                          {m_pipe, QString::number(KeptStopAnswerSeconds), QStringLiteral("--stop")}));
            if (ask && !WaitForEnd(*ask, KeptStopWaitMilliseconds))
                StopProgram(ask.get());
            if (!WaitForEnd(*m_office, KeptStopWaitMilliseconds))
                StopProgram(m_office.get());
        }
        m_office.reset();
        KillProcessesListeningOn(m_pipe);
        removeLeftPipes();
    }
    m_folder.reset();
}

void KeptWordProcessor::removeLeftPipes() const
{
    // A word processor that ends by itself removes its pipes; one that was
    // killed leaves them in /tmp: the one it listened on, and the one by which
    // a second start with the same profile finds it, named from the digest of
    // the profile's address in UTF-16.
    const QString prefix = QStringLiteral("/tmp/OSL_PIPE_%1_").arg(::getuid());
    QFile::remove(prefix + m_pipe);
    const QByteArray address(reinterpret_cast<const char *>(m_profileUrl.utf16()), m_profileUrl.size() * 2);
    QString digest;
    for (const char byte : QCryptographicHash::hash(address, QCryptographicHash::Md5))
        digest += QString::number(uchar(byte), 16);
    QFile::remove(prefix + QStringLiteral("SingleOfficeIPC_") + digest);
}

KeptWordProcessor &ProgramWordProcessor()
{
    static KeptWordProcessor kept;
    static const bool stopsWithTheApplication = [] {
        qAddPostRoutine([] { ProgramWordProcessor().stop(); });
        return true;
    }();
    Q_UNUSED(stopsWithTheApplication);
    return kept;
}
