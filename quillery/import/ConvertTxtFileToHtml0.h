// The plain-text import engine: one text file becomes one working ".html0"
// book with paragraphs joined the right way, titles, subtitles, epigraphs,
// verses, the book's headings and a table of contents.
#pragma once

#include <QString>

// What the text file of a conversion holds.
enum class TxtFileText {
    Input, // the input as it came: the engine takes its text out of any markup itself
    // Text the caller took out of its input already (TakeTextOut): the engine
    // reads it as it stands, by the rules for plain text.
    Plain,
    // The same, taken out of a page whose markup ended every line: each line is
    // a block of the page (a paragraph, a heading, a list item, a line its
    // break ended), and the engine reads each as a paragraph.
    PageLines,
};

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
    TxtFileText fileText = TxtFileText::Input; // what the file at the source path holds
};

// Converts `sourcePath` and returns the path of the book it wrote:
// <work folder>/<name>.html0, or the part's output path. Returns the empty
// string when a pass stopped on its runaway guard. The work files live in
// this running copy's own Temp folder and are gone after a finished
// conversion. An input that still holds tags goes to the tagged-text engine
// (ConvertTxtToHtml0) when a keep option is on.
QString ConvertTxtFileToHtml0(const QString &sourcePath, const TxtConversion &conversion);

// Takes the text of `text` (a page, or any input read from a file of
// `sourceExt`) out for the engine, in place (HtmlToPlainText with no options),
// and says what it now is, for the conversion of the file the caller writes
// it to. The engine takes such a text as it stands: a second pass would escape
// its "&" and "<" again and lose what the page's markup told of its lines.
TxtFileText TakeTextOut(QString &text, const QString &sourceExt);

// What texts joined into one file are: a page's lines only when each was.
TxtFileText JoinedText(TxtFileText first, TxtFileText second);

// The hand-over test on the text read from a file of `extension`: true when
// the text goes to the tagged-text engine; the text has then had its
// character set detected and converted.
bool HandsOverToTaggedEngine(const QString &extension, QString &workText);
