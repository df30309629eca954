// Keeping the made file well-formed: the book's own escapes are held as marks
// while the stages run and written back as XML references at the end; ids are
// made into XML names by one rule for the body, the links and the notes.
// All texts are UTF-8 byte text (one character per byte, see CodePage.h).
#pragma once

#include <QString>

// Before the stages: "&lt;", "&gt;" and "&amp;" become their marks, "&quot;"
// and "&apos;" their characters, every other named or numeric reference the
// UTF-8 bytes of its character (a character XML forbids becomes a blank), and
// an "&" that starts no reference the "&amp;" mark. "&nbsp;" stays for the
// stages, which give it its own meaning.
void Fb2ProtectTextEscapes(QString &text);

// At the end: the marks become "&lt;", "&gt;" and "&amp;", any stage mark left
// over goes, a "&" that starts no XML reference becomes "&amp;", and the
// control characters XML 1.0 forbids become blanks.
void Fb2FinishXmlText(QString &text);

// The id for an anchor name, the same for the element that holds the anchor,
// the links to it and the note it begins: "|" and every character an XML name
// cannot hold become "_", and an anchor-name prefix of the editor goes only
// when a valid name remains ("lwn__12" stays whole, "lwn__a" becomes "a").
// Empty for an empty name.
QString MakeFb2Id(const QString &anchorName);

// The attribute's value as written, quotes removed, nothing else changed
// (GetAttributeValue keeps only the part after the last "#" of an href).
QString RawAttributeValue(const QString &tag, const QString &name);

// The inside of the link tag for an anchor's href: "a l:href="address"" for a
// web address, else "a l:href="#id"" (with `noteType` "a type="note" ...")
// for the target's id; empty when the anchor has no target.
QString Fb2LinkTagInside(const QString &anchorTag, bool noteType);

// An attribute value in double quotes: '"' and "<" escaped.
QString QuotedXmlAttribute(const QString &value);

// The element from `start` through the close tag that matches, counting every
// further `openPrefix` as a nested element; `next` becomes the position just
// after that close tag. Without a matching close tag the rest of the text,
// stripped of its tags and trimmed, comes back wrapped in "<p>" ... "</p>" and
// `next` is the text's length.
QString ReadNestedElementInText(const QString &text, qsizetype start, const QString &openPrefix,
                                const QString &closeTag, qsizetype &next);
