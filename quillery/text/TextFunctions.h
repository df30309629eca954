// Small text routines shared by the imports, the converters and the HTML
// routines. A character named by a code above 127 is the character that byte
// decodes to in the system code page (150 en dash, 151 em dash, 133 ellipsis,
// 160 no-break space, 171 and 187 guillemets).
//
// Routines that take a non-const QString& change the caller's variable;
// CollapseRepeated and the shortening routines also take a const text (a
// temporary, say) and then only return the result.
#pragma once

#include <QString>

// The text without leading and trailing blanks (only U+0020; tabs, line breaks
// and no-break spaces stay). The view form copies nothing: a routine that only
// looks at a paragraph of any length uses it.
QString TrimBlanks(const QString &text);
QStringView TrimBlanks(QStringView text);

// The text without leading and trailing ASCII white space (tab, LF, VT, FF, CR,
// blank). Byte text keeps a UTF-8 letter as two characters and the second can
// read as a no-break space (the Cyrillic capital Er is D0 A0), so byte text is trimmed with this,
// never with QString::trimmed(), which would cut the letter in half.
QString TrimAsciiBlanks(const QString &text);
QStringView TrimAsciiBlanks(QStringView text);

// Where `needle` first stands at or after `from`, in exact case, or -1: what
// QStringView::indexOf answers, found faster in a book by jumping with the
// vectorised character search between the needle's least common characters.
qsizetype FindExact(QStringView text, QStringView needle, qsizetype from = 0);

// Repeats until nothing changes: unit+separator+unit (or unit+unit without a
// separator) becomes unit. With a blank as unit, runs of blanks become one blank.
QString CollapseRepeated(QString &text, const QString &unit, const QString &separator, bool matchCase);
QString CollapseRepeated(const QString &text, const QString &unit, const QString &separator, bool matchCase);

// Runs of blanks become one blank; CollapseBlanksAndTrim also drops blanks at both ends.
QString CollapseBlanks(const QString &text);
QString CollapseBlanksAndTrim(const QString &text);

// Qt's case flag for a "match case" choice.
Qt::CaseSensitivity CaseSensitivityOf(bool matchCase);

// "point", "digit", "space" or the empty text.
QString GetCharClass(const QString &character);

// Each deletes every CR and LF from the text first, then keeps at most
// maxLength characters: ShortenAtWord cuts after the last blank of the kept
// start, ShortenTextFromEnd keeps the end from after its first blank,
// ShortenText cuts anywhere. Dots appends "..." to a shortened text.
QString ShortenAtWord(QString &text, int maxLength, bool trim, bool dots);
QString ShortenAtWord(const QString &text, int maxLength, bool trim, bool dots);
QString ShortenTextFromEnd(QString &text, int maxLength, bool trim, bool dots);
QString ShortenTextFromEnd(const QString &text, int maxLength, bool trim, bool dots);
QString ShortenText(QString &text, int maxLength, bool trim, bool dots);
QString ShortenText(const QString &text, int maxLength, bool trim, bool dots);

// Plain replacements for typographic symbols; does nothing unless forced while
// SymbolReplaceMode is 1.
QString ReplaceNonStandardSymbols(QString &text, bool nbspAsEntity, bool force);

// True when nothing is left without tabs, blanks, CR, LF and no-break spaces
// (and "&nbsp;" with nbspCountsAsBlank). `lineBreaks` changes nothing.
bool IsEmptyText(const QString &text, bool nbspCountsAsBlank = false, bool lineBreaks = false);
bool IsOnlySpaces(const QString &text);
// Also ignores the mark characters 1..4 and 20..25 and CR LF pairs (not a lone CR or LF).
bool IsBlankOrControlText(const QString &text);

// _word_ becomes <I>word</I> (or just word with underscoresOnly); at most 100 words.
// A word with more underscores (a name, a rule) or none between them stays as it is.
void ConvertUnderscoreEmphasis(QString &text, bool underscoresOnly);
// Every CR LF, lone CR and lone LF becomes CR LF; with toBlanks every line break
// becomes a blank except those right after a tag's ">".
void NormalizeLineBreaks(QString &text, bool toBlanks);

// Classes of single-byte codes (Windows-1251: А..Я and A..Z, а..я and a..z; Ё and ё excluded).
bool IsUpperLetterCode(int code);
bool IsLowerLetterCode(int code);
bool IsDigitCode(int code);
bool IsNumberingCharCode(int code); // digits, I, V, X
bool IsNumberingChar(const QString &character); // one of ChapterNumberChars (no 9!)
// Counts upper-case letters (by their byte code), stopping once the count exceeds `limit`.
qint16 CountUpperLetters(const QString &text, qint16 limit);

// Optionally collapses runs of blanks; then, with spacingOnly, removes blanks
// before punctuation and inside brackets. Without spacingOnly the same and the
// full clean-up (ellipses, repeated quotes and guillemets, long underscore and
// hyphen runs to UnderscoreLine) run only while the setting CleanBookGarbageIn is on.
void FixPunctuationSpacing(QString &text, bool collapseBlanks, bool spacingOnly, bool keepQuoteRuns);

// True when the text holds a tag that ends a block ("</DIV>", "</P>", "<BR" ...), any case.
bool HasBlockBreakTag(const QString &text);
// The trimmed text after the last "#", or the link unchanged when it has none.
QString GetUrlFragment(const QString &link);
// True for an anchor of a chapter bookmark (id BookmarkIdPrefix + N, name
// NoteIdPrefix + N, as the importers' and the corrector's contents and the
// bookmarks window write them): named like a note, it marks a place, not a note.
bool IsChapterBookmarkAnchor(const QString &id, const QString &name);
