// Own conversions, so that the texts do not depend on the C runtime:
// glibc, mingw and Wine's msvcrt differ in "%g" (exponent digits, -nan).
#include "calc/number_text.h"

#include <cstdint>
#include <cstring>

#include "calc/wide_natural.h"

// Enough digits to decide every rounding: a halfway point between two
// doubles has at most 769 significant digits; later digits only tell
// whether something non-zero follows.
static const int kept_digit_limit = 780;

static bool is_space(char c)
{
    // The same six characters isspace accepts in the C locale.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

static bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

static double double_from_bits(uint64_t bits)
{
    double value;
    // memcpy reinterprets the bits without breaking the aliasing rules that a pointer cast would.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

static uint64_t bits_of_double(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Rounds (quotient + fraction) * 2^exponent to the nearest double, ties to
// even; quotient has 56 or 57 bits, inexact says the fraction is not zero.
static uint64_t round_to_double_bits(uint64_t quotient, int exponent, bool inexact)
{
    int length = 0;
    while (length < 64 && (quotient >> length) != 0)
        length++;
    // top is the power of two of the leading bit; a double keeps 53 bits from there down to
    // lowest, clamped at 2^-1074, the smallest subnormal step.
    int top = length - 1 + exponent;
    int lowest = top - 52;
    if (lowest < -1074)
        lowest = -1074;
    int dropped = lowest - exponent;
    // More than 60 dropped bits means the value lies below half the smallest subnormal, so it
    // rounds to zero.
    if (dropped > 60)
        return 0;
    uint64_t mantissa = quotient >> dropped;
    uint64_t rest = quotient & ((UINT64_C(1) << dropped) - 1);
    uint64_t half = UINT64_C(1) << (dropped - 1);
    // Above half rounds up; an exact half rounds up only if the fraction beyond it is non-zero or
    // the kept mantissa is odd, giving ties to even.
    if (rest > half || (rest == half && (inexact || (mantissa & 1))))
        mantissa++;
    // Rounding up can carry into a 54th bit; halving the mantissa and raising lowest restores 53
    // bits.
    if (mantissa == (UINT64_C(1) << 53)) {
        mantissa >>= 1;
        lowest++;
    }
    // Only a clamped lowest leaves the mantissa under 2^52; its bits then go straight into the
    // fraction field with a zero exponent.
    if (mantissa < (UINT64_C(1) << 52))
        return mantissa;  // subnormal
    // 1075 is the double exponent bias 1023 plus the 52 fraction bits, since lowest is the power
    // of the mantissa's last bit.
    int64_t biased = lowest + 1075;
    if (biased >= 2047)
        return UINT64_C(0x7FF) << 52;
    return ((uint64_t)biased << 52) | (mantissa & ((UINT64_C(1) << 52) - 1));
}

// digits * 10^exponent, digits an exact integer.
static double decimal_to_double(const WideNatural *digits, int digit_count, int exponent)
{
    if (wide_is_zero(digits))
        return 0.0;
    // Beyond 10^310 lies past the largest double and below 10^-340 past half the smallest
    // subnormal, so these answers need no division and keep the wide numbers small.
    if (exponent + digit_count > 310)
        return double_from_bits(UINT64_C(0x7FF) << 52);
    if (exponent + digit_count < -340)
        return 0.0;

    // Static to keep the large wide numbers off the stack; they are shared, so one conversion must
    // finish before another starts.
    static WideNatural numerator, denominator, step;
    numerator = *digits;
    wide_set(&denominator, 1);
    if (exponent >= 0)
        wide_multiply_power(&numerator, 10, exponent);
    else
        wide_multiply_power(&denominator, 10, -exponent);

    // Scale so that the quotient has 56 or 57 bits.
    int shift = 56 + wide_bit_length(&denominator) - wide_bit_length(&numerator);
    if (shift >= 0)
        wide_shift_left(&numerator, shift);
    else
        wide_shift_left(&denominator, -shift);
    // numerator / denominator times 2^-shift is the value, which is why -shift is handed to the
    // rounding as the exponent.
    int quotient_bits = wide_bit_length(&numerator) - wide_bit_length(&denominator);

    uint64_t quotient = 0;
    // Long division one bit at a time; whatever stays in numerator is the remainder, and a
    // non-zero remainder marks the quotient as inexact.
    for (int bit = quotient_bits; bit >= 0; bit--) {
        step = denominator;
        wide_shift_left(&step, bit);
        if (wide_compare(&numerator, &step) >= 0) {
            wide_subtract(&numerator, &step);
            quotient |= UINT64_C(1) << bit;
        }
    }
    return double_from_bits(round_to_double_bits(quotient, -shift, !wide_is_zero(&numerator)));
}

double read_number(const char *text)
{
    const char *p = text;
    while (is_space(*p))
        p++;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        p++;
    }

    static WideNatural digits;
    wide_set(&digits, 0);
    int digit_count = 0;      // kept significant digits
    int exponent = 0;         // of the last kept digit
    bool seen_digit = false;
    bool dropped_non_zero = false;
    bool after_point = false;
    for (;; p++) {
        if (*p == '.' && !after_point) {
            after_point = true;
            continue;
        }
        if (!is_digit(*p))
            break;
        seen_digit = true;
        int digit = *p - '0';
        // Leading zeros are not stored; after the point they only move the exponent, so "0.005"
        // keeps the digit 5 with exponent -3.
        if (digit_count == 0 && digit == 0) {
            if (after_point)
                exponent--;
        } else if (digit_count < kept_digit_limit) {
            // Example: "12.5" ends with digits 125 and exponent -1.
            wide_multiply_small(&digits, 10);
            wide_add_small(&digits, (uint32_t)digit);
            digit_count++;
            if (after_point)
                exponent--;
        } else {
            // Past the limit only whether some dropped digit is non-zero is kept; before the point
            // each dropped digit still raises the exponent by one.
            dropped_non_zero = dropped_non_zero || digit != 0;
            if (!after_point)
                exponent++;
        }
    }
    if (!seen_digit)
        return 0.0;  // "", "-", ".", "e5": no number at all
    if (dropped_non_zero) {
        // Stands for the dropped digits: below every kept one, not zero.
        wide_multiply_small(&digits, 10);
        wide_add_small(&digits, 1);
        digit_count++;
        exponent--;
    }

    // The exponent counts only when at least one digit follows the e.
    if (*p == 'e' || *p == 'E') {
        const char *q = p + 1;
        bool exponent_negative = false;
        if (*q == '+' || *q == '-') {
            exponent_negative = *q == '-';
            q++;
        }
        // "1e" or "1e+" leaves the exponent alone and the number is read without it.
        if (is_digit(*q)) {
            int written = 0;
            for (; is_digit(*q); q++) {
                // Capping the written exponent keeps the int from overflowing; any value this
                // large already falls outside the limits in decimal_to_double.
                if (written < 100000)
                    written = written * 10 + (*q - '0');
            }
            exponent += exponent_negative ? -written : written;
        }
    }

    double value = decimal_to_double(&digits, digit_count, exponent);
    // Negated after conversion, so "-0" reads as negative zero.
    return negative ? -value : value;
}

// The exact decimal digits of a finite non-zero magnitude; gives the count
// and sets *first_exponent to the power of ten of the first digit.
static int exact_digits(uint64_t bits, char *out, int *first_exponent)
{
    int biased = (int)((bits >> 52) & 0x7FF);
    uint64_t mantissa = bits & ((UINT64_C(1) << 52) - 1);
    int exponent;
    // Subnormals have no implicit leading bit and share the exponent of the smallest normal, -1074
    // for the mantissa's last bit.
    if (biased == 0) {
        exponent = -1074;
    } else {
        mantissa |= UINT64_C(1) << 52;
        exponent = biased - 1075;
    }

    static WideNatural number;
    wide_set(&number, mantissa);
    int point_shift = 0;
    if (exponent >= 0) {
        wide_shift_left(&number, exponent);
    } else {
        wide_multiply_power(&number, 5, -exponent);  // m * 2^-k = m * 5^k / 10^k
        point_shift = exponent;
    }

    // Nine digits at a time, lowest first, then reversed.
    static char reversed[1200];
    int count = 0;
    while (!wide_is_zero(&number)) {
        uint32_t chunk = wide_divide_small(&number, 1000000000u);
        for (int i = 0; i < 9; i++) {
            reversed[count++] = (char)('0' + chunk % 10);
            chunk /= 10;
        }
    }
    while (count > 1 && reversed[count - 1] == '0')
        count--;
    for (int i = 0; i < count; i++)
        out[i] = reversed[count - 1 - i];
    *first_exponent = count - 1 + point_shift;
    return count;
}

void write_number(double value, char *text)
{
    uint64_t bits = bits_of_double(value);
    bool negative = (bits >> 63) != 0;
    uint64_t magnitude = bits & ~(UINT64_C(1) << 63);
    char *out = text;

    // Exponent all ones with a non-zero fraction is a NaN; it returns before the sign is written,
    // so a negative NaN also prints "nan".
    if (magnitude > (UINT64_C(0x7FF) << 52)) {
        std::strcpy(text, "nan");
        return;
    }
    if (negative)
        *out++ = '-';
    if (magnitude == (UINT64_C(0x7FF) << 52)) {
        std::strcpy(out, "inf");
        return;
    }
    if (magnitude == 0) {
        std::strcpy(out, "0");
        return;
    }

    static char digits[1200];
    int first_exponent;
    int count = exact_digits(magnitude, digits, &first_exponent);

    const int precision = 6;
    if (count > precision) {
        // Only the seventh digit decides, so an exact tie rounds away from zero: 123456.5 becomes
        // 123457.
        bool up = digits[precision] >= '5';
        count = precision;
        for (int i = precision - 1; up && i >= 0; i--) {
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                digits[i]++;
                up = false;
            }
        }
        if (up) {  // 999999.5 -> 1000000
            digits[0] = '1';
            first_exponent++;
        }
    }
    while (count > 1 && digits[count - 1] == '0')
        count--;

    // The form is chosen on the exponent after rounding, so 999999.5 prints as 1e+006.
    if (first_exponent < -4 || first_exponent >= precision) {
        *out++ = digits[0];
        if (count > 1) {
            *out++ = '.';
            for (int i = 1; i < count; i++)
                *out++ = digits[i];
        }
        *out++ = 'e';
        *out++ = first_exponent < 0 ? '-' : '+';
        int power = first_exponent < 0 ? -first_exponent : first_exponent;
        // Always three exponent digits; a double's decimal exponent stays between -324 and 308, so
        // three suffice.
        out[0] = (char)('0' + power / 100);
        out[1] = (char)('0' + power / 10 % 10);
        out[2] = (char)('0' + power % 10);
        out[3] = '\0';
        return;
    }
    if (first_exponent < 0) {
        *out++ = '0';
        *out++ = '.';
        // Writes the zeros between the point and the first digit: 0.00125 has first exponent -3
        // and becomes "0.00125".
        for (int i = -1; i > first_exponent; i--)
            *out++ = '0';
        for (int i = 0; i < count; i++)
            *out++ = digits[i];
    } else {
        for (int i = 0; i <= first_exponent; i++)
            *out++ = i < count ? digits[i] : '0';
        if (count > first_exponent + 1) {
            *out++ = '.';
            for (int i = first_exponent + 1; i < count; i++)
                *out++ = digits[i];
        }
    }
    *out = '\0';
}
