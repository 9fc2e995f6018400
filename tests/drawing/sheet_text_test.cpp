// The drawing files' numbers, written from integers.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "drawing/sheet_text.h"

namespace {

// One case: the value, the digits kept after the separator, the separator character and the exact
// expected text.
struct FixedCase {
    double value;
    int decimals;
    char point;
    const char *text;
};

const FixedCase fixed_cases[] = {
    {0, 4, '.', "0"},
    {-0.0, 4, '.', "0"},
    {12.5, 4, '.', "12.5"},
    {-0.0031, 4, '.', "-0.0031"},
    {1.00004, 4, '.', "1"},              // rounds down, zeros and point dropped
    {1.00005000001, 4, '.', "1.0001"},   // rounds up
    {-2.99996, 4, '.', "-3"},            // rounds up through a carry
    {-0.00004, 4, '.', "0"},             // no minus sign on a zero
    {42.28616, 3, ',', "42,286"},
    {101.4868, 2, ',', "101,49"},
    {1234567.25, 1, ',', "1234567,3"},   // 0.25 is exact: half away from zero
    {19.0994, 0, '.', "19"},
    {1e300, 2, '.', "1000000000000"},    // held to the bound
};

TEST(SheetText, FixedNumbers)
{
    for (const FixedCase &c : fixed_cases) {
        // Each result is written into a char buffer of fixed_text_size and compared as a C string.
        char text[fixed_text_size];
        write_fixed(c.value, c.decimals, c.point, text);
        EXPECT_STREQ(text, c.text) << c.value << " to " << c.decimals;
    }
}

TEST(SheetText, BufferGrowsAndKeepsEveryByte)
{
    ByteBuffer buffer = {};
    std::string expected;
    // Many small appends make the buffer grow repeatedly, and the comparison checks that no byte
    // is lost or reordered across growth.
    for (int k = 0; k < 5000; k++) {
        // k × 7919 − 20000 is negative for k up to 2 (−20000, −12081, −4162) and reaches about
        // 39.6 million, covering signs and many digit counts.
        append_integer(&buffer, k * 7919LL - 20000);
        append_text(&buffer, ";");
        // append_millimetres must give exactly write_fixed's text with millimetre_decimals and a
        // point.
        append_millimetres(&buffer, k / 8.0);
        append_text(&buffer, "\n");
        char text[fixed_text_size];
        write_fixed(k / 8.0, millimetre_decimals, '.', text);
        expected += std::to_string(k * 7919LL - 20000) + ";" + text + "\n";
    }
    ASSERT_FALSE(buffer.failed);
    ASSERT_EQ(std::string(buffer.bytes, buffer.size), expected);
    free_bytes(&buffer);
    // free_bytes leaves the pointer null.
    EXPECT_EQ(buffer.bytes, nullptr);
}

TEST(SheetText, IntegersAtTheLimits)
{
    // LLONG_MIN has no positive counterpart in long long, the edge case a digit writer must
    // handle.
    const long long values[] = {0, -1, LLONG_MAX, LLONG_MIN};
    for (long long value : values) {
        ByteBuffer buffer = {};
        append_integer(&buffer, value);
        EXPECT_EQ(std::string(buffer.bytes, buffer.size), std::to_string(value));
        free_bytes(&buffer);
    }
}

TEST(SheetText, FailedBufferStaysFailed)
{
    ByteBuffer buffer = {};
    append_text(&buffer, "abc");
    // The buffer is marked failed by hand; later appends are then dropped while the bytes already
    // written stay.
    buffer.failed = true;
    append_text(&buffer, "def");
    EXPECT_EQ(std::string(buffer.bytes, buffer.size), "abc");
    free_bytes(&buffer);
}

}  // namespace
