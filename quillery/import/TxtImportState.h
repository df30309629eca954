// The state one plain-text conversion shares between its passes, its line
// routines and its block writers. ConvertTxtFileToHtml0 resets it when it
// starts; it keeps the values of the last conversion until the next one.
#pragma once

#include <QString>

// Pictures and kept markup (the marked-text route).
inline qint32 WordPictureCounter = 0;
inline bool TxtPicturesWanted = false;
inline bool TxtHasPictures = false;
inline bool TxtHasStyles = false;
inline bool TxtHasLinks = false;
inline bool TxtHasMarkup = false;

// The tagged-text engine runs: picture lines stand apart from titles,
// epigraphs and verses, and character 139 (the source's "&lt;") counts with
// the quotation marks. Set by that engine for its run only.
inline bool TxtTaggedText = false;

// What the writers and the look-ahead routines tell each other.
inline bool TxtAfterTitleBlock = false; // the last block written was a title or an epigraph
inline bool TxtHeadingWritten = false; // the last block written was a heading
inline bool TxtSubtitleWanted = false; // a separator line asks the heading writer for a subtitle
inline bool AfterHeadingLine = false; // relaxes the punctuation rules of the next title block
inline bool TxtFirstLineCheck = false; // the first non-blank line may be an enclosed subtitle
inline bool TxtHeadPassDone = false;
// Single empty lines part the paragraphs of the text: a block after one is
// the next paragraph unless it reads as a heading.
inline bool TxtEmptyLinesPartParagraphs = false;

// Headings, anchors and the table of contents.
inline QString TxtBookSubtitle; // subtitle found among the head lines
inline qint64 TxtLastTitlePos = 0; // reader position after the last title
inline bool TxtChapterWordSeen = false; // a heading began with a chapter word
inline bool TxtContentsMarkerWritten = false;
inline QString TxtContentsHtml; // collected contents lines
inline int TxtHeadingCounter = 0; // headings that received an anchor

// The paragraph being assembled and the plain line after it.
inline QString TxtCurrentParagraph;
inline QString TxtNextLine;
inline bool SingleLineParagraph = false;

// Why the last conversion made no book (English); empty after a finished one.
inline QString TxtImportFailure;

// Resets everything above for a new conversion.
void ResetTxtImportState();
// The same but for the pictures and kept-markup flags, which the marks
// conversion set before the tagged-text engine starts.
void ResetTxtPassState();
