// The checksums a RAR 4 archive keeps for its files, read from the file
// headers: the archive reader does not compare them for stored entries, so a
// changed data byte would pass unnoticed.
#pragma once

#include <QList>
#include <QString>

// The CRC-32 of each file header in archive order (the order the archive
// reader gives its entries), -1 for a header that is no file's whole
// data (a folder, a part of a file split over volumes). Empty when the file is
// no RAR 4 archive, its headers are encrypted or cannot be read to the end.
QList<qint64> RarFileChecksums(const QString &archivePath);
