// Small Rocket eBook books for tests: the container the reader takes apart, its entries stored
// as they are or compressed in 4096-byte zlib chunks.
#pragma once

#include "quillery/testing/LittleEndianBytes.h"

#include <QByteArray>
#include <QList>

struct RbEntrySpec
{
    QByteArray name;
    QByteArray data; // as stored, or the text to compress
    bool compress = false;
};

// Chunks of 4096 bytes, each its own zlib stream, behind the chunk count, the total and the chunk sizes.
QByteArray Compressed(const QByteArray &text);

// The container: entry count at 0x128, the 44-byte rows from 0x12C, the data after the table.
QByteArray RbContainerBytes(const QList<RbEntrySpec> &entries);
