// String-level rewriters of book HTML in the browser's serialised form
// (upper-case tag names, unquoted simple values). Every routine runs in time
// linear in the length of the text, so whole books of several MB stay quick.
#pragma once

#include <QString>
#include <QStringList>

// Plain text of an HTML fragment, untrimmed: with `collapseLineEnds` line ends
// become blanks and runs of blanks one blank; "&lt;"/"&gt;" are unescaped before
// the tags are removed (so an escaped tag disappears too); "&nbsp;" and U+00A0
// become blanks; any other entity of up to eight characters is removed.
QString HtmlFragmentToText(const QString &fragment, bool collapseLineEnds);
// The same for UTF-8 byte text: no unescaping (escaped brackets go as entities)
// and the two-byte UTF-8 no-break space becomes a blank.
QString HtmlFragmentToText1(const QString &fragment, bool collapseLineEnds);

// The text of the page after its BASEFONT, BODY or HEAD end tag (the first one
// present, and a line end right after it), without tags, "&nbsp;" as U+00A0 and
// every line end as a single CR.
QString GetBodyPlainText(const QString &page);

// Every A start and end tag becomes a blank (other tags beginning with "A", such as
// ABBR, ADDRESS and AREA, stay), blanks
// are collapsed and the text trimmed; RemoveAnchorTags then also removes the
// blanks between tags. RemoveAnchorTags1 returns the text as well.
void RemoveAnchorTags(QString &text);
QString RemoveAnchorTags1(QString &text);

// Each stretch from a start marker through the next end marker becomes
// `replacement`; the search resumes at the last character of the inserted text.
// Nothing is replaced when the text begins with the start marker.
void ReplaceEnclosedText(QString &text, const QString &startMarker, const QString &endMarker,
                         const QString &replacement, bool matchCase);

// Removes, up to `maxCount` times, the first element from `startMarker` through
// its matching `endMarker` (each further start marker before an end marker
// skips one end marker, up to `maxDepth` levels). A missing end marker, a deeper
// nesting, or reaching `maxCount` without `noFallback`, ends with the plain
// removal of every stretch from a start marker through the next end marker.
void RemoveNestedElements(QString &text, const QString &startMarker, const QString &endMarker, bool matchCase,
                          int maxCount, int maxDepth, bool noFallback);

// Turns "<DIV> </DIV>" into "<DIV></DIV>" and removes the first "<DIV></DIV>"
// when it starts before `limit` (0 is taken as 400 and written back).
void RemoveEmptyDivs(QString &text, int &limit);

// Every tag that begins with `start` ("<SPAN", "</H", "<" for every tag) up to
// its first ">" becomes `replacement`: what the expression start + "[^>]*>"
// does, in one pass over the text without the expression engine.
void ReplaceTagsStartingWith(QString &text, QLatin1String start, const QString &replacement, bool matchCase);

// Removes every single blank between two tags ("> <" becomes "><") except the
// blanks that touch the inline tags B, I, SUP, SUB, U (start and end), "</A>",
// "</FONT>", and those before "<A" and "<FONT"; with `leaveParagraphEnds`
// false also those before "</p>". Any character 8 of the text becomes a blank.
void RemoveBlanksBetweenTags(QString &text, bool matchCase, bool leaveParagraphEnds);

// Blanks just inside the inline tags B, I, SUP, SUB, U, A and FONT move outside
// them (through nested tags too), then a blank between two other tags goes
// ("> <" becomes "><"); a blank beside an inline tag stays, so that words in
// neighbouring inline elements never join once the tags are removed.
void MoveSpacesOutsideInlineTags(QString &text);

// Every run of white space that holds a line end or a tab becomes one blank
// where it parts words (WhiteSpacePartsWords with `inlineTags`) and goes
// beside a block tag or at either end of the text: the source's line ends and
// tabs never glue two words together.
void WhiteSpaceRunsToBlanks(QString &text, const QStringList &inlineTags);

// Removes the comments and markup declarations ("<!DOCTYPE ...>", "<![if !IE]>")
// of an HTML text where the HTML parser reads them: a "<!--" inside an
// attribute value or a script is left alone, and a comment goes whole up to
// its own end ("-->", "--!>"), ">" and tags inside it included. One the text
// never closes goes from its opener through the next ">" (a declaration, which
// has none, stays), so that the text after it is not lost.
void RemoveCommentsAndDeclarations(QString &html);
