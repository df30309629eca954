// The package file (.opf) of an unpacked LIT book: its title and author, the
// text parts and pictures of its manifest, and the cover of its guide.
#pragma once

#include "quillery/import/LitUnpackCopy.h"

#include <QList>
#include <QString>
#include <QStringList>

struct LitPackage
{
    QString title; // the dc:Title text, tags as blanks, untouched otherwise
    QString author; // the same for dc:Creator
    QStringList textParts; // full paths of the document items, in reading order
    QStringList styleSheets; // full paths of the style-sheet items, in manifest order
    QStringList pictures; // file names (relative to the folder) of the image items, the cover last
    int coverIndex = -1; // the cover's place in `pictures`, -1 for none
    // The names (as the book gives them) of the text parts and pictures (the
    // cover among them, the thumbnail not) that the book holds but of which
    // the extractor wrote nothing.
    QStringList leftOut;
    // The names of text parts and pictures that another item of the same
    // name took the place of, when the extractor wrote the book's own names.
    QStringList writtenOver;
};

// Reads `packageText` of a book unpacked into `folder`, whose files were
// given the names `files`. An item is the file of the id that the package
// gives it, else of its name; an item that names no file of the book holds
// nothing that could be lost and is passed over. Without `files` an item is
// the file in the folder that the last part of its name names. An item whose
// file is missing or empty is left out, and one whose file an earlier item
// took is passed over: each file joins once. Only items whose href is directly followed by
// their media type count. Text parts are document types only, so style sheets
// never join the text; they follow the spine (the book's own reading order),
// then the documents that the spine leaves out, in manifest order. The
// thumbnail is no picture. At most 10,000 items are read, and a manifest cut
// there gets no cover.
LitPackage ReadLitPackage(const QString &packageText, const QString &folder, const QList<LitStoredFile> &files);
