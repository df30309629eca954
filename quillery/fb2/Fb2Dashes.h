// The dash style of the made file, and the body's opening: the book-author and
// book-title headings and a series subtitle become the body's own title, and
// a picture before them becomes the body's leading picture.
#pragma once

#include <QString>

struct Fb2Run;

// The dash style from the text of the window's "dashes" list: "short",
// "middle" or "long" (trimmed, any case); anything else becomes "short".
QString Fb2CheckDashesSetting(const QString &listText);

// Unifies every dash of the text and writes the style's dash (hyphen, en dash
// or em dash) at dialogue openings and between blanks, "..." as the ellipsis.
// `dashStyle` is repaired as above. With `utf8` the text is UTF-8 byte text.
void Fb2ChangeDashes(QString &text, QString &dashStyle, bool utf8, bool quiet);

// Takes the book-author and book-title headings and a series subtitle in
// parentheses near the start out of the book's HTML into the run.
void Fb2TakeBodyHeadings(QString &text, Fb2Run &run);
// Notes the file of the picture whose tag starts at `position`.
void Fb2NoteLeadingPicture(const QString &text, qsizetype position, Fb2Run &run);
