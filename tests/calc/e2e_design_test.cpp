// "Générer !" through the real main window under Wine: fields typed or set,
// the button clicked or Enter pressed in a field, the result fields, the
// status line and the message boxes read as a person would see them.
#include <string>

#include <gtest/gtest.h>

#include "resource_ids.h"
#include "tests/calc/design_examples.h"
#include "tests/windows_driver/driver.h"
#include "tests/windows_driver/main_form.h"

namespace {

using driver::App;
using driver::MessageBoxSeen;

// The caption that expect_warning requires on every warning box.
const char warning_title[] = "/!\\ Attention ! /!\\";
// Written into the outputs before a run, to see what the run changed.
const char unchanged[] = "?";
// Written into the status line before a run; if the line still reads this afterwards, the run left
// the status line untouched.
const char status_before[] = "avant";

// first_example holds the inputs of run_cases[0]. exhausted_example differs only in the centre
// distance (1200), and its run ends with the not_whole status.
const char *const first_example[design_input_count] = {"2.4", "76.5", "3", "1500", "20", "300", "2"};
const char *const exhausted_example[design_input_count] = {"2.4", "1200", "3", "1500", "20", "300", "2"};

enum Press { by_click, by_enter };

// A single application instance is shared by every test in the suite through the static app. Each
// test must begin with the main window as the only visible dialog.
class DesignWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        app = new App;
        // If start_app fails, app stays allocated but main may be unset; the ASSERT in SetUp then
        // fails each test.
        ASSERT_TRUE(driver::start_app(*app)) << "main window did not appear";
    }
    static void TearDownTestSuite()
    {
        driver::stop_app(*app);
        delete app;
        app = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(app && app->main);
        // A message box left open by an earlier failing test fails this check, so it cannot be
        // mistaken for the next test's box.
        ASSERT_TRUE(driver::visible_dialogs(pid()).size() == 1) << "a box is still open";
    }

    static DWORD pid() { return app->process.dwProcessId; }
    static HWND main_window() { return app->main; }

    static void set_inputs(const char *const text[design_input_count])
    {
        // A null entry is typed as an empty field, so callers can mark a field empty with nullptr.
        for (int field = 0; field < design_input_count; field++)
            driver::set_item_text(main_window(), input_controls[field], text[field] ? text[field] : "");
    }

    static void mark_outputs()
    {
        for (int control : result_controls)
            driver::set_item_text(main_window(), control, unchanged);
        driver::set_item_text(main_window(), IDC_STATUS, status_before);
    }

    // by_enter gives the focus to the last input field and presses Return there, instead of
    // clicking the button.
    static void press_generate(Press press)
    {
        if (press == by_click) {
            driver::click(main_window(), IDC_GENERATE);
        } else {
            driver::focus_control(main_window(), IDC_SAFETY_FACTOR);
            driver::press_key(VK_RETURN);
        }
    }

    // The status line is written before the fields and field 25 last.
    static bool wait_for_results()
    {
        // Polls every 30 ms and gives up after about 5 s of pauses; time spent reading the text is
        // not counted toward the limit.
        for (int waited = 0; waited < 5000; waited += 30) {
            if (driver::item_text(main_window(), IDC_OUTPUT_TEETH) != unchanged)
                return true;
            driver::pause_ms(30);
        }
        return false;
    }

    // All result texts are joined with '|', so a single comparison covers every field and the
    // failure shows which one differs.
    static std::string results()
    {
        std::string texts;
        for (int control : result_controls)
            texts += driver::item_text(main_window(), control) + "|";
        return texts;
    }

    static std::string expected_results(const RunCase &c)
    {
        std::string texts;
        for (const char *text : c.result)
            texts += std::string(text) + "|";
        return texts;
    }

    static std::string unchanged_results()
    {
        std::string texts;
        for (int i = 0; i < design_result_count; i++)
            texts += std::string(unchanged) + "|";
        return texts;
    }

    static void expect_warning(const MessageBoxSeen &box, const char *text)
    {
        EXPECT_EQ(box.caption, warning_title);
        EXPECT_EQ(box.text, text);
        // The box must be owned by the main window, not stand on its own.
        EXPECT_EQ(GetWindow(box.window, GW_OWNER), main_window());
    }

    // One run of an example, pressing the button as asked.
    static void run_example(const RunCase &c, Press press)
    {
        SCOPED_TRACE(c.name);
        set_inputs(c.text);
        mark_outputs();
        press_generate(press);
        // With a message, the box appears before any result is written, and the run continues only
        // after OK is pressed.
        if (c.message) {
            MessageBoxSeen box;
            ASSERT_TRUE(driver::wait_message_box(pid(), box, "", 5000)) << "no message box";
            expect_warning(box, c.message);
            // The run waits for the box: nothing is written yet.
            EXPECT_EQ(results(), unchanged_results());
            EXPECT_TRUE(driver::press_ok(box));
        }
        if (c.outcome == design_field_empty) {
            // An empty field changes nothing, so there is no change to wait for; a fixed 300 ms
            // pause comes before checking that everything is still unchanged.
            driver::pause_ms(300);
            EXPECT_EQ(results(), unchanged_results());
            EXPECT_EQ(driver::item_text(main_window(), IDC_STATUS), status_before);
        } else {
            ASSERT_TRUE(wait_for_results()) << "the result fields did not change";
            EXPECT_EQ(results(), expected_results(c));
            // A case without a status expects the status line to still hold status_before.
            EXPECT_EQ(driver::item_text(main_window(), IDC_STATUS), c.status ? c.status : status_before);
        }
        EXPECT_EQ(driver::visible_dialogs(pid()).size(), 1u) << "an unexpected box is open";
    }

    static App *app;
};

