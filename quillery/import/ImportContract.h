// What the book opening hands an import routine and what it gets back: the
// routine reads the source, writes the working ".html0" into the book's work
// folder and says how it went. Routines that fail tell the user why themselves.
#pragma once

#include <QString>
#include <QStringList>

struct ImportRequest
{
    QString sourcePath;
    QString workFolder; // the book's work folder, where the working file is written
    QString bookName; // the working file's name without its extension
    // The source's extension in lower case: the shared engines treat the text
    // of some formats differently (a lit book's parts, a tcr header, ...).
    QString inputExt;
};

struct ImportResult
{
    QString workingFile; // "" when the routine wrote none
    QString bookName; // the name the book is shown under; "" keeps the request's
    // The book's title and author as the routine found them ("" when it found none).
    QString title;
    QString author;
    bool failed = false; // the routine failed and has told the user itself
    bool asIs = false; // the working file is the source page taken as it is, not a ".html0"
    QString reason; // why no working file was written, when the routine says
    QStringList warnings; // what the user is told about a book that was made
};

// The result of a routine that made `workingFile` ("": it made none and says
// nothing more).
inline ImportResult ImportedFile(const QString &workingFile)
{
    ImportResult result;
    result.workingFile = workingFile;
    return result;
}

// The result of a routine that failed and has told the user why.
inline ImportResult ImportFailure()
{
    ImportResult result;
    result.failed = true;
    return result;
}
