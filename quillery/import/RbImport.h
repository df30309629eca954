// Rocket eBook books: the container's pages taken out into the work folder,
// then kept as they are, converted with their format, or re-formatted as text.
#pragma once

#include <QString>

// The working book BookWorkFolder/<CurrentBookName>.html0, or empty after the
// failure message with RbImportFailed raised.
QString ImportRbFile(const QString &path);
