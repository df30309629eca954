// Hiebook (KML) books: the text between "<book>" and "</book>" goes to the
// plain-text engine.
#pragma once

#include "quillery/import/ImportContract.h"

// The working book <the request's work folder>/<input name>.html0, or a failure the user
// has been told about.
ImportResult ImportKmlFile(const ImportRequest &request);
