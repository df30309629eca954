// The import formats, one driver a row: the extensions it takes, its entry in
// the open dialog, the status text shown while it runs, and its routine. The
// list of supported extensions, the open dialog's filters and the archive
// check are read from this table, so a format is added in one place.
#pragma once

#include "quillery/import/ImportContract.h"

#include <QString>
#include <QStringList>
#include <vector>

struct ImportDriver
{
    QStringList extensions; // lower case
    // The open dialog's entry; rows one after the other with the same name
    // share one entry.
    const char *filterName;
    const char *statusText; // shown by the caller while the routine runs
    ImportResult (*run)(const ImportRequest &request);
};

// In the order of the open dialog's entries.
const std::vector<ImportDriver> &ImportDrivers();

// The driver that takes `ext` (lower case); nullptr when none does.
const ImportDriver *ImportDriverFor(const QString &ext);

// The request to import `path` as the book being opened: the book's work
// folder (opened when there is none yet) and name as they stand, `ext` the
// input's extension in lower case.
ImportRequest BookImportRequest(const QString &path, const QString &ext);

// Runs the driver: a failed import hands over no working file, and the book's
// name is the request's unless the routine renamed it. The title and author are
// those the routine put in the result, else those it left in the book's globals.
ImportResult RunImportDriver(const ImportDriver &driver, const ImportRequest &request);

// Every extension a driver takes, in the table's order.
const QStringList &SupportedInputExtensions();

// Whether the path's extension, in lower case, is one of SupportedInputExtensions.
bool IsKnownBookExtension(const QString &path);

// The open dialog's filters: all books and archives first, one entry for each
// format, then the archives; each reads "name (*.a;*.b) (*.a *.b)".
QStringList ImportDialogFilters();
