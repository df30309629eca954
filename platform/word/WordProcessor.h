// The word processor that reads and writes DOC, RTF and HTML for the program:
// LibreOffice run headless. Conversions go to the one kept running for the
// program's run (KeptWordProcessor.h) where it can serve them, else to a
// one-off run. Every one-off run gets a fresh profile and output folder of
// its own under the caller's work folder, both removed afterwards, so two
// runs (or the user's own LibreOffice) never meet.
#pragma once

#include <QString>
#include <QStringList>

// A one-off conversion takes 3 to 15 s on an idle machine and near a minute on
// a busy one with a fresh profile; the limit leaves room for that and still
// stops a hung program.
constexpr int WordTimeLimitSeconds = 180;
// The version query answers at once; it gets a limit of its own.
constexpr int WordVersionTimeLimitSeconds = 30;

// The program looked up in the program folder's Tools folder, then on the PATH.
inline constexpr char WordProgramName[] = "soffice";

// Targets of --convert-to.
inline constexpr char WordTargetHtml[] = "html:HTML (StarWriter):UTF8";
inline constexpr char WordTargetHtmlFromWeb[] = "html:HTML:UTF8";
inline constexpr char WordTargetText[] = "txt:Text (encoded):UTF8"; // UTF-8 with a byte-order mark
inline constexpr char WordTargetDoc[] = "doc:MS Word 97";
inline constexpr char WordTargetRtf[] = "rtf:Rich Text Format";

enum class WordOutcome {
    Done, // the output file exists and is not empty
    NotInstalled, // no program of that name
    CouldNotStart,
    TimedOut, // stopped at the limit, with the programs it started
    NoOutput, // the program ended without writing the output
};

struct WordRequest
{
    QString inputPath;
    QString target; // one of the WordTarget... texts
    QString workFolder; // this copy's Temp folder: the run's profile and output folder go below it
    QString destinationFolder; // every file the run writes is moved here (pictures beside an HTML page too)
    int timeLimitSeconds = WordTimeLimitSeconds;
};

struct WordResult
{
    WordOutcome outcome = WordOutcome::NoOutput;
    QString outputPath; // the converted file in the destination folder when Done
    QStringList sideFiles; // further files the run wrote (pictures), moved beside it
};

// The arguments a run passes, in order (for the record and for tests). Every path goes as an
// encoded file URL, so that a folder or name with any letter reaches the word processor whole.
QStringList WordArguments(const QString &profileFolder, const QString &target, const QString &outputFolder,
                          const QString &inputPath);

// A path as the word processor is given it: an encoded file URL ("%C3%A9" for "é", "%20" for a blank).
QString WordFileUrl(const QString &path);

// What a run adds to the program's environment. The word processor names files in its locale's
// character set: one that is not UTF-8, or a locale the machine lacks (the C locale then applies),
// makes it fail on any path outside ASCII, so it then runs in C.UTF-8; a UTF-8 locale of the user's
// is kept.
QStringList WordEnvironment();

// Runs one conversion and waits for it (up to the limit): through the
// program's kept word processor, or a one-off run when that cannot serve.
// The output keeps the input's base name with the target's extension.
WordResult RunWordConversion(const WordRequest &request);

// The same in a run of its own, started for this conversion and ended with it.
WordResult RunOneOffWordConversion(const WordRequest &request);

// The name a conversion gives its output: the input's base name with the target's extension.
QString WordOutputName(const QString &inputPath, const QString &target);

// Moves the output named `name` and every file written beside it (pictures)
// from a run's own output folder into the request's destination folder; Done
// when the output exists and is not empty.
WordResult CollectWordOutput(const QString &outputFolder, const QString &name, const QString &destinationFolder);

struct WordVersion
{
    bool installed = false; // a program of that name exists
    bool answered = false; // it printed a version within the limit
    QString text; // what it printed, trimmed ("LibreOffice 7.4.7.2 40(Build:2)")
};

// Asks the program for its version ("--version").
WordVersion QueryWordVersion();
