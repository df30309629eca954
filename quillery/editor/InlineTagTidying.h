// Inline markup of book HTML (the engine's serialisation: upper-case tags,
// "<SPAN id=..>" element spans) cleaned before it becomes something else.
#pragma once

#include <QString>

struct InlineTagTidying
{
    bool restore = false; // turn the escaped form back into tags, nothing else
    QString open, close; // the escaped form of tag T is open + T + close
    bool keepItalic = false;
    bool keepBold = false;
    bool markTextAuthor = false; // character 19 before each "<SPAN id=txtaut>"
    // Tidy FONT, STRONG, EM and blanks and escape bold, italic, underline,
    // subscript and superscript; without it only anchors and pictures are escaped.
    bool keepFormatting = false;
};

// Before a "format as" converter strips every tag, escapes the tags that are
// to survive the strip (or, in restore mode, turns them back into tags).
void TidyInlineTagsForFormat(QString &text, const InlineTagTidying &how);

// The first pass of the DuredirBook export over the whole book: FONT tags go;
// line ends and tabs go, or become a blank where they part words; "&nbsp;"
// becomes a blank (with `stripUtf8Nbsp` also the UTF-8 bytes of the
// non-breaking space); blanks are collapsed, and bold and italic at the edges
// of element spans go while the spans stay.
void Fb2StripFontTags(QString &text, bool stripUtf8Nbsp);
