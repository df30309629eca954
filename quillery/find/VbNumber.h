// Numbers typed by users, read the way the original macro language reads a
// number from the start of a text.
#pragma once

#include <QString>

// The number a text starts with: blanks and tabs before it and between its
// digits are skipped; an optional sign, digits, fraction and exponent ("E" or
// "D"); "&H" introduces a hexadecimal and "&O" an octal number. Reading stops
// at the first character that cannot continue the number; a text that does
// not start with one reads as 0.
double LeadingNumber(const QString &text);

// `value` rounded to the nearest whole number, halves to the even neighbour;
// false when that does not fit a 32-bit signed integer.
[[nodiscard]] bool RoundToInt32(double value, int &result);
