// The book opening's call of the import driver for an input extension: the
// driver's status text on the status line, then its routine.
#pragma once

#include "quillery/import/ImportContract.h"

#include <QString>

// Runs the driver for `ext` (lower case) on `path` with the book's work folder
// and name; the book's name becomes the one the driver gives, and what the
// driver warns of is shown once the book stands. An extension without a
// driver imports nothing.
ImportResult RunBookImporter(const QString &ext, const QString &path);
