// The bytes of a drawing file as they are written: a buffer that grows,
// and numbers written from integers, so that every C library gives the
// same text (their printf conversions of doubles differ). Portable.
#ifndef DENTOPLEX_SHEET_TEXT_H
#define DENTOPLEX_SHEET_TEXT_H

#include <cstddef>

struct ByteBuffer {
    char *bytes;      // malloc'd
    size_t size;
    size_t capacity;
    size_t limit;     // the size it may not pass; 0: none
    bool failed;      // memory ran out or the limit was reached: later appends do nothing
    bool too_large;   // failed at the limit
};

void append_bytes(ByteBuffer *buffer, const char *bytes, size_t size);
void append_text(ByteBuffer *buffer, const char *text);
void append_integer(ByteBuffer *buffer, long long value);
// Millimetres to the ten-thousandth, trailing zeros dropped ("12.5", "-0.0031").
void append_millimetres(ByteBuffer *buffer, double value);
void free_bytes(ByteBuffer *buffer);

// The number of decimals the files give coordinates with.
const int millimetre_decimals = 4;

// value rounded to decimals places (half away from zero), trailing zeros
// and a bare point dropped, point as the decimal mark. |value| beyond
// 1e12 is written as that bound. text needs fixed_text_size bytes.
const size_t fixed_text_size = 40;
void write_fixed(double value, int decimals, char point, char *text);

#endif
