// Rounding as the book's size boxes and table widths show numbers: to the
// nearest whole number, a half going to the even neighbour (12.5 gives 12,
// 13.5 gives 14).
#pragma once

// A value beyond the range of int gives the nearest end of that range.
int RoundHalfToEven(double value);
// To `decimals` places: the value times 10^decimals rounded, divided back
// (12.125 gives 12.12 and 12.375 gives 12.38 for two places).
double RoundHalfToEven(double value, int decimals);
