// Decimal numeric character references ("&#1072;") of HTML and text imports
// turned into Windows-1251 byte text, and the font charset of a book language.
#pragma once

#include <QList>
#include <QString>

class QWidget;

// For the Word-based imports: typographic references first
// (ReplaceNonStandardHtmlCodes), then in one pass the Cyrillic letters
// "&#1040;".."&#1103;" and the references 127..255 become their Windows-1251
// bytes; every other reference stays as it is. Also "&#160;" becomes "&nbsp;",
// "&#173;" goes, "&#1025;"/"&#1105;" become Ё/ё and "&amp;#" becomes "&#" first.
QString ConvertHtmlUnicodeFileToWin1251(QString &text);
// For the LIT import: the Cyrillic letters, Ё and ё, "&#160;" as "&nbsp;", and
// the references 127..191 except 168 and 184.
QString ConvertUnicodeRefsToText(QString &text);
// For the KML import: "&#160;" as a blank and every reference 127..255.
QString ConvertUnicodeRefsTo1251(QString &text);

// The font charset of the language in the language table; 204 when the name
// (compared exactly) is not there.
qint16 GetLanguageFontCharset(const QString &language);

// Gives every control the font `fontName` ("Times New Roman" when empty; the
// caller's variable receives it). Returns the font charset the language asks
// for, or 0 when that font does not offer it. Qt picks the glyphs of a script
// by itself, so the charset is only handed back, not set on the controls.
qint16 CheckFontCharsetForLanguage(const QString &language, const QList<QWidget *> &controls, QString &fontName);
