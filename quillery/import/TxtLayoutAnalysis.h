// How a plain text marks its paragraphs: an indent at each paragraph, one
// paragraph per line, or hard-wrapped lines with only punctuation to tell.
#pragma once

#include <QString>
#include <QStringView>

// The measures of the lines of a text (each line without its line end).
struct LayoutStats
{
    double n = 1; // lines plus one
    double indentCount = 0; // lines that begin with a blank
    double indentStart = 0; // lines that begin with the indent string
    double sumX = 0;
    double sumX2 = 0;
    double r = 0; // indent ratio
    double m = 0; // mean line length
    double s = 0; // spread of the line lengths
};

// `textLinesOnly`: empty lines (nothing but blanks) are not counted.
LayoutStats MeasureTextLayout(const QString &text, const QString &indentString, bool textLinesOnly = false);

// More empty lines than this are many: a text with many that is double-spaced
// loses them.
constexpr int ManyEmptyLines = 100;

// Whether empty lines (nothing but blanks) part the paragraphs of the text:
// they are at least one line in ten, and the lines between them are wrapped
// prose, long enough and often going on a sentence in lower case, as in a
// hard-wrapped text of any length; not verses, lists or dialogues.
bool EmptyLinesPartParagraphs(QStringView text);

struct LayoutChoice
{
    QString paragraphMode; // "tabulators", "spaces", "line ends" or "advanced"
    qint64 lineCount = 0;
};

// Chooses the paragraph mode of `workText` (cleaned, tabulators already
// blanks) from LastFormatType or, for "auto", from the measures of its lines;
// may join words hyphenated at line ends and remove leading blanks. Appends
// two CR LF to the text.
// A kml text (`sourceExt`) is laid out by tabulators; a lit text is never
// taken for one of indented paragraphs. Where empty lines part the paragraphs
// (`emptyLinesPartParagraphs`), the lines are measured without them and, but
// in a lit text, whatever its length, the lines between two empty lines make
// one paragraph unless one is indented; an indent that nearly every line has
// is a margin and is removed.
LayoutChoice AnalyzeTextLayout(QString &workText, const QString &indentString, const QString &sourceExt,
                               bool emptyLinesPartParagraphs = false);
