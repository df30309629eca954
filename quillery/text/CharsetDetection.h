// The one charset detector of the text imports: what the bytes of a byte text
// are, from byte-order marks, UTF-8 validity, the book-language setting, the
// byte shares of the text's start and the Cyrillic letters of the whole text.
#pragma once

#include <QString>

struct TextCharset
{
    // The code page the bytes are in: CodePageUtf8, CodePageUtf16LE or
    // CodePageUtf16BE for Unicode text, else a single-byte code page.
    int codePage = 0;
    // The short name for DefaultTextEncoding: "Win1251", "Win1252", "Win1250",
    // "Koi8r", "iso", "CP866" or "MacCyr". Unicode text takes the name of the
    // book language's code page; with "auto" or "Russian", "Win1252" when its
    // Latin letters outnumber its Cyrillic ones more than twice, else "Win1251".
    QString name;

    bool isUnicode() const;
};

// Whether byte text without a byte-order mark reads as UTF-8: it holds a
// multibyte sequence, and the bytes that start no valid sequence are at most
// one for two valid sequences (each becomes one replacement character). The
// one rule of every import that decides between UTF-8 and a single-byte code
// page by the bytes.
bool ReadsAsUtf8(const QString &byteText);

// A byte-order mark decides alone; a text that reads as UTF-8 is UTF-8; UTF-16 without a mark is recognised by its byte
// pattern. Single-byte text goes by the book language ("Polish", "Czech":
// Windows-1250; other languages but "Russian" and "auto": Windows-1252) and
// otherwise by the byte shares of its start, with the choice between the
// Cyrillic code pages made on the Cyrillic letters of the whole text. Runs of
// no-break spaces (indents) count as no letters.
TextCharset DetectTextCharset(const QString &byteText);

// The short name for DefaultTextEncoding of a wide text, as a Unicode byte
// text is named above from its start.
QString UnicodeTextCharsetName(const QString &text);

// Unicode text as byte text of `codePage`; a character the code page lacks
// becomes the numeric reference "&#N;", so nothing of the text is lost in
// the book. NUL characters and byte-order marks are dropped.
QString ToCodePageKeepingAll(const QString &text, int codePage);

// The character a decimal reference "&#N;" stands for: code point N, but N
// from 128 to 159 as Windows-1252 reads that byte, as browsers read it.
char32_t ReferencedCharacter(qint64 code);

// The byte text of one character in `codePage` when the code page holds it,
// else a null string (the caller keeps the character's reference).
QString CodePageCharacter(char32_t character, int codePage);
