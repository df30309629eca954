// Before the element conversion: the book's anchors become id marks and
// links, its pictures image references whose binaries the run collects.
// Both write their markup with the stage marks, which the element scan passes
// over. Text in and out is UTF-8 byte text.
#pragma once

#include <QString>

struct Fb2Run;

// Named anchors leave an id mark; a link to a note of run.noteIds becomes a
// note link ("a type="note" l:href="#id""), any other link inside the book a
// plain link ("a l:href="#id""), a web address a plain link to the address.
void HTML_Fb2MakeBookmarks(QString &text, Fb2Run &run);

// The picture file an IMG src (UTF-8 byte text) of the book names, looked for
// only in the folder of run.bookFile and the work folder (ResolveBookPicture)
// and taken only when it reads as a picture; "" otherwise.
QString Fb2BookPictureFile(const QString &src, const Fb2Run &run);

// Each picture whose file Fb2BookPictureFile finds becomes an image reference "pic_N.png" (PNG
// source) or "pic_N.jpg", its binary appended to run.binaries; a picture that
// cannot be read leaves no trace. The book's leading picture is dropped when it
// is the chosen cover.
void HTML_Fb2ArrangeHtmlImages(QString &text, Fb2Run &run);
