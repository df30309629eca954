// Characters named by their codes in find and replacement texts:
// "uni(8212)" by a Unicode code, "chr(133)" by a byte of the system code page;
// several codes separated by commas name several characters in a row. And the
// length of a text range as the searches measure it.
#pragma once

#include <QString>

class TextRange;

// Replaces every "uni(...)" notation in `text` by its characters. Codes 128 to
// 191 are bytes of the system code page, the others from -32768 to 65535 UTF-16
// units (a negative code counts from 65536); a code beyond that adds nothing.
// A notation whose code is not a number (or 0) stays as typed.
void ConvertUniNotation(QString &text);
// The same for "chr(...)": codes 1 to 255 are bytes of the system code page;
// any other code stays as typed.
void ConvertChrNotation(QString &text);

// Characters from the range's start to its end as the ranges count them; 0 for a caret.
int GetRangeCharOffset(const TextRange &range);
