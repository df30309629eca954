// Reading a Leafwright book file (or a plain working document) back into a
// working document with its pictures and description beside it.
#pragma once

#include <QString>
#include <QStringList>

// Whether a picture name from a book file is a bare file name that stays in
// its folder: not empty, no path separator, no "..", no control character.
bool IsSafePictureName(const QString &name);

// Reads `bookFile` and writes the working document to `outFile`.
// - `forHelp`: pictures and description go to the folder of `outFile` (which
//   becomes `pictureFolder`); a file without header is written as ".htm".
//   Otherwise they go to `pictureFolder` when that names an existing folder,
//   else to BookWorkFolder.
// - `convertByMeta`: the body is turned into UTF-8 by its META charset (always
//   for a book without header that is not read for help).
// - `noCleaner` skips the book cleaner's "after" rule set, which otherwise runs
//   over a book file with a header (not for help) in UTF-8 with `convertByMeta`,
//   else in the code page of the header's language.
// `isLwFile` tells whether a header was taken off. A damaged file (counts or
// sizes that do not fit it, a chunk that does not expand) writes nothing and
// returns false with the reason in `errorText`, and so does a file that cannot
// be read or a picture, description or working document that cannot be written.
// The book still opens without the pictures that cannot come along, and their
// names go to `picturesLeftOut`: for a file with header the stored pictures
// whose names are no plain file names (IsSafePictureName), for a file without
// header the sources of the pictures it names that cannot be copied.
[[nodiscard]] bool Html0ToHtml0(const QString &bookFile, const QString &outFile, QString &pictureFolder, bool forHelp,
                                bool noCleaner, bool convertByMeta, bool &isLwFile, QString *errorText = nullptr,
                                QStringList *picturesLeftOut = nullptr);

// Copies every picture that an IMG src of the book file names into `folder`
// under its own file name, and returns the sources of those that could not be
// copied. Only pictures inside the book file's own folder are taken
// (ResolveBookPicture).
QStringList CopyBookPicturesToFolder(const QString &bookFile, const QString &folder);
