// The formatting pass: the prepared work file becomes the body of the book.
// Markup lines pass through; plain lines are joined into paragraphs by the
// layout mode, which decides for each pair of neighbouring lines whether the
// next line goes on with the paragraph (join) or begins a new one (break).
#pragma once

#include "quillery/import/TxtEngineState.h"

enum class TxtJoin {
    Join, // P, a blank and N without its leading blanks
    JoinTrimmed, // P without its trailing blanks, a blank and N trimmed
    Break, // P is written, N begins the next paragraph
    TakeNext, // P was empty: N takes its place and nothing is written
};

// The decision of each mode for the paragraph P and the next line N; `win1252`
// when DefaultTextEncoding is "Win1252" (the quotation rule applies).
TxtJoin DecideTabulatorsJoin(const QString &p, const QString &n, bool noLowercaseJoin);
TxtJoin DecideSpacesJoin(const QString &p, const QString &n, bool singleLineParagraph, bool win1252);
// With `pdfText` any one-character line joins (a PDF has no stray numerals
// of its own), and so does a line that ends in a lower-case letter.
TxtJoin DecideAdvancedJoin(const QString &p, const QString &n, bool win1252, bool pdfText = false);

// Reads the work text (state.workText) and writes the book into
// state.bookText: the head and the book headings, then every markup line and
// every assembled paragraph. After a runaway there is no book text.
TxtPassResult RunTxtFormattingPass(TxtEngineState &state);
