// Hiebook (KML) books: the text between "<book>" and "</book>" goes to the
// plain-text engine.
#pragma once

#include <QString>

// The working book BookWorkFolder/<input name>.html0, or empty after the
// failure message with KmlImportFailed raised.
QString ImportKmlFile(const QString &path);
