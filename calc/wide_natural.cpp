/*
 * Unsigned integers of many 32-bit words, lowest word first, used by number_text for exact
 * conversions between decimal and binary. size counts the words in use, and every operation leaves
 * the top word non-zero, so zero is size 0 and wide_compare can rank by size first. Each operation
 * changes its number in place within a fixed capacity of wide_natural_words words, and grow traps
 * rather than run past it. Callers must pass trimmed numbers, as wide_set makes them.
 */
#include "calc/wide_natural.h"

static void trim(WideNatural *number)
{
    // Keeps the top word non-zero, so a result that became zero ends with size 0.
    while (number->size > 0 && number->word[number->size - 1] == 0)
        number->size--;
}

// The callers' sizes are bounded well below the capacity; running out would
// be a fault in number_text, so it stops loudly rather than wrap around.
static void grow(WideNatural *number, int size)
{
    if (size > wide_natural_words)
        __builtin_trap();
    // New words start at zero, so callers can grow first and then write by index.
    while (number->size < size)
        number->word[number->size++] = 0;
}

void wide_set(WideNatural *number, uint64_t value)
{
    number->size = 0;
    // Two words hold any 64-bit value; the trim drops a zero high word, and 0 itself becomes size
    // 0.
    grow(number, 2);
    number->word[0] = (uint32_t)value;
    number->word[1] = (uint32_t)(value >> 32);
    trim(number);
}

bool wide_is_zero(const WideNatural *number)
{
    return number->size == 0;
}

int wide_bit_length(const WideNatural *number)
{
    if (number->size == 0)
        return 0;
    uint32_t top = number->word[number->size - 1];
    int bits = 0;
    while (top) {
        bits++;
        top >>= 1;
    }
    // Example: two words with a top word of 5 give 32 + 3 = 35 bits.
    return (number->size - 1) * 32 + bits;
}

void wide_multiply_small(WideNatural *number, uint32_t factor)
{
    uint64_t carry = 0;
    for (int i = 0; i < number->size; i++) {
        // The largest case (2^32 - 1)^2 + (2^32 - 1) is still below 2^64, so no carry is lost.
        uint64_t product = (uint64_t)number->word[i] * factor + carry;
        number->word[i] = (uint32_t)product;
        carry = product >> 32;
    }
    if (carry) {
        grow(number, number->size + 1);
        number->word[number->size - 1] = (uint32_t)carry;
    }
    // Multiplying by zero leaves zero words that the trim removes.
    trim(number);
}

void wide_add_small(WideNatural *number, uint32_t term)
{
    uint64_t carry = term;
    // Stops as soon as the carry runs out; higher words are untouched.
    for (int i = 0; carry && i < number->size; i++) {
        uint64_t sum = (uint64_t)number->word[i] + carry;
        number->word[i] = (uint32_t)sum;
        carry = sum >> 32;
    }
    if (carry) {
        grow(number, number->size + 1);
        number->word[number->size - 1] = (uint32_t)carry;
    }
}

void wide_multiply_power(WideNatural *number, uint32_t base, int exponent)
{
    // Several factors at once while the product stays in 32 bits.
    uint32_t chunk = 1;
    int chunk_count = 0;
    // Builds the largest power of base that fits in 32 bits: 10^9 for base 10, 5^13 for base 5.
    while (chunk_count < exponent && chunk <= 0xFFFFFFFFu / base) {
        chunk *= base;
        chunk_count++;
    }
    // A zero or negative exponent leaves chunk_count at 0 and skips both loops, leaving the number
    // unchanged.
    while (exponent >= chunk_count && chunk_count > 0) {
        wide_multiply_small(number, chunk);
        exponent -= chunk_count;
    }
    // The leftover factors, fewer than chunk_count, one multiplication each.
    while (exponent-- > 0)
        wide_multiply_small(number, base);
}

void wide_shift_left(WideNatural *number, int bits)
{
    if (number->size == 0 || bits <= 0)
        return;
    int words = bits / 32;
    int rest = bits % 32;
    int old_size = number->size;
    grow(number, old_size + words + 1);
    // Runs from the top down so every source word is read before the shift overwrites it in place.
    for (int i = old_size + words; i >= 0; i--) {
        uint64_t high = (i - words >= 0 && i - words < old_size) ? number->word[i - words] : 0;
        uint64_t low = (i - words - 1 >= 0 && i - words - 1 < old_size) ? number->word[i - words - 1] : 0;
        number->word[i] = rest ? (uint32_t)((high << rest) | (low >> (32 - rest))) : (uint32_t)high;
    }
    trim(number);
}

int wide_compare(const WideNatural *a, const WideNatural *b)
{
    // Valid only because both numbers are trimmed: more words means a larger value.
    if (a->size != b->size)
        return a->size < b->size ? -1 : 1;
    for (int i = a->size - 1; i >= 0; i--) {
        if (a->word[i] != b->word[i])
            return a->word[i] < b->word[i] ? -1 : 1;
    }
    return 0;
}

void wide_subtract(WideNatural *a, const WideNatural *b)
{
    int64_t borrow = 0;
    for (int i = 0; i < a->size; i++) {
        // Requires a not less than b; decimal_to_double checks this with wide_compare before each
        // subtraction.
        int64_t difference = (int64_t)a->word[i] - (i < b->size ? b->word[i] : 0) - borrow;
        borrow = difference < 0;
        // On a borrow, 2^32 is added back so the word keeps the right low 32 bits.
        a->word[i] = (uint32_t)(difference + (borrow << 32));
    }
    trim(a);
}

uint32_t wide_divide_small(WideNatural *number, uint32_t divisor)
{
    uint64_t remainder = 0;
    for (int i = number->size - 1; i >= 0; i--) {
        // remainder is below divisor, so part / divisor fits in 32 bits.
        uint64_t part = (remainder << 32) | number->word[i];
        number->word[i] = (uint32_t)(part / divisor);
        remainder = part % divisor;
    }
    trim(number);
    return (uint32_t)remainder;
}
