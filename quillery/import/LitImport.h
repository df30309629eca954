// LIT books: unpacked by the outside extractor (clit) into this copy's own
// folder, then joined from the parts their package lists, in the import mode
// the settings choose.
#pragma once

#include "quillery/import/ImportContract.h"

// The working book <the request's work folder>/<book name>.html0, or a failure the user has
// been told about.
ImportResult ImportLitFile(const ImportRequest &request);
