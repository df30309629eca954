#pragma once

// HTML text -> node tree, through gumbo (HTML5 parsing and error recovery),
// with the changes the editor relies on:
// - BASEFONT is a container, so a book's top-level blocks are its children;
// - tag names upper case, attribute names lower case in source order;
// - the values of align, valign, clear, dir, method and INPUT type lower case;
// - white space collapsed outside PRE, TEXTAREA, STYLE and SCRIPT, and
//   white-space-only text that touches a block boundary dropped, so the only
//   line breaks string code ever sees are the serialiser's own;
// - no DOCTYPE node; comments stay comment nodes.

#include "platform/web/DomNode.h"

#include <QString>
#include <vector>

namespace HtmlParser {

// A whole page: the children of the document node (HTML, with HEAD and BODY implied).
// With `html` null, `utf8` is the page in UTF-8 (a UTF-8 file's bytes): the
// parser reads it from those bytes and never decodes it whole. A page moved in
// is let go as soon as the parser has its bytes.
std::vector<NodePtr> parseDocument(QString html, const QByteArray &utf8 = {});

// Whether the place where a fragment goes starts or ends at a block boundary
// (the start of a block, or next to a block element): white space of the
// fragment that touches such an edge is dropped.
struct FragmentEdges
{
    bool startIsBoundary = false;
    bool endIsBoundary = false;
};

// A fragment as the content of an element named `contextTag` (the element that
// receives the nodes), no deeper than a parsed page.
std::vector<NodePtr> parseFragment(const QString &html, const QString &contextTag, FragmentEdges edges = {});

// The text of a page in document order, as a browser reads it: every tag
// (whatever its name: "<o:p>", "<figure>", "<svg>"), end tag, comment (however
// it ends: "<!-->", or never), doctype and processing instruction
// ("<?xml:namespace ... />") goes, and so does what an HTML parser reads as
// markup, and the content of script and style elements, which a browser
// does not show (one that never ends loses only its start tag, so that the
// text after it stays); references are decoded; white space stays as written, with
// line ends as LF, and where the words on the two sides of a block's edge or a
// line break would touch, a blank parts them; a "<" that starts no tag stays text.
QString textContent(const QString &html);

// True for tags whose start or end is a block boundary for white space (blocks, BODY, HTML, head elements).
bool isWhitespaceBoundary(QStringView tag);

// The edges of the gap before child slot `index` of `parent` (comments skipped):
// what a fragment inserted there touches on each side.
FragmentEdges edgesAt(const Node &parent, int index);

} // namespace HtmlParser
