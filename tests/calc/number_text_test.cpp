// Reading as atof does and writing as msvcrt's "%g" does, with the cases
// where runtimes differ or where rounding is decided far down the digits.
#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "calc/number_text.h"

namespace {

struct ReadCase {
    const char *text;
    double expected;
};

TEST(ReadNumber, TakesTheLongestDecimalPrefix)
{
    // Each case checks that reading stops at the first character that cannot extend a decimal
    // number, and that text with no digits before that point gives 0.0; for example "1e-x" keeps 1
    // because its exponent has no digit.
    const ReadCase cases[] = {
        {"2.4", 2.4},
        {"76.5", 76.5},
        {"1e3", 1000.0},
        {"1.5E-2", 0.015},
        {"2,5", 2.0},           // the comma ends the number
        {"  \t\n12.5xyz", 12.5},
        {"+3", 3.0},
        {"-.5", -0.5},
        {"5.", 5.0},
        {"1e", 1.0},            // an exponent needs a digit
        {"1e+", 1.0},
        {"1e-x", 1.0},
        {"1.2.3", 1.2},
        {"007", 7.0},
        {"0.000123", 0.000123},
        {"1e-3", 0.001},
        {"0.1", 0x1.999999999999ap-4},
        {"0x10", 0.0},          // no hexadecimal
        {"1d3", 1.0},
        {"inf", 0.0},           // no words either
        {"nan", 0.0},
        {" ", 0.0},
        {"", 0.0},
        {"-", 0.0},
        {".", 0.0},
        {"e5", 0.0},
        {"abc", 0.0},
    };
    for (const ReadCase &c : cases)
        EXPECT_EQ(read_number(c.text), c.expected) << '"' << c.text << '"';
}

TEST(ReadNumber, RoundsCorrectlyAtTheEdges)
{
    // Limits of overflow, subnormals and halfway points: "2.4703282292062328e-324" lies just above
    // half of 0x1p-1074, so it rounds up to that subnormal, while "...327e-324" lies below half
    // and gives 0.0.
    const ReadCase cases[] = {
        {"1e400", INFINITY},
        {"-1e400", -INFINITY},
        {"1e-400", 0.0},
        {"1e99999999999", INFINITY},
        {"1.7976931348623157e308", 0x1.fffffffffffffp+1023},
        {"1.7976931348623159e308", INFINITY},
        {"2.2250738585072011e-308", 0x0.fffffffffffffp-1022},
        {"2.2250738585072014e-308", 0x1p-1022},
        {"4.9406564584124654e-324", 0x0.0000000000001p-1022},
        {"2.4703282292062328e-324", 0x0.0000000000001p-1022},
        {"2.4703282292062327e-324", 0.0},  // just below half the smallest
        {"9007199254740993", 9007199254740992.0},  // tie: to even
        {"9007199254740995", 9007199254740996.0},
        {"123456789012345678901234567890", 1.2345678901234568e29},
        {"0.30000000000000004", 0x1.3333333333334p-2},
    };
    for (const ReadCase &c : cases)
        EXPECT_EQ(read_number(c.text), c.expected) << '"' << c.text << '"';
}

TEST(ReadNumber, DigitsBeyondTheKeptOnesStillBreakATie)
{
    // 2^53 + 1 is halfway between two doubles; a 1 after 800 zeros tips it.
    std::string above = "9007199254740993." + std::string(800, '0') + "1";
    // Without the trailing 1 the value is exactly 2^53 + 1, a true tie, so it must round to the
    // even neighbour 2^53.
    std::string exact = "9007199254740993." + std::string(800, '0');
    EXPECT_EQ(read_number(above.c_str()), 9007199254740994.0);
    EXPECT_EQ(read_number(exact.c_str()), 9007199254740992.0);
    // The value 1e900 is beyond the largest double and must overflow to infinity, however many
    // digits the reader keeps; 5e-901 likewise underflows to 0.0.
    std::string long_integer = "1" + std::string(900, '0');  // 1e900
    EXPECT_EQ(read_number(long_integer.c_str()), INFINITY);
    std::string long_fraction = "0." + std::string(900, '0') + "5";
    EXPECT_EQ(read_number(long_fraction.c_str()), 0.0);
}

struct WriteCase {
    double value;
    const char *expected;
};

TEST(WriteNumber, SixSignificantDigitsAsMsvcrt)
{
    // The cases pin down three-digit exponents ("1e+006"), "inf" and "nan" with NaN's sign
    // dropped, and the fixed-or-exponent choice made after rounding. For example, 999999.5 rounds
    // to 1e6, so it gets exponent form, and 0.0000999999951 rounds up to 0.0001, so it stays
    // fixed.
    const WriteCase cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {15.0, "15"},
        {100.0, "100"},
        {76.5, "76.5"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.333333"},
        {123456.0, "123456"},
        {999999.0, "999999"},
        {999999.5, "1e+006"},
        {1234567.0, "1.23457e+006"},
        {1234565.0, "1.23457e+006"},  // an exact tie goes away from zero
        {-1234565.0, "-1.23457e+006"},
        {1e6, "1e+006"},
        {2.5e-5, "2.5e-005"},
        {0.0001, "0.0001"},
        {0.00001234, "1.234e-005"},
        {0.000099999949, "9.99999e-005"},
        {0.0000999999951, "0.0001"},
        {1e300, "1e+300"},
        {3.4028234663852886e38, "3.40282e+038"},
        {0x1p-1074, "4.94066e-324"},
        {(double)2.4f, "2.4"},
        {(double)705.882355f, "705.882"},
        {INFINITY, "inf"},
        {-INFINITY, "-inf"},
        {NAN, "nan"},
        {-NAN, "nan"},
    };
    for (const WriteCase &c : cases) {
        char text[number_text_size];
        // write_number fills the caller's buffer of number_text_size chars with a NUL-terminated
        // string, which EXPECT_STREQ then compares.
        write_number(c.value, text);
        EXPECT_STREQ(text, c.expected) << c.value;
    }
}

TEST(WriteNumber, ReadsBackWithinSixDigits)
{
    // Every float's text, read again, is within half a unit of the sixth digit.
    const float values[] = {65.4498367f, 1694.11768f, 0.898284853f, 4.36332f, 3.0e-30f, 7.5e30f};
    // The tolerance is fabs(value) * 5e-6. For example, 65.4498367 is written "65.4498", an error
    // of 0.0000367, well inside 65.45 * 5e-6 ≈ 0.000327.
    for (float value : values) {
        char text[number_text_size];
        write_number(value, text);
        double back = read_number(text);
        // This compares with tolerance rather than equality, because six digits cannot hold a
        // float's full precision.
        EXPECT_NEAR(back, value, std::fabs(value) * 5e-6) << text;
    }
}

}  // namespace
