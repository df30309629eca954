// Laying the made text out in lines, and naming the made file from the
// description page.
#pragma once

#include <QString>

// Ends a line after every closing tag and between tags, keeping inline tags,
// paragraph starts and the short description fields on one line with what
// follows them.
void Fb2_InsertLineEnds(QString &text);

// "(" + the series' first letters + number + ")" from a "<sequence .../>" tag;
// empty when the name or the number is missing.
QString MakeSequenceMark(const QString &sequenceTag);

// The file name from the description page's "Title Info" block ("b_title",
// "b_first", "b_last", "b_seqname", "b_seqnum"): "Last First_(sm2) Title.fb2";
// for a library in lower case with "_" for blanks; with `latinFileName`
// transliterated. Without a title the working file's name with ".fb2".
QString FB2_MakeFilenameFromDescription(const QString &titleInfoHtml, bool bookForLibrary, bool latinFileName,
                                        const QString &workingFile);

// The book's saved description "<work folder>/<book name>Description.html0";
// `found` tells whether it exists.
QString CheckForFb2Description(const QString &bookWorkFolder, const QString &currentBookFile, bool &found);