App *DesignWindow::app = nullptr;

TEST_F(DesignWindow, EveryExampleByClick)
{
    for (const RunCase &c : run_cases)
        run_example(c, by_click);
}

TEST_F(DesignWindow, ExamplesByEnterInAField)
{
    for (const RunCase &c : run_cases) {
        // Enter is tried only for cases that find gears or show a box; other outcomes are run by
        // click only.
        if (c.outcome == design_found || c.message != nullptr)
            run_example(c, by_enter);
    }
}

TEST_F(DesignWindow, TypedInputs)
{
    const char *const empty[design_input_count] = {"", "", "", "", "", "", ""};
    set_inputs(empty);
    mark_outputs();
    // Key by key, as typed on the keyboard: 2.4 76.5 3 1500 20 300 2.
    const WORD keys[design_input_count][5] = {
        {'2', VK_OEM_PERIOD, '4'}, {'7', '6', VK_OEM_PERIOD, '5'}, {'3'},
        {'1', '5', '0', '0'}, {'2', '0'}, {'3', '0', '0'}, {'2'},
    };
    for (int field = 0; field < design_input_count; field++) {
        driver::focus_control(main_window(), input_controls[field]);
        for (WORD key : keys[field]) {
            if (key)
                driver::press_key(key);
        }
        // A busy program takes the keys late: the focus moves on only once
        // the field holds them all, or a key would land in the next field.
        for (DWORD start = GetTickCount(); GetTickCount() - start < 30000; driver::pause_ms(20)) {
            if (driver::item_text(main_window(), input_controls[field]) == first_example[field])
                break;
        }
    }
    for (int field = 0; field < design_input_count; field++)
        ASSERT_EQ(driver::item_text(main_window(), input_controls[field]), first_example[field]);
    // The focus is still on the last field, so Return triggers the run as in by_enter.
    driver::press_key(VK_RETURN);
    ASSERT_TRUE(wait_for_results());
    EXPECT_EQ(results(), expected_results(run_cases[0]));
    driver::pause_ms(200);
    driver::save_png(main_window(), driver::output_dir() + "\\design_typed.png");
}

// A run that ends in not_whole sets the status line, and a later successful run must leave that
// status in place.
TEST_F(DesignWindow, StatusLineSurvivesALaterSuccess)
{
    set_inputs(exhausted_example);
    mark_outputs();
    press_generate(by_click);
    ASSERT_TRUE(wait_for_results());
    EXPECT_EQ(driver::item_text(main_window(), IDC_STATUS), not_whole);

    set_inputs(first_example);
    // Only the result fields are marked here, not the status line, so finding not_whole afterwards
    // shows that the second run did not clear it.
    for (int control : result_controls)
        driver::set_item_text(main_window(), control, unchanged);
    press_generate(by_click);
    ASSERT_TRUE(wait_for_results());
    EXPECT_EQ(results(), expected_results(run_cases[0]));
    EXPECT_EQ(driver::item_text(main_window(), IDC_STATUS), not_whole);
}

TEST_F(DesignWindow, EachEmptyFieldIsReportedAndChangesNothing)
{
    for (int empty = 0; empty < design_input_count; empty++) {
        const char *text[design_input_count] = {"2.4", "76.5", "3", "1500", "20", "300", "2"};
        text[empty] = nullptr;
        set_inputs(text);
        mark_outputs();
        // Even-numbered fields are tried by click and odd-numbered ones by Enter, so both ways
        // report each empty field.
        press_generate(empty % 2 ? by_enter : by_click);
        MessageBoxSeen box;
        ASSERT_TRUE(driver::wait_message_box(pid(), box, "", 5000)) << "field " << empty;
        expect_warning(box, empty_field_message(empty));
        EXPECT_TRUE(driver::press_ok(box));
        driver::pause_ms(300);
        EXPECT_EQ(results(), unchanged_results()) << "field " << empty;
        EXPECT_EQ(driver::item_text(main_window(), IDC_STATUS), status_before);
        EXPECT_EQ(driver::visible_dialogs(pid()).size(), 1u);
    }
}

TEST_F(DesignWindow, SameInputsTwiceSameTexts)
{
    // The inputs are set once and the run happens twice. Both passes wait for the box with the
    // warning caption before reading results.
    set_inputs(run_cases[2].text);
    std::string first, second;
    for (std::string *texts : {&first, &second}) {
        mark_outputs();
        press_generate(by_click);
        MessageBoxSeen box;
        ASSERT_TRUE(driver::wait_message_box(pid(), box, warning_title, 5000));
        EXPECT_TRUE(driver::press_ok(box));
        ASSERT_TRUE(wait_for_results());
        *texts = results() + driver::item_text(main_window(), IDC_STATUS);
    }
    EXPECT_EQ(first, second);
}

}  // namespace
