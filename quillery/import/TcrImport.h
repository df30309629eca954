// TCR books: unpacked by the suite's own TCR program (plimsa, in the program
// folder), then made a book by the plain-text engine.
#pragma once

#include "quillery/import/ImportContract.h"

// The working book <the request's work folder>/<input name>.html0, or a failure the user
// has been told about.
ImportResult ImportTcrFile(const ImportRequest &request);
