// The editor's own marks in a book page, put into canonical form or taken out
// before the book leaves the editor (the DuredirBook and text exports).
#pragma once

#include <QString>

// The structure start tags ("<SPAN id=title>", "<H2 id=BookTitle", ...) written
// in any letter case become their canonical form; when the page holds an anchor
// ("<A "), so do the program's anchor id prefixes.
void NormalizeStructureTagCase(QString &page);

// Flags of RemoveEditorTags beyond what it always removes.
struct EditorTagRemoval
{
    bool pageTags = false; // HTML, BODY, BASEFONT, META and Pagemoor tags
    bool styleDivs = false; // "<DIV style...>" becomes "<DIV align=justify>"
    bool fontTags = false;
    bool controlCharacters = false; // codes 0..31 except CR and LF
    bool spans = false;
    bool rules = false; // "<HR>"
    bool keepFormerTitles = false;
};

// Strips the editor's marks from a whole page: temporary anchors, kept line
// breaks, link colours, the closing paragraph, the structure blocks' pseudo-tags,
// template place holders, heading ids, indents reduced to one "&nbsp;", and by
// the output settings tables, anchors and pictures; then what `options` asks.
void RemoveEditorTags(QString &page, const EditorTagRemoval &options);

// "<DIV align=justify>" paragraphs lose their leading "&nbsp;" indent.
void RemoveParagraphIndentSpaces(QString &page);
// "<p>&nbsp;</p>" becomes the empty-line mark (character 25); other "<p>"
// paragraphs lose their leading "&nbsp;".
void RemoveFb2ParagraphIndentSpaces(QString &page);

// String steps that the export clean-up shares with the editor (the tables'
// conversion is in TableTextConversions).
// Removes the editor's empty temporary-bookmark anchors.
void RemoveTemporalBookmarkAnchors(QString &page);
