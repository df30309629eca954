// Palm DOC books (pdb, prc): unpacked to text by makedoc8 (looked up among the
// outside programs) with a 10-second time-out question, then made a book by
// the plain-text engine, or, for an HTML book kept in its format, rebuilt from
// its HTML by a fixed sequence of clean-up passes.
#pragma once

#include "quillery/import/ImportContract.h"

#include <QString>

// The seconds makedoc8 runs before the user is asked to stop or continue it.
inline float PalmUnpackTimeoutSeconds = 10;

// The working book <the request's work folder>/<input name>.html0, or a failure the user
// has been told about ("cannot unpack Palm-file", a damaged file).
ImportResult ImportPalmFile(const ImportRequest &request);

// The unpacked text `text` of a book of extension `ext` made into the book
// `bookPath`: the route the input settings choose (the HTML route for an
// HTML "prc" kept in its format, else the text route). False when no book
// was made.
[[nodiscard]] bool MakePalmBook(QString text, const QString &ext, const QString &bookPath);
