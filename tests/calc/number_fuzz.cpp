// Differential fuzzing of the number texts against glibc, whose strtod and
// printf are exact: read_number against strtod, write_number against "%g".
// Inputs are generated to reach the hard cases (long digit strings, exact
// and near halfway points, exponents near the limits, subnormals, signs,
// white space, junk after the number, huge exponents), each from the seed
// and its index, so that any difference can be replayed.
//
// Where the two sides differ by design, the reference is mapped, and every
// mapped input is counted:
//  - reading: the program reads decimal numbers only; glibc also reads
//    hexadecimal numbers, infinities and NaNs ("0x1p3", "inf", "nan(1)").
//    There the reference is strtod of the text cut before the letter that
//    starts such a form: "0" for "0x1p3", nothing (0) for "-inf".
//  - writing: glibc writes two exponent digits where msvcrt writes three
//    (e+06 -> e+006); glibc writes "-nan" for a NaN with its sign bit set,
//    the program "nan" for every NaN; glibc breaks an exact tie on the
//    sixth significant digit to even, msvcrt (and the program) away from
//    zero, so for an exact tie the reference is glibc's "%g" of the next
//    double away from zero, which rounds as the tie broken away from zero.
//
// Usage: calc_number_fuzz [--inputs N] [--seed S] [--only reader|writer]
// Exit status 0 only when no difference was found.
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "calc/number_text.h"
#include "tests/calc/glibc_reference.h"

