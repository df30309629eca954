// Kept markup of a text that still holds HTML: the bold, italic and underline
// tags, the links and anchors and the pictures the user keeps travel through
// the line-based text engine as control-character marks (pictures as lines of
// their own), and become tags again at the end.
#pragma once

#include "quillery/import/TxtWorkFiles.h"

#include <QString>

// The marks: "<" and ">" of a kept style tag, of a kept link or anchor tag,
// and (only inside HtmlToTextKeepMarks) of a picture tag.
inline constexpr QChar StyleTagOpen = QChar(20);
inline constexpr QChar StyleTagClose = QChar(21);
inline constexpr QChar LinkTagOpen = QChar(22);
inline constexpr QChar LinkTagClose = QChar(23);
inline constexpr QChar PictureTagOpen = QChar(24);
inline constexpr QChar PictureTagClose = QChar(25);

struct KeptMarks
{
    bool any = false; // a picture, link or style mark is left
    // Each line is a block of the page, its line end made from the markup
    // (HtmlToPlainText), or a kept picture on a line of its own.
    bool linesAreParagraphs = false;
};

// Turns the text into plain lines with the kept tags as marks (by the settings
// TxtKeepStyles, TxtKeepBookmarksLinks and TxtKeepPictures) and each kept
// picture tag on a line of its own; "&lt;" and "&gt;" become the single angle
// quotation marks (codes 139 and 155). A kept link keeps only its href, name
// and id, and loses an href that would run a script. Sets TxtHasPictures,
// TxtHasLinks, TxtHasStyles and TxtHasMarkup. A text without both "<" and
// ">" is left as it was.
KeptMarks HtmlToTextKeepMarks(QString &text);

// The marks of style and link tags become "<" and ">" again.
void RestoreTagBracketsFromControlChars(QString &text);

// True when the line holds a picture tag of a text that has pictures.
bool LineHasImgTag(const QString &line);

// A picture line of the import is written as a centred picture copied into the
// book (named "LwTxtImg_" and a number); true when the line was a picture line,
// also when its picture could not be taken (the line then leaves no trace).
bool WriteTxtImportImage(TxtOutputFile &out, const QString &line);
