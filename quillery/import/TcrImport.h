// TCR books: unpacked by the suite's own TCR program (plimsa, in the program
// folder), then made a book by the plain-text engine.
#pragma once

#include <QString>

// The working book BookWorkFolder/<input name>.html0, or empty after the
// failure message with TcrImportFailed raised.
QString ImportTcrFile(const QString &path);
