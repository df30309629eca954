#pragma once

// Rule-based hyphenation: soft hyphens (U+00AD) go into the words of a book's
// justified paragraphs, placed by patterns over the classes of four
// neighbouring letters (vowel, consonant, punctuation, sign letter). No
// dictionary; works on a copy of the book's text, never on the live document,
// entirely in memory.

#include <QString>

#include <functional>

struct HyphenationTables
{
    QString language; // "Russian", "English", "Spanish", ... as the book language names it
    QString vowels;
    QString consonants;
    QString punctuation;
    QString signLetters;
};

enum LetterClass { OtherLetter = -1, Vowel = 0, Consonant = 1, Punctuation = 2, SignLetter = 3 };

// The classes of `language`: Spanish, German and French letters are those of
// Windows-1252, Polish and Czech those of Windows-1250, all others of Windows-1251.
HyphenationTables HyphenationTablesFor(const QString &language);
LetterClass ClassifyLetter(QChar letter, const HyphenationTables &tables);

// One blank-free piece of a paragraph; a piece with an entity ("&") comes back as it was.
QString HyphenateWord(const QString &word, const HyphenationTables &tables);
// The same for a piece that holds tags: the soft hyphens go right after their
// letters, the tags stay where they were.
QString HyphenateTaggedWord(const QString &word, const HyphenationTables &tables);

// Hyphenates every paragraph opened by exactly "<DIV align=justify>" of a Unicode
// HTML text; earlier soft hyphens (also "&shy;") are replaced. `progress` gets
// the status texts. A text without such a paragraph comes back unchanged.
void HyphenateHtmlText(QString &html, const HyphenationTables &tables,
                       const std::function<void(const QString &)> &progress = {});

// The book's text as its file holds it (byte text): decoded by the charset of
// its meta tag, hyphenated in the language of the book (BookLanguage, else the
// one found in the text), encoded back in the same charset. With
// `lockPageBox` the page-number box is out of the way meanwhile.
void HyphenateHtml(QString &byteText, bool lockPageBox);

// Books are not hyphenated when they are loaded: this does nothing.
void HyphenateDocument(const QString &path);
