// Guessing the charset of input (DetectTextCharset) and converting Unicode
// input to the input code page and Cyrillic input in KOI8-R, ISO 8859-5, CP866
// or Mac Cyrillic to Windows-1251.
//
// The guess is left in DefaultTextEncoding as a short name: "Win1251",
// "Win1252", "Win1250", "Koi8r", "iso", "CP866" or "MacCyr".
#pragma once

#include <QString>
#include <array>

using ByteTable = std::array<unsigned char, 256>;

// Reads the file into InputFileText, guesses its charset and (unless
// noConversion) converts InputFileText to Windows-1251. Unicode input is
// always converted to the input code page. Unless keepLineBreaks (or the book
// is fb2) line breaks of single-byte input become CR LF.
void DetectAndConvertFileCharset(const QString &path, bool noConversion, bool keepLineBreaks);
// The same on a byte text in memory; line breaks are kept. A Western text
// while the input code page is Cyrillic is converted to it as well.
void DetectAndConvertTextCharset(QString &text, bool noConversion);
// Byte text in `codePage` (UTF-8, UTF-16 or a Western code page) to byte text
// of the input code page; characters that code page lacks become numeric references.
void ConvertToInputCodePage(QString &byteText, int codePage);

// Code pages of the Cyrillic names ("Koi8r" 20866, "iso" 28595, "CP866" 866,
// "MacCyr" 10007); 0 for any other name.
int CharsetToCodePage(const QString &charsetName);
// The Cyrillic name of a code page; empty for any other.
QString CodePageToCharsetName(int codePage);

// Converts InputFileText from the named charset. When the system converter
// cannot (InputFileText empty or the code page missing), the file is converted
// through the program's own byte table, rewritten and read into InputFileText.
void ConvertFileToWin1251(const QString &path, const QString &charsetName);
// Converts the byte text, by the system converter or else by the byte table.
void ConvertTextToWin1251(QString &text, const QString &charsetName);

// Entry b: the Windows-1251 byte that byte b of the named charset becomes; a
// blank stands for what the table does not carry over. Identity for other names.
void BuildCharsetTo1251Table(const QString &charsetName, ByteTable &table);
