// Rocket eBook books: the container's pages taken out into the work folder,
// then kept as they are, converted with their format, or re-formatted as text.
#pragma once

#include "quillery/import/ImportContract.h"

// The working book <the request's work folder>/<book name>.html0, or a failure the user has
// been told about.
ImportResult ImportRbFile(const ImportRequest &request);
