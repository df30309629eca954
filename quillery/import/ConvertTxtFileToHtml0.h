// The plain-text import engine: one text file becomes one working ".html0"
// book with paragraphs joined the right way, titles, subtitles, epigraphs,
// verses, the book's headings and a table of contents.
#pragma once

#include <QString>

// What the caller asks of one conversion.
struct TxtConversion
{
    QString markupMode; // handed to the tagged-text engine
    // A part that the caller joins into a larger book, written to
    // `partOutputPath`: no page head, signature, bookmarks or contents.
    bool asBookPart = false;
    QString partOutputPath;
    bool noLowercaseJoin = false;
    bool leadingEmptyDiv = false; // "<DIV></DIV>" after the head
    // The extension of the book's source, lower case: a lit book's text keeps
    // one-blank indents and long lines, a tcr text loses its header, a kml
    // text is laid out by tabulators, a txt, tcr or kml text never goes to the
    // tagged-text engine.
    QString sourceExt;
    // Where the book is written; "" writes it in the work folder of the book on view.
    QString workFolder;
};

// Converts `sourcePath` and returns the path of the book it wrote:
// <work folder>/<name>.html0, or the part's output path. Returns the empty
// string when a pass stopped on its runaway guard. The work files live in
// this running copy's own Temp folder and are gone after a finished
// conversion. A text that still holds tags goes to the tagged-text engine
// (ConvertTxtToHtml0) when a keep option is on.
QString ConvertTxtFileToHtml0(const QString &sourcePath, const TxtConversion &conversion);

// The hand-over test on the text read from a file of `extension`: true when
// the text goes to the tagged-text engine; the text has then had its
// character set detected and converted.
bool HandsOverToTaggedEngine(const QString &extension, QString &workText);
