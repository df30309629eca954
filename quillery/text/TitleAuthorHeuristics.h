// The author and title that the text imports read from the first lines of a
// plain-text book (CurrentBookAuthor, CurrentBookTitle): which lines can be a
// heading, tidying, exchanging the two when read the wrong way round, and the
// author as a clean list of names. Texts are byte text in the system code page.
#pragma once

#include <QString>

// Tags removed, "&nbsp;" and other references to blanks, blanks collapsed and trimmed.
QString StripHtmlToText(QString &text);
// Removes straight and typographic quotation marks (codes 34, 171, 187, 132,
// 145..148, 139, 155); tabs become blanks.
void RemoveQuoteMarks(QString &text);
// True when the line cannot be a title or author line: empty, a copyright or
// dialogue line, wholly in quotes or brackets, holding a junk-line keyword, or
// a long line that reads like ordinary prose.
bool IsNotTitleLine(const QString &line);
// Tidies the dots of a title; a final initial of an author name keeps its dot.
void TidyTitleText(QString &title);
// True when the line is wholly in parentheses or in double quotation marks.
bool IsEnclosedLine(const QString &line);
// Cuts ": Другие Произведения" and what follows off CurrentBookAuthor.
bool HasOtherWorksSuffix();
// Rewrites CurrentBookAuthor as "first middle last, first middle last".
bool NormalizeAuthorList();
// True when the text parses into at least one author name and every part of
// every name begins with a capital: it can stand as the book's author.
bool ReadsAsAuthorNames(const QString &text);
// Whether a word stands in lower case inside names: a joining word ("and",
// "и") or a particle ("van", "de", "фон").
bool IsNameLinkWord(const QString &word);
// Whether a line reads as the names of authors, strictly: two words or more
// (initials count as words, "А.П.Чехов"), or one followed by the years of a
// life ("Вольтер (1694–1778)"), each but the joining words and the particles
// beginning with a capital, and nothing but letters, initials, hyphens,
// apostrophes and commas ("Next: Introduction", "bc Command Manual" or
// "Хамелеон" is none).
bool IsAuthorLine(const QString &line);
// Whether a line is one word that may be a name ("Гомер", "Homer"), or a
// title of one word ("Хамелеон"): only its place among the lines tells.
bool IsOneNameLine(const QString &line);
// Whether a line opens a story rather than heads it: a line that begins with
// a dash, talk in quotation marks followed by the speaker's words or by more
// talk (TalkOpening::Quoted), or a sentence of five words or more, some in
// lower case, ending in a full stop, an ellipsis or an exclamation.
bool IsStoryLine(const QString &line);
// Puts the book-author heading first and the book-title heading second.
void MoveTitleHeadingsToTop(QString &html);
// Exchanges CurrentBookTitle and CurrentBookAuthor (held as UTF-8 bytes) when
// the title reads as names and the author does not.
bool SwapTitleAndAuthorIfNeeded();
// Reduces a name to its bare words for comparisons (punctuation, particles and
// joining words become blanks).
void StripNameParticles(QString &name);
// Moves the first word to the end ("Petrov Ivan" becomes "Ivan Petrov"); a
// single word stays exactly as it was.
void MoveFirstWordToEnd(QString &text);
