// The importer for each input extension: its status text and the routine that
// turns the input into the working ".html0" in BookWorkFolder.
#pragma once

#include <QString>

// Runs the importer for `ext` (lower case) on `path` and returns the working
// file it wrote, or "" when it wrote none, with the importer's reason in
// `reason` when it gives one. `failed` is true when the importer raised its
// failure flag (it has then told the user itself); the flag is cleared again.
// An extension without an importer here imports nothing.
QString RunBookImporter(const QString &ext, const QString &path, bool &failed, QString &reason);
