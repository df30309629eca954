// What the stages of one plain-text conversion hand each other.
#pragma once

#include <QString>

// The longest line the passes read, and the length at which a paragraph
// takes no further line: the view lays out each paragraph whole, so a book
// made of one huge paragraph would take minutes to show. Real paragraphs stay
// far below it; a paragraph of the book is at most twice this long.
constexpr qsizetype LongestTxtLine = 20000;

// The three engines that share the passes: plain text, text that kept marks
// of its HTML, and text extracted from a PDF book.
enum class TxtEngineKind { Plain, Tagged, PdfText };

struct TxtEngineState
{
    TxtEngineKind kind = TxtEngineKind::Plain;
    // The prepared text, then the output of the title pass. The passes hand it
    // on in memory: written to a work file it was never read back, and a long
    // book paid for each copy.
    QString workText;
    QString bookText; // what the formatting pass wrote, until the book is finished
    QString spentText; // what the title pass read, for the formatting pass to write into
    QString outputPath;
    QString paragraphMode; // "tabulators", "spaces", "line ends" or "advanced"
    QString sourceExt; // the extension of the book's source (TxtConversion)
    qint64 lineCount = 0;
    double progressStep = 1;
    bool asBookPart = false;
    bool noLowercaseJoin = false;
    bool leadingEmptyDiv = false;
    int shownPercent = -1; // the last figure in the progress panel
    // Where empty lines part the paragraphs, the width the lines were wrapped
    // to, once the lines the wrapping ended were joined; 0 in other texts.
    int wrapWidth = 0;
    // Each line of the text is a paragraph of the page it was taken from
    // (HtmlToPlainText): the page's markup, not a wrapping, ended the lines.
    bool linesAreParagraphs = false;
};

enum class TxtPassResult { Finished, Runaway };

// Shows the progress of a pass in the "TotPg" panel (10 to 100 %). A pass
// stops only when its input ends without the end mark, never on this figure:
// a few long lines can become many short ones on the way.
void ShowTxtPassProgress(TxtEngineState &state);
