// Whole runs of "Générer !" without the window: inputs in the order i, a, P,
// N, alpha, Re, s; what the run shows and what the animated gears receive.
// The same table runs natively and in the i686 build under Wine.
#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "calc/design_procedure.h"

namespace {

const char few_teeth[] = "Nombre de dents de l'engrenage d'entrée inférieur à 13, mauvais engrenage !";
const char not_whole[] = "Impossible : Nombres de dents non-entier !";

struct RunCase {
    const char *name;
    const char *text[design_input_count];
    DesignOutcome outcome;
    const char *message;                    // null: no message box
    const char *status;                     // null: status line untouched
    const char *result[design_result_count];  // fields 19, 20, 21, 23, 24, 25
    const char *gears;                      // setter arguments as texts
    const char *minimum_module;             // null: not checked
};

const RunCase run_cases[] = {
    {"found at module 3", {"2.4", "76.5", "3", "1500", "20", "300", "2"},
     design_found, nullptr, nullptr,
     {"65.4498", "45", "108", "3", "15", "36"}, "15 36 45 108 76.5 2.4", "0.898285"},
    {"too few teeth, whole counts", {"2", "21", "3", "1500", "20", "300", "2"},
     design_too_few_teeth, few_teeth, nullptr,
     {"78.5398", "14", "28", "2", "7", "14"}, "7 14 14 28 21 2", "1.7642"},
    {"too few teeth, counts not whole", {"3", "100", "5", "1450", "20", "250", "3"},
     design_too_few_teeth, few_teeth, nullptr,
     {"50.6145", "50", "150", "4", "Echec !", "Echec !"}, "12 37 50 150 100 3", "1.34277"},
    {"last module of the table", {"2.4", "1275", "3", "1500", "20", "300", "2"},
     design_found, nullptr, nullptr,
     {"65.4498", "750", "1800", "50", "15", "36"}, "15 36 750 1800 1275 2.4", nullptr},
    {"exhausted after 45 and 50", {"2.4", "1200", "3", "1500", "20", "300", "2"},
     design_exhausted, nullptr, not_whole,
     {"65.4498", "705.882", "1694.12", "50", "0", "0"}, "0 0 705.882 1694.12 1200 2.4", nullptr},
    {"minimum module above the table", {"2.4", "76.5", "100000", "100", "20", "300", "2"},
     design_exhausted, nullptr, not_whole,
     {"4.36332", "45", "108", "0", "0", "0"}, "0 0 45 108 76.5 2.4", "635.183"},
    {"zero ratio", {"0", "76.5", "3", "1500", "20", "300", "2"},
     design_exhausted, nullptr, not_whole,
     {"inf", "153", "0", "0", "0", "0"}, "0 0 153 0 76.5 0", "inf"},
    {"single space reads as 0", {" ", "76.5", "3", "1500", "20", "300", "2"},
     design_exhausted, nullptr, not_whole,
     {"inf", "153", "0", "0", "0", "0"}, "0 0 153 0 76.5 0", "inf"},
    {"zero speed", {"2.4", "76.5", "3", "0", "20", "300", "2"},
     design_exhausted, nullptr, not_whole,
     {"0", "45", "108", "0", "0", "0"}, "0 0 45 108 76.5 2.4", "inf"},
    {"zero speed and zero ratio", {"0", "76.5", "3", "0", "20", "300", "2"},
     design_exhausted, nullptr, not_whole,
     {"nan", "153", "0", "0", "0", "0"}, "0 0 153 0 76.5 0", "inf"},
    {"zero safety factor", {"2.4", "76.5", "3", "1500", "20", "300", "0"},
     design_found, nullptr, nullptr,
     {"65.4498", "45", "108", "3", "15", "36"}, "15 36 45 108 76.5 2.4", "0"},
    {"negative centre distance", {"2.4", "-76.5", "3", "1500", "20", "300", "2"},
     design_exhausted, nullptr, not_whole,
     {"65.4498", "-45", "-108", "0", "0", "0"}, "0 0 -45 -108 -76.5 2.4", "nan"},
    // d1 is infinite, d2 minus infinite: no module passes the root test.
    {"ratio of -1", {"-1", "76.5", "3", "1500", "20", "300", "2"},
     design_exhausted, nullptr, not_whole,
     {"-157.08", "inf", "-inf", "50", "0", "0"}, "0 0 inf -inf 76.5 -1", nullptr},
    // An infinite ratio: no input teeth at 3.75 mm, an undefined output count.
    {"infinite ratio by exponent", {"1e999", "76.5", "3", "1500", "20", "300", "2"},
     design_too_few_teeth, few_teeth, not_whole,
     {"0", "0", "153", "3.75", "Echec !", "Echec !"}, "0 -2147483648 0 153 76.5 inf", nullptr},
    {"comma ends the number", {"2,5", "21", "3", "1500", "20", "300", "2"},
     design_too_few_teeth, few_teeth, nullptr,
     {"78.5398", "14", "28", "2", "7", "14"}, "7 14 14 28 21 2", "1.7642"},
    {"exponent and trailing text", {"2.4", "76.5", "3", "1.5e3", "20deg", " 3e2", "2"},
     design_found, nullptr, nullptr,
     {"65.4498", "45", "108", "3", "15", "36"}, "15 36 45 108 76.5 2.4", "0.898285"},
    {"empty speed field", {"2.4", "76.5", "3", "", "20", "300", "2"},
     design_field_empty, "Entrez la vitesse d'entrée en tr/s !", nullptr,
     {"", "", "", "", "", ""}, "0 0 0 0 0 0", nullptr},
    {"empty speed field and later ones unread", {"2.4", "76.5", "3", "", nullptr, nullptr, nullptr},
     design_field_empty, "Entrez la vitesse d'entrée en tr/s !", nullptr,
     {"", "", "", "", "", ""}, "0 0 0 0 0 0", nullptr},
    {"all fields empty", {"", "", "", "", "", "", ""},
     design_field_empty, "Entrez un coefficient de réduction !", nullptr,
     {"", "", "", "", "", ""}, "0 0 0 0 0 0", nullptr},
};

std::string number(double value)
{
    char text[number_text_size];
    write_number(value, text);
    return text;
}

std::string gear_texts(const DesignGears &gears)
{
    return std::to_string(gears.input_teeth) + " " + std::to_string(gears.output_teeth) + " " +
           number(gears.input_diameter) + " " + number(gears.output_diameter) + " " +
           number(gears.centre_distance) + " " + number(gears.ratio);
}

std::string or_none(const char *text)
{
    return text ? text : "(none)";
}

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
    if (c.outcome != design_field_empty) {
        for (int i = 0; i < design_result_count; i++)
            EXPECT_STREQ(run.result_text[i], c.result[i]) << "result " << i;
        EXPECT_EQ(gear_texts(run.gears), c.gears);
    }
    if (c.minimum_module) {
        EXPECT_EQ(number(run.minimum_module), c.minimum_module);
    }
}

