// The element browser's text rules: the kinds and actions it offers, and how
// a paragraph's text, an entry's text and a picture's source are read. Pure
// functions over texts, so they are tested without a book.
#pragma once

#include <QString>
#include <QStringList>

// The 29 kinds of elements, in the order of the kind box.
const QStringList &ElementBrowserKinds();
// The 7 re-format actions, in the order of the action box.
const QStringList &ElementBrowserActions();
// "pictures", "pictures (show size)", "pictures: not found", "pictures: web".
bool IsPictureKind(const QString &kind);

// A paragraph's text from its innerText: while no-break spaces are shown as
// marks the marks count as blanks; blanks (only U+0020) at both ends go.
QString BrowserParagraphText(const QString &innerText);
// The text starts with "-", '"', an en or em dash or a left double quotation mark.
bool StartsWithDialogueChar(const QString &text);
// Texts of 30 characters or more: their start and end joined by " /.../ ".
QString AbbreviatedText(const QString &text);
// One line of at most 40 characters, "..." after a shortened one.
QString ShortEntryText(const QString &innerText);
// The last character of a non-empty text is one of `ends`.
bool EndsWithOneOf(const QString &text, const QString &ends);
// A paragraph that lacks a sentence end goes on in the next one whose text
// starts with a character that is no capital letter, no chapter-number
// character and none that may open a dialogue or bracket. An empty next text
// does not continue it.
bool ContinuesBrokenSentence(const QString &nextParagraphText);

// The file name a picture's source names ("%20" as blanks, no file address,
// no folder), trimmed; empty for an empty source.
QString PictureFileName(const QString &srcAsWritten);
// Of the web prefixes in their order, the first found in the source stands at its start.
bool IsWebPictureSource(const QString &srcAsWritten);
// The source holds a web prefix anywhere.
bool HoldsWebPrefix(const QString &src);
