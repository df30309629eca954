// The program's own clipboard format: a value stored under a format name of
// the program's own (the callers use "LW", which travels as "LW!"), beside the
// clipboard's ordinary formats, so that pasting inside the program gets the
// value back intact while other programs see only the ordinary formats.
//
// The block: a 2-byte type code, a 4-byte length L (data bytes + 1), the data
// and one ignored byte, numbers little-endian. Type codes: 2 short, 3 int,
// 4 float, 5 double, 6 currency (64-bit, ten-thousandths), 7 date (days since
// 30 December 1899), 8 text (UTF-16LE), 11 flag (-1 / 0), 17 byte,
// 8192 array and 8209 byte array (their bytes).
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <functional>

// The MIME type under which a format name travels.
QString LwClipboardMimeType(const QString &formatName);

// Block of a value; empty for a type the format does not hold.
QByteArray EncodeLwClipboardBlock(const QVariant &value);
// The value of a block; invalid when the block is malformed: shorter than its
// stored length says, a length that does not fit its type, or an unknown type.
// Text comes back as text; arrays as their L bytes (the data and a final 0).
QVariant DecodeLwClipboardBlock(const QByteArray &block);

// Puts the book view's selection on the clipboard in the view's own formats;
// set by the main window.
inline std::function<void()> LwClipboardBrowserCopy;

// Puts the value on the clipboard under the format name. With alsoAsText the
// value replaces the whole clipboard as plain text, or, with throughBrowser, the
// book view copies its selection first; otherwise what the clipboard holds in
// its other formats is kept.
// False when the value's type is not one the format holds.
bool SetLwClipboardData(const QString &formatName, const QVariant &value, bool alsoAsText, bool throughBrowser);

// The value stored under the format name. found is false when the clipboard
// holds none, or only a malformed block; the result is then invalid.
QVariant GetClipboardDataOwner(const QString &formatName, bool &found);
