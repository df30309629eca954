// Fixed texts, marks and the anchor-name prefixes of the book's own anchors, set once at start.
#pragma once

#include <QString>

inline QString CrLf;
inline QString NbspMark;
inline QString NbspEntity;
inline QString ParagraphIndent;
inline QString EmptyParagraphHtml;
inline QString SentenceEndChars;
// Characters with which a paragraph that goes on with a dialogue, a quotation or a bracket may begin.
inline QString SentenceStartChars;
inline QString ChapterNumberChars;
inline QString UnderscoreLine;
inline QString IdSpaceChar;
inline QString TmpImagePrefix;
inline QString BookContentMarker;
inline QString WordContentMarker;
inline QString WordContentMarkerEscaped;
inline QString Fb2ContentMarker;
inline QString DefaultHtmlCharset;
inline QString PngSignature;
inline QString PlusPicture;
inline QString MinusPicture;
// Anchor-name prefixes of the book's own anchors.
inline QString BookmarkIdPrefix;
inline QString NoteIdPrefix;
inline QString LinkIdPrefix;
inline QString TocIdPrefix;
