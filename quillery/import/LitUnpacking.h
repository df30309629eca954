// Running the outside LIT extractor so that nothing it writes lands outside
// folders of our own, whatever names the book gives its parts.
#pragma once

#include <QString>

// Unpacks the LIT book `bookPath` with `extractor` below `root` (an empty
// folder of this copy's own, which the caller removes with all it holds).
// Returns the folder that holds the unpacked book, "" when the extractor
// could not be run or did not end by itself; `exitCode` gets its exit code.
//
// The extractor drops ".." from a part's name, but not when "//" follows it
// ("..//..//name.htm"), so a part can climb out of the folder it is given.
// It unpacks in a folder that stands so deep below `root`, under so long a
// path, that a name climbing back up to `root` makes a path longer than the
// system opens: a climbing part stays within the folders between, and the
// book's own folder is then moved up beside them.
QString UnpackLitBook(const QString &extractor, const QString &bookPath, const QString &root, int *exitCode);