namespace {

using Random = std::mt19937_64;

uint64_t pick(Random &random, uint64_t below)
{
    return random() % below;
}

int pick_between(Random &random, int low, int high)
{
    return low + int(pick(random, uint64_t(high - low + 1)));
}

double from_bits(uint64_t bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

uint64_t bits_of(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::string random_digits(Random &random, int count)
{
    std::string digits;
    for (int i = 0; i < count; i++)
        digits += char('0' + pick(random, 10));
    return digits;
}

// A decimal number: significant digits (first one not zero) and the power
// of ten of the first digit.
struct Decimal {
    std::string digits;
    int exponent;
};

// The exact decimal expansion of a long double (glibc prints it exactly).
Decimal exact_decimal(long double value)
{
    static char text[1300];
    std::snprintf(text, sizeof text, "%.1200Le", value);
    char *e = std::strchr(text, 'e');
    Decimal decimal{std::string(1, text[0]) + std::string(text + 2, e), std::atoi(e + 1)};
    while (decimal.digits.size() > 1 && decimal.digits.back() == '0')
        decimal.digits.pop_back();
    return decimal;
}

// A positive finite double from anywhere in the range, subnormals included.
double random_double(Random &random)
{
    for (;;) {
        double value = from_bits(random() & ~(UINT64_C(1) << 63));
        if (std::isfinite(value))
            return value;
    }
}

// Halfway between a double and the next one up (for the largest double,
// the point from which reading overflows). Exact in long double.
long double halfway_above(double value)
{
    if (value == DBL_MAX)
        return (long double)DBL_MAX + std::ldexp(1.0L, 970);
    return ((long double)value + (long double)std::nextafter(value, INFINITY)) / 2;
}

double near_limits(Random &random)
{
    static const double limits[] = {DBL_MAX, DBL_MIN, DBL_TRUE_MIN, 2 * DBL_TRUE_MIN, DBL_MIN - DBL_TRUE_MIN,
                                    1e308, 1e-308, 1e-320, 4.9e-324, 1.0, 0.1, 9007199254740992.0};
    double value = limits[pick(random, sizeof limits / sizeof limits[0])];
    int steps = pick_between(random, -3, 3);
    for (; steps < 0; steps++)
        value = std::nextafter(value, 0.0);
    for (; steps > 0 && value < DBL_MAX; steps--)
        value = std::nextafter(value, INFINITY);
    return value;
}

// The digits of a hard case: a halfway point exactly, just below it (cut
// short), just above it (a 1 far down), or the exact value of a double.
Decimal hard_decimal(Random &random)
{
    double base = pick(random, 4) == 0 ? near_limits(random) : random_double(random);
    if (pick(random, 3) == 0)
        base = std::ldexp(std::fabs(base), -pick_between(random, 0, 40));  // more subnormals
    if (base == 0)
        base = DBL_TRUE_MIN;
    bool halfway = pick(random, 4) != 0;
    Decimal decimal = exact_decimal(halfway ? halfway_above(base) : (long double)base);
    switch (pick(random, 4)) {
    case 0:  // exactly
        break;
    case 1:  // cut short: just below
        if (decimal.digits.size() > 1)
            decimal.digits.resize(1 + pick(random, decimal.digits.size() - 1));
        break;
    case 2:  // a non-zero digit far down: just above
        decimal.digits += std::string(pick(random, 40), '0') + char('1' + pick(random, 9));
        break;
    default:  // trailing zeros that change nothing
        decimal.digits += std::string(pick(random, 60), '0');
        break;
    }
    return decimal;
}

Decimal plain_decimal(Random &random)
{
    int count;
    switch (pick(random, 4)) {
    case 0:
        count = pick_between(random, 20, 1200);  // long digit strings
        break;
    case 1:
        count = pick_between(random, 16, 20);  // around double precision
        break;
    default:
        count = pick_between(random, 1, 15);
        break;
    }
    std::string digits = char('1' + pick(random, 9)) + random_digits(random, count - 1);
    int exponent;
    switch (pick(random, 4)) {
    case 0:
        exponent = pick_between(random, -345, 330);  // the whole range and beyond
        break;
    case 1:
        exponent = pick(random, 2) ? pick_between(random, 300, 312) : pick_between(random, -330, -300);
        break;
    default:
        exponent = pick_between(random, -25, 25);
        break;
    }
    return Decimal{digits, exponent};
}

// The roundtrip texts of a double, as other programs would write them.
std::string printed_double(Random &random)
{
    static const char *formats[] = {"%.17g", "%.16g", "%.15g", "%.6g", "%.17e", "%.20f", "%g", "%.0f"};
    double value = pick(random, 3) ? random_double(random) : near_limits(random);
    if (pick(random, 2))
        value = std::ldexp(std::fmod(value, 1.0) + 1.0, pick_between(random, -70, 70));
    static char text[400];
    std::snprintf(text, sizeof text, formats[pick(random, sizeof formats / sizeof formats[0])], value);
    return text;
}

std::string exponent_text(Random &random, long exponent)
{
    std::string text(1, pick(random, 2) ? 'e' : 'E');
    if (exponent < 0)
        text += '-';
    else if (pick(random, 2))
        text += '+';
    text += std::string(pick(random, 5) == 0 ? pick(random, 4) : 0, '0');
    return text + std::to_string(std::labs(exponent));
}

// Writes d1.d2d3... x 10^e in one of the ways a person or a program would.
std::string decimal_text(Random &random, const Decimal &decimal)
{
    const std::string &digits = decimal.digits;
    std::string leading_zeros(pick(random, 6) == 0 ? pick(random, 5) : 0, '0');
    int e = decimal.exponent;
    switch (pick(random, 4)) {
    case 0:
        if (e < 0 && e > -40)  // 0.000ddd
            return leading_zeros + "0." + std::string(size_t(-e - 1), '0') + digits;
        if (e >= 0 && e < 40) {  // ddd000 or ddd.ddd
            if (int(digits.size()) <= e + 1)
                return leading_zeros + digits + std::string(size_t(e + 1) - digits.size(), '0') +
                       (pick(random, 2) ? "." : "");
            return leading_zeros + digits.substr(0, size_t(e + 1)) + "." + digits.substr(size_t(e + 1));
        }
        [[fallthrough]];
    case 1: {  // point anywhere, exponent to match
        size_t point = pick(random, digits.size() + 1);
        std::string text = leading_zeros + digits.substr(0, point) + "." + digits.substr(point);
        if (text == ".")
            text = "0.";
        return text + exponent_text(random, long(e) - long(point) + 1);
    }
    case 2:  // 0.ddd e
        return leading_zeros + "0." + std::string(pick(random, 3), '0') + digits;
    default:  // dddd e, no point
        return leading_zeros + digits + exponent_text(random, long(e) - long(digits.size()) + 1);
    }
}

std::string chaos(Random &random)
{
    static const char alphabet[] = "0123456789012345678901234567890123456789..eE+-  \t\nxXiInNfFaApPyt\x01\xE9";
    std::string text;
    int length = pick_between(random, 0, 40);
    for (int i = 0; i < length; i++)
        text += alphabet[pick(random, sizeof alphabet - 1)];
    return text;
}

std::string special(Random &random)
{
    static const char *texts[] = {
        "", "-", "+", ".", "-.", "+.e5", "e5", ".e", "0", "-0", "+0", "00000", "-0.0e-999", "0e999999999",
        "1e999999999999999999999", "1e-999999999999999999999", "-1e400", "1e-400", "0.000000000000000000001e-310",
        "inf", "-inf", "+INFINITY", "nan", "-nan(123)", "NaN", "0x1p3", "0X1.8P+1", "-0x", "1x", "1e", "1e+",
        "1e-", "1.e3", "1..2", "--1", "+-1", "- 1", "1 2", "\t\n\v\f\r 7", "4.9406564584124654e-324",
        "2.4703282292062327e-324", "2.4703282292062328e-324", "1.7976931348623158e308", "1.7976931348623159e308",
        "179769313486231580793728971405301e276", "2.2250738585072011e-308", "9007199254740993",
        "9007199254740993.0000000000000000000001", "0.1", "0.30000000000000004"};
    return texts[pick(random, sizeof texts / sizeof texts[0])];
}

std::string junk(Random &random)
{
    static const char *suffixes[] = {"x", "e", "e+", "e-", "E", ".", "..", "e1.5", " 12", "abc", "0x10", "inf",
                                     "-", "+5", "\xE9", "\x01", "%", ",5", "e+-3", "d0", "f"};
    return suffixes[pick(random, sizeof suffixes / sizeof suffixes[0])];
}

std::string reader_input(Random &random)
{
    std::string body;
    switch (pick(random, 10)) {
    case 0:
    case 1:
    case 2:
        body = decimal_text(random, hard_decimal(random));
        break;
    case 3:
    case 4:
    case 5:
        body = decimal_text(random, plain_decimal(random));
        break;
    case 6:
        body = printed_double(random);
        break;
    case 7:
        body = std::to_string(random() >> pick(random, 64));  // integers, past 2^53 too
        break;
    case 8:
        return chaos(random);
    default:
        body = special(random);
        break;
    }
    std::string text;
    if (pick(random, 10) == 0)
        text += std::string(1 + pick(random, 3), " \t\n\v\f\r"[pick(random, 6)]);
    switch (pick(random, 6)) {
    case 0:
        text += '-';
        break;
    case 1:
        text += '+';
        break;
    default:
        break;
    }
    text += body;
    if (pick(random, 5) == 0)
        text += junk(random);
    return text;
}

// strtod, cut before a hexadecimal, infinity or NaN form (see the top).
double reference_reading(const std::string &text, bool *mapped)
{
    char *end;
    double value = std::strtod(text.c_str(), &end);
    size_t used = size_t(end - text.c_str());
    size_t cut = text.find_first_of("xXiInN");
    *mapped = cut < used;
    if (*mapped)
        value = std::strtod(text.substr(0, cut).c_str(), nullptr);
    return value;
}

// The digits of a tie on the sixth significant digit, seven digits ending
// in 5, as d.ddddd5 x 10^e, scaled back to a double.
double random_tie(Random &random)
{
    if (pick(random, 2)) {
        // n x 10^q with n = r x 5^-q is r / 2^-q: an exact tie.
        int q = pick_between(random, -8, -1);
        uint64_t five = 1;
        for (int i = 0; i < -q; i++)
            five *= 5;
        uint64_t low = (1000000 + five - 1) / five, high = 9999999 / five;
        if (low > high)
            return 1234565.0;
        uint64_t r = low + pick(random, high - low + 1);
        r |= 1;
        if (r * five > 9999999)
            r -= 2;
        return std::ldexp(double(r), q);
    }
    // (10k + 5) x 10^q: exact for small q >= 0, near for the others.
    std::string text = std::to_string(100000 + pick(random, 900000)) + "5e" + std::to_string(pick_between(random, -330, 300));
    return std::strtod(text.c_str(), nullptr);
}

double around_switches(Random &random)
{
    // Where the form changes (1e-4, 1e6) and where rounding carries.
    static const char *texts[] = {"9.999995e-5", "1e-4", "0.0001", "9.99999e-5", "999999.5", "999999.4999",
                                  "1e6", "999999", "9.999995e5", "99999.95", "1e-5", "1e15", "1e16", "1e21",
                                  "1e22", "0.5", "1.5", "2.5", "123456.5", "0.00001234565", "1e100", "1e-100"};
    double value = std::strtod(texts[pick(random, sizeof texts / sizeof texts[0])], nullptr);
    int steps = pick_between(random, -3, 3);
    for (; steps < 0; steps++)
        value = std::nextafter(value, 0.0);
    for (; steps > 0; steps--)
        value = std::nextafter(value, INFINITY);
    return value;
}

double writer_input(Random &random)
{
    double value;
    switch (pick(random, 8)) {
    case 0:
        return from_bits(random());  // anything: NaNs, infinities, subnormals, both signs
    case 1:
        value = std::ldexp(double(random() >> 11), pick_between(random, -110, 60));
        break;
    case 2:
    case 3: {
        value = random_tie(random);
        int steps = pick(random, 2) ? 0 : pick_between(random, -2, 2);
        for (; steps < 0; steps++)
            value = std::nextafter(value, 0.0);
        for (; steps > 0; steps--)
            value = std::nextafter(value, INFINITY);
        break;
    }
    case 4:
        value = around_switches(random);
        break;
    case 5: {
        static const double specials[] = {0.0, INFINITY, NAN, from_bits(UINT64_C(0x7FF0000000000001)),
                                          from_bits(UINT64_C(0x7FFFFFFFFFFFFFFF))};
        value = pick(random, 3) ? near_limits(random) : specials[pick(random, 5)];
        break;
    }
    case 6:
        value = float(std::ldexp(double(random() >> 40), pick_between(random, -60, 20)));
        break;
    default:
        value = double(random() >> pick(random, 64));
        break;
    }
    return pick(random, 2) ? -value : value;  // the sign bit even of a NaN
}

// glibc's "%g", mapped as told at the top.
std::string reference_writing(double value, int *mapped_nan, int *mapped_tie)
{
    if (std::isfinite(value) && value != 0 && is_exact_tie(value)) {
        ++*mapped_tie;
        value = std::nextafter(value, value * 2);
    }
    std::string result = widened_g_text(value);
    if (result == "-nan") {
        ++*mapped_nan;
        result = "nan";
    }
    return result;
}

std::string escaped(const std::string &text)
{
    std::string out;
    for (unsigned char c : text) {
        if (c >= 32 && c < 127 && c != '\\') {
            out += char(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

struct Run {
    long inputs = 0;
    long differences = 0;
    double seconds = 0;
};

Run fuzz_reader(long count, uint64_t seed)
{
    Run run;
    long mapped = 0;
    auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < count; i++) {
        Random random(seed * 0x9E3779B97F4A7C15u + uint64_t(i));
        std::string text = reader_input(random);
        bool was_mapped;
        double expected = reference_reading(text, &was_mapped);
        mapped += was_mapped;
        double got = read_number(text.c_str());
        run.inputs++;
        if (bits_of(got) != bits_of(expected)) {
            if (run.differences++ < 20)
                std::printf("reader: input %ld \"%s\": %a, strtod %a\n", i, escaped(text).c_str(), got, expected);
        }
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("read_number against strtod: %ld inputs, %ld differences, %.1f s, %.0f inputs/s "
                "(%ld hexadecimal/infinity/NaN texts cut)\n",
                run.inputs, run.differences, run.seconds, run.inputs / run.seconds, mapped);
    return run;
}

Run fuzz_writer(long count, uint64_t seed)
{
    Run run;
    int mapped_nan = 0, mapped_tie = 0;
    auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < count; i++) {
        Random random(seed * 0xD1B54A32D192ED03u + uint64_t(i));
        double value = writer_input(random);
        std::string expected = reference_writing(value, &mapped_nan, &mapped_tie);
        char got[number_text_size];
        write_number(value, got);
        run.inputs++;
        if (expected != got) {
            if (run.differences++ < 20)
                std::printf("writer: input %ld %a (bits %016llx): \"%s\", printf \"%s\"\n", i, value,
                            (unsigned long long)bits_of(value), got, expected.c_str());
        }
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("write_number against printf %%g: %ld inputs, %ld differences, %.1f s, %.0f inputs/s "
                "(%d exact ties, %d -nan mapped)\n",
                run.inputs, run.differences, run.seconds, run.inputs / run.seconds, mapped_tie, mapped_nan);
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    long inputs = 100000;
    uint64_t seed = 1;
    std::string only;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        if (option == "--inputs")
            inputs = std::atol(argv[i + 1]);
        else if (option == "--seed")
            seed = std::strtoull(argv[i + 1], nullptr, 10);
        else if (option == "--only")
            only = argv[i + 1];
        else {
            std::fprintf(stderr, "usage: %s [--inputs N] [--seed S] [--only reader|writer]\n", argv[0]);
            return 2;
        }
    }
    long differences = 0;
    if (only != "writer")
        differences += fuzz_reader(inputs, seed).differences;
    if (only != "reader")
        differences += fuzz_writer(inputs, seed).differences;
    return differences == 0 ? 0 : 1;
}
