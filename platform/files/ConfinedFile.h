// Files that outside data names (a book's picture references, a package's
// manifest links) are taken only from inside the folder they belong to.
#pragma once

#include <QString>

// The existing regular file that `path` names (absolute, or relative to
// `folder`) when it lies inside `folder` once every ".." is resolved and every
// link followed: its absolute path, cleaned but with its links as named.
// "" when it lies outside, is no regular file or does not exist.
QString FileInsideFolder(const QString &folder, const QString &path);
