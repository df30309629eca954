// One headless word processor kept running for the program's run. Starting
// the word processor is nearly all of a one-off conversion's cost; kept, only
// the first conversion of a run waits for it. It listens on a named pipe
// unique to this user and process, and the converter script shipped in the
// program folder's Tools folder hands it one file per request. Its profile and
// temporary files live in a folder of its own (mode 0700) under the user's
// temporary folder, removed when it stops; it is never shared with another
// copy of the program or another user. A guard (the same script) ends it
// should the program crash.
#pragma once

#include "platform/word/WordProcessor.h"

#include <QString>

#include <memory>
#include <optional>

class QDeadlineTimer;
class QProcess;
class QTemporaryDir;

// The converter script, looked up in the program folder's Tools folder only.
inline constexpr char WordConverterScript[] = "wordconvert.py";

class KeptWordProcessor
{
public:
    KeptWordProcessor();
    // Stops the word processor and removes its folder.
    ~KeptWordProcessor();
    KeptWordProcessor(const KeptWordProcessor &) = delete;
    KeptWordProcessor &operator=(const KeptWordProcessor &) = delete;

    // Converts through the kept word processor, starting it on first use and
    // again when it has died since. No value when it cannot serve the request
    // (no converter script or no bridge to it, a call off the main thread, it
    // cannot start, or the conversion failed): the caller then runs a one-off
    // conversion. A conversion that reaches the request's limit stops it and
    // is reported as timed out; one started again after it died has the whole
    // limit again.
    std::optional<WordResult> convert(const WordRequest &request);

    // True until the first conversion starts it, and after it stopped.
    bool startsOnNextConversion() const;
    // The process started (0 when there is none), for the record and for tests.
    qint64 processId() const;
    // Ends it (asked first, then stopped) and removes its folder and pipes.
    void stop();

private:
    enum class Attempt { Converted, Failed, OfficeEnded, TimedOut, NoBridge };

    bool start();
    bool running() const;
    Attempt runScript(const QString &script, const QStringList &arguments, const QDeadlineTimer &limit);
    void removeLeftPipes() const;

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<QProcess> m_office;
    std::unique_ptr<QProcess> m_guard; // ends the word processor should the program end without stopping it
    QString m_pipe;
    QString m_profileUrl;
    int m_starts = 0;
    int m_requests = 0;
    bool m_refused = false; // it could not start, or this Python has no bridge: one-off runs from now on
};

// The program's own, stopped when the application ends.
KeptWordProcessor &ProgramWordProcessor();
