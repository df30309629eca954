// What the e-reader format drivers share: their failure message, the run of
// an outside unpacker with a time limit, and the hand-over of an unpacked
// text to the plain-text engine.
#pragma once

#include "quillery/import/ConvertTxtFileToHtml0.h"
#include "quillery/import/ImportContract.h"

#include <QString>
#include <QStringList>

// The time an outside unpacker may run before it is stopped with the
// programs it started; a book that takes longer is taken as damaged.
inline int UnpackerTimeLimitSeconds = 300;

// Shows the input path, a line break and the English or Russian text, with
// one button.
void ShowImportFailure(const QString &path, const QString &english, const QString &russian);

// Tells the user that the book file at `path` is damaged (the English or
// Russian text says what was read of how much) and asks whether to keep the
// text that was read; true only when the user says so.
[[nodiscard]] bool KeepDamagedBookText(const QString &path, const QString &english, const QString &russian);

// Runs `program` (a path, or a name looked up in the Tools folder and on the
// PATH) in `folder` while events keep running; true when it ended by itself
// within UnpackerTimeLimitSeconds. A program that runs past the limit is
// stopped. ConverterIdle is false for the run. `exitCode`, when given, gets
// the program's exit code (an unpacker that stops at damage ends with one
// above 0, often after writing part of the book).
[[nodiscard]] bool RunUnpacker(const QString &program, const QStringList &arguments, const QString &folder,
                               int *exitCode = nullptr);

// Creates the request's work folder and this copy's Temp folder when missing.
void OpenDriverFolders(const ImportRequest &request);

// Where a driver puts the text it hands to the plain-text engine:
// <this copy's Temp folder>/<name>.importing.txt. Opens the Temp folder.
QString DriverTextPath(const QString &name);

// The book's working file for `name`: <the request's work folder>/<name>.html0.
QString DriverBookPath(const ImportRequest &request, const QString &name);

// Makes the book `bookPath` from the text file `textPath` with the plain-text
// engine and deletes the text file. The engine's book is renamed over
// `bookPath` only once it is made, so a failed reload leaves the book on view
// as it was.
// `conversion` gives the markup mode, the leading empty DIV and the source's
// format; the engine writes its book in the folder of `bookPath`.
[[nodiscard]] bool MakeBookFromTextFile(const QString &textPath, const QString &bookPath,
                                        const TxtConversion &conversion);

