// Typographic and Unicode characters put into the book at its selection. Each
// insertion is one undo unit and hands the keyboard focus back to the book, so
// that typing goes on at once. Without a document, or with an object selected
// whole, nothing is inserted.
#pragma once

#include "platform/codepage/CodePage.h"

#include <QString>

class HtmlDocument;

// Where the keyboard focus goes after an insertion: back to the book, or nowhere (a window whose
// buttons are clicked one after another keeps it).
enum class InsertionFocus { Book, Unchanged };

// The text a code list of the "UserAscii" kind stands for: decimal codes (or
// "&H" and "&O" numbers) separated by single blanks; 32 to 255 are codes of
// `codePage`, other values UTF-16 units (-32768 to -1 for 65536 plus the
// value). An item that reads as 0, or whose value gives no UTF-16 unit, adds nothing.
QString UserAsciiText(const QString &codeList, int codePage = SystemCodePage);
// The same code list read with every value a UTF-16 unit, 32 to 255 included
// (192 is "À"): the code box of a window whose box takes Unicode numbers.
QString UnicodeCodeListText(const QString &codeList);

// The quotation kinds ("FrenchBrackets", "SmallerBigger", "UpperCavich",
// "UpperCavichOne", "LowerCavich", "LowerCavichOne") put their marks around the
// selection, keeping its markup; "Nbsp" and "UserAscii" (with `codeList`) go
// after the selection. An unknown kind does nothing.
void CorrectorInsertSpecialCharacters(HtmlDocument *document, const QString &kind, const QString &codeList,
                                      int codePage = SystemCodePage, InsertionFocus focus = InsertionFocus::Book);
// The character of code 0 to 255 of `codePage`, after the selection.
void CorrectorInsertSpecialSingleCharacter(HtmlDocument *document, int code, int codePage = SystemCodePage,
                                           InsertionFocus focus = InsertionFocus::Book);
// The text of UnicodeCodeListText(codeList), after the selection.
void InsertUnicodeCodeList(HtmlDocument *document, const QString &codeList,
                           InsertionFocus focus = InsertionFocus::Book);
// The UTF-16 unit `code` (-32768 to 65535), after the selection.
void CorrectorInsertSpecialUniCharacter(HtmlDocument *document, int code);
