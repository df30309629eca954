#pragma once

// Bounds on what a page may ask of the HTML parser. Deep nesting, elements
// with huge attribute lists and piles of unclosed formatting elements make
// the tree builder's work grow with the square of the input, and a deep tree
// makes every later walk over it deep too. Browsers cap the tree depth (a new
// element past the cap lands in the deepest element instead of inside it);
// this pass does the same over the tag stream before the parser sees it.

#include <QString>
#include <QStringView>

namespace HtmlInputBounds {

// Nesting depth of elements, counting the formatting elements the parser
// would reopen in every new block.
inline constexpr int MaxDepth = 512;
// The depth no parsed tree gets past, whatever the page or fragment: where
// this pass's estimate falls short of the parser's tree, an element deeper
// down is left out of the tree and its content goes into the deepest one
// kept. (Edits may still nest fragments inside one another.)
inline constexpr int MaxTreeDepth = MaxDepth + 64;
// Attributes kept on one element (the first ones).
inline constexpr int MaxAttributes = 256;
// Distinct formatting elements (B, FONT, ...) left open at one time.
inline constexpr int MaxOpenFormatting = 8;

// Memory, per node: gumbo's tree costs about 150 bytes a node and 140 more
// an attribute with its strings; the tree made from it 144 bytes a node (with
// its shared count and the allocator's word) plus its share of its parent's
// child list, 56 an attribute and two bytes a character of text, where short
// texts met again in the page (tag texts, up to 64 bytes) share one string.
// gumbo's nodes are let go as they are converted, so a parse peaks at the
// larger tree (gumbo's) plus the page, not at both trees: about 15 times the
// bytes of a page of short lines in small elements (the editor's view of a
// book's source), less for prose; the finished tree is about 10 times such a page.

// The page with start tags beyond the bounds (and their end tags) left out,
// their content kept, and numeric references past Unicode's last character
// (which the parser would wrap round to another) written as the replacement
// character's wherever the parser reads references (not in comments, scripts
// or style sheets); `html` itself when nothing exceeds a bound. The start tag
// of a script, style sheet, title or other raw text element that never ends
// is left out too, so that the rest of the page is not taken into it.
QString bound(const QString &html);

// The numeric reference that `text` holds at `at` (where "&#" stands): `end`
// is where its digits end (its ";" not counted), and `pastLastCharacter` says
// that its number lies past Unicode's last character, read only as far as
// that matters, so that no number of digits makes it wrap.
struct NumericReference
{
    qsizetype end = 0;
    bool pastLastCharacter = false;
};
NumericReference readNumericReference(QStringView text, qsizetype at);

} // namespace HtmlInputBounds
