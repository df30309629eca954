#pragma once

// Byte text and code-page conversions.
//
// Byte text is what a file holds, one character per byte, decoded through the
// system code page (Windows-1251). The system table is one-to-one: byte 0x98,
// which Windows-1251 leaves undefined, decodes to U+0098 and encodes back, so
// every byte value survives a read and a write ("code N" is the character that
// byte N decodes to).
//
// Code pages are given by their Windows numbers. Conversions run through iconv;
// single-byte code pages are turned into lookup tables once, so converting a
// long text is a linear table walk.
//
// What happens to what a code page cannot hold:
// - Decoding a single-byte code page never fails: a byte the code page leaves
//   undefined decodes to the C1 control character of the same value (U+0080 ..
//   U+009F), as the system code page does with 0x98.
// - Decoding UTF-8 or UTF-16: each byte (UTF-16: each unit) that starts no valid
//   sequence, and a sequence cut off at the end, becomes U+FFFD and *ok is set
//   to false. A leading byte-order mark is
//   dropped; in UTF-16 a byte-order mark of either order decides the byte order.
// - Encoding: a UTF-16 unit the code page cannot encode is written as '?' (so a
//   character beyond U+FFFF becomes "??" in a single-byte page) and *ok is set to
//   false; UTF-8 and UTF-16 cannot encode only an unpaired surrogate.
// - An unknown code page number gives an empty result and *ok false.

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringView>

constexpr int SystemCodePage = 1251;

// Windows numbers of the code pages the suite converts.
constexpr int CodePageWindows1250 = 1250;
constexpr int CodePageWindows1251 = 1251;
constexpr int CodePageWindows1252 = 1252;
constexpr int CodePageKoi8R = 20866;
constexpr int CodePageIso8859_5 = 28595;
constexpr int CodePageCp866 = 866;
constexpr int CodePageMacCyrillic = 10007;
constexpr int CodePageWindows1257 = 1257;
constexpr int CodePageIso8859_1 = 28591;
constexpr int CodePageIso8859_2 = 28592;
constexpr int CodePageIso8859_4 = 28594;
constexpr int CodePageIbm852 = 852;
constexpr int CodePageKoi8U = 21866;
constexpr int CodePageUtf8 = 65001;
constexpr int CodePageUtf16LE = 1200;
constexpr int CodePageUtf16BE = 1201;

bool IsSupportedCodePage(int codePage);
// The code page of a charset name as HTML and XML declare it ("koi8-r", "windows-1251",
// "ibm866"), letter case ignored; -1 for a charset the suite does not convert.
int CodePageFromCharsetName(QStringView name);

// Bytes <-> byte text through the system code page.
QString BytesToByteText(const QByteArray &bytes);
// Characters outside the system code page are written as '?' and *ok is set to false.
QByteArray ByteTextToBytes(const QString &text, bool *ok = nullptr);

// The character that byte `code` (0..255) decodes to in byte text.
QChar ByteTextChar(int code);
// The byte a byte-text character stands for, or -1 when the system code page has none.
int ByteTextCode(QChar c);

// Reads a whole file as byte text. On failure `text` is emptied and false returned.
[[nodiscard]] bool ReadByteTextFile(const QString &path, QString &text);
// Writes byte text through a temporary file renamed over `path`; a failed write
// leaves the old file and returns false. Characters the system code page cannot
// hold are written as '?' and reported through *allMapped (the file is still written).
[[nodiscard]] bool WriteByteTextFile(const QString &path, const QString &text, bool *allMapped = nullptr);

// Bytes in a code page <-> Unicode.
QString DecodeBytes(const QByteArray &bytes, int codePage, bool *ok = nullptr);
QByteArray EncodeText(const QString &text, int codePage, bool *ok = nullptr);
// Whether `bytes` are well-formed UTF-8 (what DecodeBytes reads as UTF-8 without a replacement),
// found without decoding them.
bool IsWellFormedUtf8(QByteArrayView bytes);
// The multi-byte sequences of the bytes that are well-formed UTF-8, and the bytes of 128 or more that stand in
// none: a text written in UTF-8 that holds a few bad sequences has many more of the first than of the second.
struct Utf8Census
{
    qsizetype sequences = 0;
    qsizetype strays = 0;
};
Utf8Census CountUtf8Sequences(QByteArrayView bytes);
// The byte-order mark of a Unicode code page (empty for the others), for callers that write one.
QByteArray ByteOrderMark(int codePage);

// Byte text that holds bytes of `codePage` <-> Unicode (the bytes pass through the system table).
QString DecodeByteText(const QString &byteText, int codePage, bool *ok = nullptr);
QString EncodeToByteText(const QString &text, int codePage, bool *ok = nullptr);
