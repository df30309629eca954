// Reading a Leafwright book file (or a plain working document) back into a
// working document with its pictures and description beside it.
#pragma once

#include <QString>
#include <QStringList>

// Whether a picture name from a book file is a bare file name that stays in
// its folder: not empty, not "." or "..", no path separator, no control
// character. Dots inside a name ("Chapter..1.png") lead nowhere.
bool IsSafePictureName(const QString &name);

// The pictures a book opened without, by why.
struct PicturesLeftOut
{
    QStringList notPlainNames; // stored under a name that is no plain file name (IsSafePictureName)
    QStringList notWritten; // stored, but their file could not be written (a name too long for the folder)
    QStringList notCopied; // named by a page without header, but not copied beside it
};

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
// be read or a description or working document that cannot be written.
// The book still opens without the pictures that cannot come along, and each
// costs only itself: their names go to `picturesLeftOut`.
[[nodiscard]] bool Html0ToHtml0(const QString &bookFile, const QString &outFile, QString &pictureFolder, bool forHelp,
                                bool noCleaner, bool convertByMeta, bool &isLwFile, QString *errorText = nullptr,
                                PicturesLeftOut *picturesLeftOut = nullptr);

// Copies every picture that an IMG src of `page` (the byte text of
// `bookFile`) names into `folder`, and makes that src name the copy, so that
// the page shows its pictures from `folder` whatever folder they lay in
// ("images/a.jpg" becomes "a.jpg"). Only pictures inside the book file's own
// folder are taken (BookPictureOfSource); two of one name from different
// folders are kept apart ("a.jpg", "a_2.jpg"). Returns the sources of those
// that could not be copied; their tags stay as they were.
QStringList CopyBookPicturesToFolder(QString &page, const QString &bookFile, const QString &folder);
