#pragma once

#include <QByteArray>
#include <QString>

// Writes `bytes` to a temporary file beside `path`, reads it back, and only
// when it holds exactly those bytes renames it over `path`. On any failure the
// old file stays and the temporary file is gone.
bool WriteFileVerified(const QString &path, const QByteArray &bytes);
