// Whole runs of "Générer !" without the window: inputs in the order i, a, P,
// N, alpha, Re, s; what the run shows and what the animated gears receive.
// The same table runs natively and in the i686 build under Wine.
#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "calc/design_procedure.h"
#include "tests/calc/design_examples.h"

namespace {

// Writes the value with the program's own write_number into a buffer of number_text_size, so
// results are compared as the text the program would show, not as raw doubles.
std::string number(double value)
{
    char text[number_text_size];
    write_number(value, text);
    return text;
}

// Joins the two tooth counts and the four written gear values with spaces, so that a single
// EXPECT_EQ checks all six values and prints every one of them on a mismatch.
std::string gear_texts(const DesignGears &gears)
{
    return std::to_string(gears.input_teeth) + " " + std::to_string(gears.output_teeth) + " " +
           number(gears.input_diameter) + " " + number(gears.output_diameter) + " " +
           number(gears.centre_distance) + " " + number(gears.ratio);
}

// Turns a null pointer into "(none)", so two C strings that may each be null can be compared as
// std::string; building a std::string from a null pointer is undefined.
std::string or_none(const char *text)
{
    return text ? text : "(none)";
}

// gtest calls this to print a parameter in failure output, so a failing case is shown by its name
// rather than as raw bytes.
void PrintTo(const RunCase &c, std::ostream *out)
{
    *out << c.name;
}

class DesignRunTable : public testing::TestWithParam<RunCase> {};

TEST_P(DesignRunTable, ShowsWhatTheRunShows)
{
    const RunCase &c = GetParam();
    DesignRun run;
    run_design(c.text, &run);
    EXPECT_EQ(run.outcome, c.outcome);
    EXPECT_EQ(or_none(run.message), or_none(c.message));
    EXPECT_EQ(or_none(run.status_text), or_none(c.status));
    // Cases where a field is empty are not checked for result texts or gears; only the outcome,
    // the message and the missing status are checked.
    if (c.outcome != design_field_empty) {
        for (int i = 0; i < design_result_count; i++)
            EXPECT_STREQ(run.result_text[i], c.result[i]) << "result " << i;
        EXPECT_EQ(gear_texts(run.gears), c.gears);
    }
    // The minimum module is checked only when the case gives a text for it (non-null).
    if (c.minimum_module) {
        EXPECT_EQ(number(run.minimum_module), c.minimum_module);
    }
}

// Two runs on the same inputs must give byte-identical result storage and gears. Message and
// status are compared as pointers, so both runs must return the very same strings.
TEST_P(DesignRunTable, SameInputsSameRun)
{
    const RunCase &c = GetParam();
    DesignRun first, second;
    run_design(c.text, &first);
    run_design(c.text, &second);
    // memcmp compares the whole result_text storage byte for byte, not just up to each text's end.
    EXPECT_EQ(std::memcmp(first.result_text, second.result_text, sizeof first.result_text), 0);
    EXPECT_EQ(std::memcmp(&first.gears, &second.gears, sizeof first.gears), 0);
    EXPECT_EQ(first.message, second.message);
    EXPECT_EQ(first.status_text, second.status_text);
}

// gtest test names may hold only letters, digits and '_', so every other byte becomes '_'. The
// cast to unsigned char keeps isalnum defined for bytes above 127, such as 0xE9.
INSTANTIATE_TEST_SUITE_P(Examples, DesignRunTable, testing::ValuesIn(run_cases),
                         [](const testing::TestParamInfo<RunCase> &info) {
                             std::string name;
                             for (const char *p = info.param.name; *p; p++)
                                 name += isalnum((unsigned char)*p) ? *p : '_';
                             return name;
                         });

TEST(DesignRun, FirstEmptyFieldNamesItsQuantity)
{
    const char *const messages[design_input_count] = {
        "Entrez un coefficient de réduction !",
        "Entrez l'entraxe !",
        "Entrez la puissance transmise !",
        "Entrez la vitesse d'entrée en tr/s !",
        "Entrez l'angle d'incidence en ° !",
        "Entrez la résistance élastique !",
        "Entrez un coefficient de sécurité !",
    };
    for (int empty = 0; empty < design_input_count; empty++) {
        const char *text[design_input_count] = {"2.4", "76.5", "3", "1500", "20", "300", "2"};
        text[empty] = "";
        // Blanks every second field after the empty one. For example, empty = 1 blanks fields 1,
        // 2, 4 and 6, and the run must still name field 1.
        for (int later = empty + 1; later < design_input_count; later += 2)
            text[later] = "";  // later empty fields are not reported
        DesignRun run;
        run_design(text, &run);
        EXPECT_EQ(run.outcome, design_field_empty);
        EXPECT_EQ(run.empty_field, empty);
        EXPECT_STREQ(run.message, messages[empty]) << "field " << empty;
        // An empty field stops the run before any status text is chosen.
        EXPECT_EQ(run.status_text, nullptr);
    }
}

// The messages are single-byte texts, so strchr can find a single-character letter such as 'é' or
// '°' as one byte.
TEST(DesignRun, MessagesAreWindows1252)
{
    // "é" is one byte 0xE9 in the program's texts.
    EXPECT_NE(std::strchr(few_teeth, '\xE9'), nullptr);
    EXPECT_NE(std::strchr(empty_field_message(4), '\xB0'), nullptr);
}

// One tooth-count input, the integer that tooth_count_integer must give for it, and whether
// tooth_count_is_whole accepts it.
struct CountCase {
    float count;
    int32_t integer;
    bool whole;
};

TEST(DesignRun, ToothCountRules)
{
    // Conversion truncates toward zero: 16.3636 gives 16 and -12.5 gives -12. 2147483520 is the
    // largest float below 2^31 and converts exactly. The values 2^31, infinity and NaN do not fit
    // and all give INT32_MIN, not whole. -2^31 fits and is whole, and -0.0 gives 0, also whole.
    const CountCase cases[] = {
        {15.0f, 15, true},
        {16.3636f, 16, false},
        {-12.5f, -12, false},
        {-0.0f, 0, true},
        {2147483520.0f, 2147483520, true},
        {2147483648.0f, INT32_MIN, false},
        {-2147483648.0f, INT32_MIN, true},
        {INFINITY, INT32_MIN, false},
        {NAN, INT32_MIN, false},
    };
    for (const CountCase &c : cases) {
        EXPECT_EQ(tooth_count_integer(c.count), c.integer) << c.count;
        EXPECT_EQ(tooth_count_is_whole(c.count), c.whole) << c.count;
    }
}

}  // namespace
