// Numbers as the user types them and as the result fields show them, the
// same bytes whichever C runtime the program runs on. Portable.
#ifndef DENTOPLEX_NUMBER_TEXT_H
#define DENTOPLEX_NUMBER_TEXT_H

#include <cstddef>

// Reads a number as atof does: leading white space skipped, then the
// longest decimal prefix (sign, digits, full stop, exponent); the rest is
// ignored and a text without a number gives 0. Correctly rounded.
double read_number(const char *text);

// Writes value as "%g" of Windows' msvcrt: six significant digits, no
// trailing zeros, exponent form below 1e-4 and from 1e6 on with a signed
// exponent of at least three digits (1e+006, 2.5e-005); inf, -inf, nan.
// Ties on the exact value round away from zero. text needs
// number_text_size bytes.
const size_t number_text_size = 32;
void write_number(double value, char *text);

#endif
