// Rocket eBook containers for the benchmarks: the entry count at 0x128, the
// 44-byte table rows from 0x12C, the entries' data after the table.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// A container of the (name, data) pages in table order; each page stored as
// zlib chunks of 4096 bytes when `compressed`, else as it is.
QByteArray RbContainer(const QList<QPair<QByteArray, QByteArray>> &pages, bool compressed = true);
