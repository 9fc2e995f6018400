// Native only: glibc's strtod and printf are exact, so they serve as the
// reference for many generated numbers. The target build cannot rely on
// its runtime for this, which is why number_text exists.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "calc/number_text.h"
#include "tests/calc/glibc_reference.h"

namespace {

TEST(NumberTextReference, ReadingAgreesWithStrtod)
{
    std::mt19937_64 random(12345);
    for (int i = 0; i < 20000; i++) {
        std::string text;
        int digits = 1 + (int)(random() % 25);
        for (int d = 0; d < digits; d++)
            text += (char)('0' + random() % 10);
        text.insert(random() % (text.size() + 1), ".");
        if (text == ".")
            continue;
        text += "e" + std::to_string((int)(random() % 640) - 330);
        double expected = std::strtod(text.c_str(), nullptr);
        ASSERT_EQ(read_number(text.c_str()), expected) << text;
    }
}

TEST(NumberTextReference, WritingAgreesWithPrintf)
{
    std::mt19937_64 random(54321);
    for (int i = 0; i < 20000; i++) {
        uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isnan(value))
            continue;
        if (i % 2)
            value = (float)(std::ldexp((double)(bits >> 40), (int)(bits % 80) - 60));  // float sized
        char text[number_text_size];
        write_number(value, text);
        // printf breaks exact ties to even, msvcrt away from zero.
        double reference = is_exact_tie(value) ? std::nextafter(value, value * 2) : value;
        ASSERT_EQ(text, widened_g_text(reference)) << std::hexfloat << value;
    }
}

}  // namespace
