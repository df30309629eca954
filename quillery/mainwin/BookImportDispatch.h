// The importer for each input extension: its status text and the routine that
// turns the input into the working ".html0" in BookWorkFolder.
#pragma once

#include <QString>

struct ImportResult
{
    QString workingFile; // "" when the importer wrote none
    bool failed = false; // the importer raised its failure flag and has told the user itself
    QString reason; // why no working file was written, when the importer says
};

// Runs the importer for `ext` (lower case) on `path`. An extension without an
// importer here imports nothing.
ImportResult RunBookImporter(const QString &ext, const QString &path);
