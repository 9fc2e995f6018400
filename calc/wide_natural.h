// Exact natural numbers, wide enough for the decimal <-> binary conversions
// of number_text (at most about 3800 bits there). Fixed storage, no heap.
// Portable: no windows.h.
#ifndef DENTOPLEX_WIDE_NATURAL_H
#define DENTOPLEX_WIDE_NATURAL_H

#include <cstdint>

const int wide_natural_words = 160;

// Little-endian 32-bit words; size counts the used words (no zero on top).
struct WideNatural {
    uint32_t word[wide_natural_words];
    int size;
};

void wide_set(WideNatural *number, uint64_t value);
bool wide_is_zero(const WideNatural *number);
int wide_bit_length(const WideNatural *number);
void wide_multiply_small(WideNatural *number, uint32_t factor);
void wide_add_small(WideNatural *number, uint32_t term);
void wide_multiply_power(WideNatural *number, uint32_t base, int exponent);
void wide_shift_left(WideNatural *number, int bits);
// -1, 0 or 1 as a is below, equal to or above b.
int wide_compare(const WideNatural *a, const WideNatural *b);
// a -= b, with a >= b.
void wide_subtract(WideNatural *a, const WideNatural *b);
// number /= divisor; gives the remainder.
uint32_t wide_divide_small(WideNatural *number, uint32_t divisor);

#endif
