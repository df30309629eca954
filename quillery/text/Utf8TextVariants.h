// Variants of the text helpers for UTF-8 byte text: one character per byte of
// the UTF-8 encoding, each byte read through the system code page, as reading a
// UTF-8 file as raw bytes delivers it.
#pragma once

#include <QString>

// "Russian", "Spanish", "German", "French", "Polish", "Czech" or "English" for a
// UTF-8 text (with `isFile`, the file at that path; the argument keeps the
// path), judged by letters of the first 10,000 characters outside the page head,
// style sheets, tags and entities; "" for a text under 10 characters.
QString DetectTextLanguageUtf8(QString &textOrPath, bool isFile);

// True when nothing is left without tabs, blanks, line ends and UTF-8 no-break
// spaces (and "&nbsp;" with `removeNbspEntity`). `lineBreaks` changes nothing.
bool IsEmptyTextUtf8(const QString &text, bool removeNbspEntity, bool lineBreaks = false);

// Optionally collapses runs of blanks; then, with `punctuationOnly` or while the
// setting CleanBookGarbageIn is on, removes blanks before punctuation and inside
// brackets; without `punctuationOnly` also tidies ellipses, repeated quotes,
// blanks inside guillemets and long underscore or hyphen runs (UnderscoreLine).
void FixPunctuationSpacingUtf8(QString &text, bool collapseBlanks, bool punctuationOnly);

// "&lt;"/"&gt;" become the single angle quotation marks, UTF-8 no-break spaces
// become "&nbsp;" (with `nbspAsEntity`) or blanks, tabs become blanks. Returns
// the text as well.
QString ReplaceNonStandardSymbolsUtf8(QString &text, bool nbspAsEntity);

// The UTF-8 non-breaking hyphen (E2 80 91) becomes "-".
void ReplaceUtf8NonBreakingHyphen(QString &text);
