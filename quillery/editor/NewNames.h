// Names for anchors and picture files that nothing in the book uses yet.
// Random names are a prefix and a string of decimal digits; after 20 clashing
// candidates 20 more are drawn with 64 digits, and when those clash too the
// result is empty (no name).
#pragma once

#include <QString>

// An anchor name that no " name=" of `text` uses (case-insensitive), nor, with
// `checkLinks`, any ' href="' of it. With `counter` 0 or more the name is
// `prefix` and the next count (the counter is raised); at the first clash the
// counter becomes -1 and this and every later call draw `digits` random digits.
// An empty prefix stands for "aRan_".
QString MakeUniqueAnchorName(const QString &text, int &counter, bool checkLinks, const QString &prefix, int digits);

// An anchor name (prefix, `mark`, `digits` random digits) that no element of
// the open book bears as id or name. An empty prefix stands for "aRan_".
QString MakeRandomAnchorName(const QString &prefix, const QString &mark, int digits);

// A path in the book's work folder, prefix + 10 random digits + "." +
// `extension`, where no file exists yet (the file is not made); with
// `nameOnly` just the file name. An empty prefix stands for "pRnd_".
QString MakeRandomPictureName(const QString &extension, bool nameOnly, const QString &prefix);
