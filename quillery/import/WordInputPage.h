// The copy of an HTML page that the word processor reads: it reaches no file
// outside the page's own folder and nothing on the web. The word processor
// follows picture sources and style-sheet links (and addresses inside the
// sheets) while it opens a page, so the copy is built anew from a parse of the
// page, as a browser reads it, and holds only the elements, attributes and
// style addresses that pass.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The pictures handed over with a copy: the original file of each copy, by the
// copy's file name.
using HandedOverPictures = QHash<QString, QString>;

struct WordInputPage
{
    HandedOverPictures pictures;
    // The links to local pages as the page writes them, by the name that
    // stands for each in the copy.
    QHash<QString, QString> links;
    // Pictures of the page that the copy leaves out: on the web, in a data:
    // address or outside the page's folder; each address counted once.
    int leftOutPictures = 0;
    // Pictures of the page's folder whose files are not there (or cannot be
    // read), as the page names them first, each file once.
    QStringList missingPictures;
    // Pictures of the page's folder whose files hold no picture of a type the
    // book takes (a WebP, SVG or TIFF picture), as the page names them first,
    // each file once.
    QStringList otherTypePictures;
    // File names of the linked style sheets that could not go along.
    QStringList missingSheets;
};

// Rewrites `page` (byte text), the copy that will lie in `copyFolder`:
// - text, tables, lists, formatting and anchors stay; comments, scripts,
//   frames, objects, forms, base addresses and event attributes go; elements
//   the word processor does not know give up their tags and keep their text;
// - a picture found in `pageFolder` or below is copied into `copyFolder` under
//   a name of its own, and the page names that copy; any other picture leaves
//   no tag and is counted (elsewhere) or named (missing, or of a type the book
//   does not take); an address's query and fragment name no file;
// - a link to a local page names a stand-in of its own, since the word
//   processor would rewrite it from the folder it writes into;
// - a style sheet linked from `pageFolder` or below (or, by its file name, from
//   one of `sheetFolders`) is copied into `copyFolder`, and so is each sheet it
//   imports from the same places, every address inside confined the same way;
// - every other address in styles and backgrounds names its file in
//   `pageFolder` or below, or becomes "none". Links between pages (A) are
//   not followed: they stay (local ones under their stand-ins) unless they
//   name a script.
// The copy is written in UTF-8 and says so; the page is read in the charset it
// names, else in UTF-8 when it reads as such, else in the default charset.
WordInputPage ConfineWordInputPage(QString &page, const QString &pageFolder, const QStringList &sheetFolders,
                                   const QString &copyFolder);

// In the word processor's page (UTF-8 byte text): every picture source that
// names a handed-over copy names its original again, relative to
// `pageFolder`, and every link that names a stand-in the address the page
// wrote; quotes, "<" and ">" in them escaped (in a picture's source, as
// numeric references, "%", "&" and blanks too).
void RestoreHandedOverAddresses(QString &html, const WordInputPage &page, const QString &pageFolder);
