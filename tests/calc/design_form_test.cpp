// "Générer !" on a form of the test's own: which fields are read, what the
// box, status line, result fields and gears get, in which order.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "calc/design_form.h"
#include "calc/found_design.h"
#include "calc/number_text.h"
#include "tests/calc/design_examples.h"

namespace {

struct FakeForm {
    const RunCase *run;
    std::vector<std::string> log;  // what the form saw, in order
    bool out_of_memory_at_field = false;
    int failing_field = -1;
};

// The read is logged before anything else, and *text is nulled first so that both failure and an
// empty field hand back null. A non-empty text is returned as a malloc'd copy.
bool read_field(void *form, int field, char **text)
{
    FakeForm &f = *(FakeForm *)form;
    f.log.push_back("read " + std::to_string(field));
    *text = nullptr;
    if (field == f.failing_field)
        return false;
    const char *typed = f.run->text[field];
    if (!typed || !*typed)
        return true;
    *text = (char *)std::malloc(std::strlen(typed) + 1);
    std::strcpy(*text, typed);
    return true;
}

void show_warning(void *form, const char *text)
{
    ((FakeForm *)form)->log.push_back(std::string("box ") + design_warning_title + " " + text);
}

void set_status(void *form, const char *text) { ((FakeForm *)form)->log.push_back(std::string("status ") + text); }

void set_result(void *form, int result, const char *text)
{
    ((FakeForm *)form)->log.push_back("result " + std::to_string(result) + " " + text);
}

// Uses write_number into buffers of number_text_size, so the gear values are formatted like the
// result fields.
void set_gears(void *form, const DesignGears *g)
{
    // Tooth counts as integers, the rest as the result fields write numbers.
    char text[4][number_text_size];
    write_number(g->input_diameter, text[0]);
    write_number(g->output_diameter, text[1]);
    write_number(g->centre_distance, text[2]);
    write_number(g->ratio, text[3]);
    std::string all = "gears " + std::to_string(g->input_teeth) + " " + std::to_string(g->output_teeth);
    for (auto &t : text)
        all += std::string(" ") + t;
    ((FakeForm *)form)->log.push_back(all);
}

// What the run should show, built from the example's table row.
std::vector<std::string> expected_log(const RunCase &c)
{
    std::vector<std::string> log;
    int read = 0;
    for (; read < design_input_count; read++) {
        log.push_back("read " + std::to_string(read));
        if (!c.text[read] || !*c.text[read])
            break;
    }
    if (c.message)
        log.push_back(std::string("box ") + design_warning_title + " " + c.message);
    if (c.outcome == design_field_empty)
        return log;
    if (c.status)
        log.push_back(std::string("status ") + c.status);
    for (int r = 0; r < design_result_count; r++)
        log.push_back("result " + std::to_string(r) + " " + c.result[r]);
    log.push_back(std::string("gears ") + c.gears);
    return log;
}

class DesignFormRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(DesignFormRuns, ReadShowAndWriteInTheWindowsOrder)
{
    const RunCase &c = GetParam();
    // failing_field keeps its default of −1, so no read fails.
    FakeForm fake{&c, {}};
    DesignForm form = {read_field, show_warning, set_status, set_result, set_gears, &fake};
    generate_design_on_form(&form);
    EXPECT_EQ(fake.log, expected_log(c));
}

// Characters that are not letters or digits become '_', and the index keeps the names unique;
// "found at module 3" becomes found_at_module_3_0.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, DesignFormRuns, ::testing::ValuesIn(run_cases),
                         [](const ::testing::TestParamInfo<RunCase> &info) {
                             std::string name;
                             for (const char *p = info.param.name; *p; p++)
                                 name += std::isalnum((unsigned char)*p) ? *p : '_';
                             return name + "_" + std::to_string(info.index);
                         });

// A failed read of field 2 ends the run at once, with no box, status, results or gears.
TEST(DesignForm, FieldWithoutMemoryShowsNothing)
{
    FakeForm fake{&run_cases[0], {}};
    fake.failing_field = 2;
    DesignForm form = {read_field, show_warning, set_status, set_result, set_gears, &fake};
    generate_design_on_form(&form);
    EXPECT_EQ(fake.log, (std::vector<std::string>{"read 0", "read 1", "read 2"}));
}

// The drawing's design: the last run that found one, whatever came after.
TEST(DesignForm, KeepsTheLastFoundDesign)
{
    // Resets the shared global before the loop, because the outcome of each step depends on the
    // rows run before it.
    found_design = FoundDesign{};
    const RunCase *last_found = nullptr;
    for (const RunCase &c : run_cases) {
        FakeForm fake{&c, {}};
        DesignForm form = {read_field, show_warning, set_status, set_result, set_gears, &fake};
        EXPECT_EQ(generate_design_on_form(&form), c.outcome == design_found) << c.name;
        if (c.outcome == design_found)
            last_found = &c;
        SCOPED_TRACE(c.name);
        ASSERT_EQ(found_design.found, last_found != nullptr);
        if (last_found) {
            EXPECT_EQ(found_design.run.outcome, design_found);
            for (int k = 0; k < design_input_count; k++)
                EXPECT_EQ(found_design.run.inputs[k], (float)read_number(last_found->text[k]));
            EXPECT_STREQ(found_design.run.result_text[4], last_found->result[4]);
        }
    }
    EXPECT_NE(last_found, &run_cases[std::size(run_cases) - 1]) << "the table should end on a run that finds nothing";
}

}  // namespace
