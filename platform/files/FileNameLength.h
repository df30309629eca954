// The length of a name in a folder as the file system counts it: bytes of
// UTF-8, at most 255 of them on the usual file systems whatever the letters.
#pragma once

#include <QString>

// The longest entry name that the folder's file system takes, in bytes; 255
// where it does not say.
int LongestNameIn(const QString &folder);

// `name` cut to at most `bytes` bytes of UTF-8, without splitting a letter.
QString CutNameToBytes(const QString &name, int bytes);
