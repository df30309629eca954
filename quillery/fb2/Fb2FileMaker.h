// The stages of "make book" in their order, from the book's working HTML to
// the text of the DuredirBook file. The export window supplies its options,
// the description and the cover; writing, zipping and validating the file
// stay with the window.
#pragma once

#include <QString>

struct Fb2Run;

struct Fb2FileRequest {
    QString bookHtml;     // the saved working file as read (byte text)
    QString description;  // "<description>...</description>" as UTF-8 byte text; may be empty
    QString coverImageTag; // the book's own picture tag when that picture is the cover (run.coverPictureFile)
    QString dashesStyle = QStringLiteral("middle"); // the text of the window's "dashes" list
    bool removeLineEnds = false;
};

// The book's HTML as UTF-8 byte text: a book in the system code page is
// converted, a book whose head names UTF-8 is taken as it is.
QString Fb2BookTextAsUtf8(const QString &bookHtml);

// The whole file text (UTF-8 byte text) from the XML declaration through
// "</DuredirBook>", binaries included, the cover's ("cover.png" or
// "cover.jpg") first when run.coverPictureFile names a picture. `run` holds the
// window's options on entry and what the stages made on return. The book's
// output passes run first: the annotation at its head (when the description
// holds one), its signature and the editor's temporary marks stay out of the
// body.
QString Fb2MakeFileText(const Fb2FileRequest &request, Fb2Run &run);
