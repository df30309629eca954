// Text between the encodings Quillery meets: Windows code pages, UTF-8 and
// UTF-16. "Byte text" holds one character per byte of an encoded text (see
// CodePage.h); "wide text" is Unicode. All conversions run in memory.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Entry i: the UTF-8 bytes (as byte text) of the Windows-1251 character i; for
// 0..127 the byte itself, for 0x98 (undefined in Windows-1251) C2 98. Built
// before main and only read afterwards, so every program and test has it.
extern QStringList Win1251Utf8Table;
void BuildWin1251Utf8Table(QStringList &table);
// Every byte of 128 or more replaced by its Win1251Utf8Table entry.
QString Win1251ToUtf8ByTable(const QString &text);

// A statistical guess that the bytes are UTF-16 text (a byte-order mark, or
// high bytes that take few values while the low bytes vary).
bool IsUnicodeText(const QString &text);
// "&#" followed by a digit.
bool HasNumericCharRefs(const QString &text);
// Whether the byte text reads as UTF-8: it must hold one of the bytes 80, C0, E0
// or F0, and its start up to the last blank must survive a round trip through
// the input code page with its length unchanged.
bool IsUtf8Text(const QString &text);
bool IsCodePageAvailable(int codePage);

// In place; each gives false / leaves the text alone for an empty text or an
// unknown code page. Characters the target lacks become "?".
bool ConvertCodePageTextTo1251(QString &text, int codePage);
// UTF-16LE byte text (a leading FF FE is dropped) to the code page's bytes.
bool ConvertUtf16TextToCodePage(QString &text, int codePage);
// NUL characters are removed from the results of these two.
void ConvertUtf8ToCodePage(QString &text, int codePage);
void ConvertCodePageToUtf8(QString &text, int codePage);
// Wide text to its UTF-8 bytes as byte text.
void ConvertStringToUtf8(QString &text);

// Wide text to bytes; false (bytes untouched) for an empty text or when no bytes come out.
bool StringToCodePageBytes(const QString &text, int codePage, QByteArray &bytes);
// Wide text to its bytes in the code page, as byte text. With checkCodePage an
// unknown code page leaves the text alone (so does an unknown one without it,
// since nothing can be made). `viaFile` is kept for callers: both forms give the same text.
void EncodeStringInCodePage(QString &text, int codePage, bool checkCodePage, bool viaFile);
