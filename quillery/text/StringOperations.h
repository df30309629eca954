// General string routines: regular-expression wrappers, cutting and reading
// stretches between markers, counting, splitting, numbers with a decimal comma,
// code lists, random identifiers, GUID text, table-tag removal and the readers
// of nested elements from an open file.
//
// Positions are indexes from 0; -1 means "not found". Match case set compares
// exactly, clear compares case-insensitively (for regular expressions the flag
// is the opposite of IgnoreCase). A comparison mode is 0 (exact) or 1
// (case-insensitive).
//
// A regular-expression search that cannot be completed (a pattern the engine
// rejects, a search given up at the engine's limits or its time limit) never
// destroys text: the replacing routines give their text back unchanged, the
// counting ones give 0 and the tests false. A caller that wants to know why
// passes `status` (see RegExp).
#pragma once

#include "platform/regexp/RegExpStatus.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

// Every match of `pattern` replaced by `replacement` ("$1", "$&" ... insert
// groups). With countWanted the number of matches goes to *count.
QString RegExpReplace(const QString &text, const QString &pattern, const QString &replacement, bool matchCase,
                      bool countWanted = false, int *count = nullptr, bool multiLine = false,
                      RegExpStatus *status = nullptr);
int RegExpMatchCount(const QString &pattern, const QString &text, bool matchCase, RegExpStatus *status = nullptr);
bool RegExpTest(const QString &text, const QString &pattern, bool matchCase, RegExpStatus *status = nullptr);
// Writes "<" and ">" inside every match as "&lt;" and "&gt;" (every occurrence
// of a match's value in the whole text is rewritten).
QString EscapeTagsInRegExpMatches(QString &text, const QString &pattern, bool matchCase,
                                  RegExpStatus *status = nullptr);

// Deletes every stretch from `startMarker` (pattern text) through the first
// following `endMarker` (plain text). With an end marker of two characters or
// more, end markers that no start marker precedes disappear as well.
void RemoveEnclosedText(QString &text, const QString &startMarker, const QString &endMarker, bool matchCase);
// The first stretch from the start marker through the following end marker,
// markers included; empty when either is missing.
QString GetEnclosedText(const QString &text, const QString &startMarker, const QString &endMarker, bool matchCase);

// Where `needle` first occurs in `text` from `from`, compared without case as
// QString::indexOf compares; -1 when missing. A needle holding a character
// that has no case ("<", a blank) is looked for by that character first: a
// long text is then skipped at memory speed instead of folding the case of
// every step (a book of one repeated letter took a second for four markers).
qsizetype IndexOfIgnoringCase(QStringView text, QStringView needle, qsizetype from = 0);

// Non-overlapping occurrences, left to right; 0 for an empty substring.
int CountOccurrences(const QString &text, const QString &substring, bool matchCase);
inline int CountOccurrencesVar(const QString &text, const QString &substring, bool matchCase)
{
    return CountOccurrences(text, substring, matchCase);
}
inline int CountOccurrencesByInStr(const QString &text, const QString &substring, bool matchCase)
{
    return CountOccurrences(text, substring, matchCase);
}
// True once `n` non-overlapping occurrences are found from `startPosition`.
bool OccursAtLeast(const QString &text, const QString &substring, int n, int startPosition, int comparisonMode);
// The position in `text` of the first item (in list order) that occurs in it; -1 when none does.
int FindArrayItemInText(const QString &text, const QStringList &items, int comparisonMode);
// Exact search; `index` is left alone when the value is not found.
bool ArrayIndexOf(const QString &value, const QStringList &items, int &index);

// Items between separators (the character with `separatorCode`), blank items skipped.
QStringList SplitNonEmpty(const QString &text, int separatorCode, int &count, bool trim);
QStringList SplitIntoWords(const QString &text, int &count, bool splitAtDashes, bool keepPunctuation);

// Numbers written with blanks and a decimal comma (" 1 234,6 "). The cleaned
// text ("1234.6") stays in `text`; an empty text gives 0 and stays as it was.
// A value outside the result type gives 0.
qint16 TextToInteger(QString &text);
float TextToSingle(QString &text);
// "72 105" with separator code 32 gives "Hi" and status "ok"; any bad code gives
// an empty text and an empty status.
QString AsciiCodesToText(const QString &codeList, int separatorCode, bool rangeCheck, QString &status);

// Random texts from one generator seeded once per run. A length below 1 gives one character.
QString RandomString(int length, bool withUpperCase);
// Digits, never the same digit twice in a row.
QString RandomDigitString(int length);
// 38 upper-case hexadecimal characters in groups of 6-4-4-4-4-4-6.
QString NewGuidString();

// Removes the tags of tables (table, its row groups, rows, cells, caption and
// columns); the cells' content stays, with a blank where a removed tag parted
// two words.
void RemoveTableTags(QString &text, bool matchCase);
qint16 CountCapitalizedWords(const QString &text);

// Readers of one element, nested elements of the same name included, from an
// open file whose whole content is `text` read as byte text (so a position in
// the text is a byte offset in the file). `startTag` is a tag beginning such as
// "<SPAN", `endTag` the end tag "</SPAN>".
// The element runs from `startPosition` through its matching end tag, whose
// position goes to `endPosition`. Without any end tag the element is empty and
// `endPosition` -1; when the end tags run out, the rest of the file is taken
// as text wrapped in "<p>".."</p>" and `endPosition` is the last position.
void ReadNestedElement_Fb2(QIODevice &file, int startPosition, int &endPosition, QString &element, const QString &text,
                           const QString &startTag, const QString &endTag);
// As above, but a missing or unbalanced end tag gives the rest of the file as
// plain text (HtmlSnippetToText).
void ReadNestedElement_Word(QIODevice &file, int startPosition, int &endPosition, QString &element, const QString &text,
                            const QString &startTag, const QString &endTag);
// The content between the start tag and its matching end tag. On entry
// `endPosition` holds the position of the start tag's closing ">".
void ReadNestedElementContent_Word(QIODevice &file, int startPosition, int &endPosition, QString &content,
                                   const QString &text, const QString &startTag, const QString &endTag);
