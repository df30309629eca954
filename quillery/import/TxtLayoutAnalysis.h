// How a plain text marks its paragraphs: an indent at each paragraph, one
// paragraph per line, or hard-wrapped lines with only punctuation to tell.
#pragma once

#include <QString>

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

LayoutStats MeasureTextLayout(const QString &text, const QString &indentString);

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
// taken for one of indented paragraphs.
LayoutChoice AnalyzeTextLayout(QString &workText, const QString &indentString, const QString &sourceExt);
