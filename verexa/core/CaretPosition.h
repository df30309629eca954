// Where the caret stands in the source view: its line element and the text of
// the caret panel of the status bar.
#pragma once

#include <QString>

class HtmlDocument;
class TextRange;

namespace verexa {

class FileLineMap;

// The sourceIndex of the BODY-level DIV (the view line) that holds the range's
// start or end; -1 when that boundary, moved at most 20 characters towards the
// range's other end, lies in no line.
int FindLineAtRangeStart(const TextRange &range);
int FindLineAtRangeEnd(const TextRange &range);

// "sh:2, ln:40, col:1, ansi:60, unicode:60" for the caret of `document`'s
// selection; empty when something is selected. Line and column are those of
// the book's text, as validation names them (a line the screen wraps is one
// line), or those of the file when `fileLines` is set. The shift is the line DIV's
// left margin in steps of `nodeShift` pixels (left out when `nodeShift` is 0
// or less, or the line is no DIV); ansi and unicode are left out at the end
// of the document.
QString CaretPositionText(HtmlDocument &document, int nodeShift, const FileLineMap &fileLines);

} // namespace verexa
