// Running the outside LIT extractor so that nothing it writes lands outside
// the folder it is given, whatever names the book gives its parts.
#pragma once

#include "quillery/import/LitUnpackCopy.h"

#include <QList>
#include <QString>

struct UnpackedLit
{
    QString folder; // every file of the book, flat; "" when the extractor could not be run or did not end by itself
    QString package; // the package file in `folder`
    QList<LitStoredFile> files; // the names the files were given, when they could be (see LitUnpackCopy.h)
    int exitCode = 0;
};

// Unpacks the LIT book `bookPath` with `extractor` below `root` (an empty
// folder of this copy's own, which the caller removes with all it holds).
UnpackedLit UnpackLitBook(const QString &extractor, const QString &bookPath, const QString &root);