TEST_P(DesignRunTable, SameInputsSameRun)
{
    const RunCase &c = GetParam();
    DesignRun first, second;
    run_design(c.text, &first);
    run_design(c.text, &second);
    EXPECT_EQ(std::memcmp(first.result_text, second.result_text, sizeof first.result_text), 0);
    EXPECT_EQ(std::memcmp(&first.gears, &second.gears, sizeof first.gears), 0);
    EXPECT_EQ(first.message, second.message);
    EXPECT_EQ(first.status_text, second.status_text);
}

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
        for (int later = empty + 1; later < design_input_count; later += 2)
            text[later] = "";  // later empty fields are not reported
        DesignRun run;
        run_design(text, &run);
        EXPECT_EQ(run.outcome, design_field_empty);
        EXPECT_EQ(run.empty_field, empty);
        EXPECT_STREQ(run.message, messages[empty]) << "field " << empty;
        EXPECT_EQ(run.status_text, nullptr);
    }
}

TEST(DesignRun, MessagesAreWindows1252)
{
    // "é" is one byte 0xE9 in the program's texts.
    EXPECT_NE(std::strchr(few_teeth, '\xE9'), nullptr);
    EXPECT_NE(std::strchr(empty_field_message(4), '\xB0'), nullptr);
}

struct CountCase {
    float count;
    int32_t integer;
    bool whole;
};

TEST(DesignRun, ToothCountRules)
{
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
