// Book languages, code pages and HTML charsets: lookups in the language tables
// of the global state, the charset meta tag, conversion of HTML to UTF-8 by its
// declared charset, guesses of a text's language and a file's charset, and the
// case routines.
#pragma once

#include <QString>

#include <functional>

// ---- Lookups by language name (exact comparison unless said otherwise) ----
int GetLanguageCodePage(const QString &languageName); // 1251 when not found
// The code page of BookLanguage in the language table; 1251 when the setting
// names no language of the table (also for "auto").
int GetInputCodePage();
inline int GetInputCodePage1()
{
    return GetInputCodePage();
}
// Compares lower-cased names; an empty name takes the language detected in `text`.
int GetCodePageForLanguage(const QString &languageName, const QString &text);
QString GetInputCharsetName(); // "windows-" and the code page of BookLanguage
// The two-letter code; when not found "en" while DefaultTextEncoding is "Win1252", else "ru".
QString GetLanguageShortCode(const QString &languageName);
QString GetLanguageRussianName(const QString &languageName); // empty when not found
int GetInputFontCharset(); // 204 for "Russian", "auto" and "English", else 0
// Sets BookLanguageLcid (1049 unless BookLanguage gives another) and SystemLcid; returns BookLanguageLcid.
int SetLanguageLcids();
// Takes over the restored book-language setting ("auto" included, as it was stored) and sets the
// locale identifiers for it.
void ReadInputLanguageSetting();

// ---- Charset names, code pages and the meta tag ----
int HtmlCharsetToCodePage(const QString &charsetName); // case-sensitive; -1 when unknown
QString CodePageToHtmlCharset(int codePage); // "windows-1251" for anything unknown
int Fb2EncodingToCodePage(const QString &encodingName); // 1251, 1252 or -1
// <meta content="text/html; charset=NAME" http-equiv="Content-Type">
QString MakeMetaCharsetTag(bool force1251, bool utf8);
// The charset of the document shown in the main window ("" when it declares
// none); the main window sets this reader once its book view exists.
inline std::function<QString()> ShownDocumentCharset;
// The text of the document shown in the main window, as a reader sees it
// ("" before there is one); set beside ShownDocumentCharset.
inline std::function<QString()> ShownDocumentText;
// The meta tag with the shown document's charset, kept in DefaultHtmlCharset
// ("windows-1251" when the document declares none).
QString MakeMetaCharsetTagFromView();
// DefaultTextEncoding from the shown document's charset: "Win1252", "Win1250"
// or "Win1251". A Unicode charset, or none, says nothing of the language, so
// then the shown text is named as an imported Unicode text is.
void SetTextEncodingFromView();
// Converts byte text to UTF-8 bytes from the charset its meta tag declares, and
// rewrites that charset in the tag to "utf-8". A charset the program cannot
// convert leaves the text as it is; without one, only no-break spaces change,
// and a text that reads as UTF-8 stays as it is.
void ConvertHtmlToUtf8ByMeta(QString &html);

// ---- Detection ----
// The language of a text (or, with isFile, of the file at that path; the
// argument holds the path again afterwards). Without `force` a book language
// other than "auto" is returned unexamined.
QString DetectTextLanguage(QString &textOrPath, bool isFile, bool useSetting, bool force);
// The charset of the file by DetectTextCharset: "UTF-8", "UTF-16LE",
// "UTF-16BE" or one of its short names; fills InputFileText with the whole file.
QString GuessFileCharset(const QString &path);

// ---- Case ----
QString UpperCaseText(const QString &text);
QString LowerCaseText(const QString &text);
// Gives each word of `wordList` (or, when it is empty, of the text without its
// tags and "&nbsp;") a capital first letter and small letters after it, wherever
// it stands in the text as a whole word. Changes `text` and returns it.
QString ToProperCase(QString &text, const QString &wordList);
