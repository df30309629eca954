// Small file helpers the tests share: whole-file reads and writes, and
// executable shell scripts that stand in for outside programs.
#pragma once

#include <QByteArray>
#include <QString>

// The file's bytes, or empty when it cannot be read.
QByteArray readBytes(const QString &path);

// Writes `bytes` as the whole file; a file that cannot be opened fails the test.
void writeBytes(const QString &path, const QByteArray &bytes);

// Writes an executable "#!/bin/sh" script `name` into `folder` and returns its path.
QString writeScript(const QString &folder, const QString &name, const QByteArray &body);
