// LIT books: unpacked by the outside extractor (clit) into this copy's own
// folder, then joined from the parts their package lists, in the import mode
// the settings choose.
#pragma once

#include <QString>

// The working book BookWorkFolder/<CurrentBookName>.html0, or empty after the
// failure message with LitImportFailed raised.
QString ImportLitFile(const QString &path);
