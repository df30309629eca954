#pragma once

// The text of the files the programs write for themselves (settings records, lists, dictionaries,
// logs): every character they are given comes back.
//
// A text the system code page holds whole is written in it, byte for byte as the files of older
// versions, so those read as before and peers that read the system code page still do. Any other
// text is written as a UTF-8 byte-order mark and UTF-8; reading takes a leading mark for UTF-8 and
// anything else for the system code page. A system code-page text that would itself begin with the
// mark's three bytes is written as UTF-8 too, so that no text is read back as another.

#include <QByteArray>
#include <QString>

QByteArray EncodeOwnText(const QString &text);
// `damaged`, when given, tells whether the bytes behind a UTF-8 mark are not all UTF-8: what cannot be
// read comes back as U+FFFD, and writing the text back would lose the bytes it stands for.
QString DecodeOwnText(const QByteArray &bytes, bool *damaged = nullptr);

// As EncodeOwnText, at most `longest` bytes: a UTF-8 text is cut before the character that would
// cross the limit, never inside it.
QByteArray EncodeOwnText(const QString &text, qsizetype longest);

// Reads a whole file; on failure `text` is emptied and false returned. `damaged` as for DecodeOwnText.
[[nodiscard]] bool ReadOwnTextFile(const QString &path, QString &text, bool *damaged = nullptr);
// Writes through a temporary file renamed over `path`; a failed write leaves the old file.
[[nodiscard]] bool WriteOwnTextFile(const QString &path, const QString &text);
// Adds `text` to the end of a log-like file. A file in the system code page stays so while the
// text fits; the first text that does not fit turns the whole file into UTF-8 behind the mark,
// so that the file is read back by the one rule above.
[[nodiscard]] bool AppendOwnTextFile(const QString &path, const QString &text);
