// Centring a found text in the book view, and repairing the picture paths of
// HTML that goes to the clipboard.
#pragma once

#include <QString>

class HtmlDocument;
class TextRange;

// Scrolls the document so that the range's top line stands in the middle of
// the view; nothing for a range above the view's top or one at least half as
// tall as the view.
void ScrollRangeIntoView1(const TextRange &range, HtmlDocument &document);

// Each picture whose src names no file gets the first existing one of: the src
// as a path (file address and "%20" undone), its name in the book's work
// folder, anywhere below that folder, in the input file's folder, anywhere
// below that. Only the src inside its own tag is rewritten.
void FixImageSourcePaths(QString &html);
