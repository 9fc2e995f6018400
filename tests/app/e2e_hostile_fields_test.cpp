// What a person can put in a field, pasted or typed, in every input field of
// the main window and in the riddle's answer: a 30,000-character text (the
// edit control's limit), control characters, a 5,000-digit number. Each
// gets the program's usual answer, with no crash and no hang: for the
// seven texts the field then holds, the design procedure's message box or
// result fields and status line; for the answer, the riddle's reply. The
// program must stay alive and responsive throughout. The time of each
// answer is printed ("answered in N ms"; about a second at most on a quiet
// machine) but is a figure, not a pass mark: tests run side by side on a
// loaded machine. An answer that never comes within ten seconds fails.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "calc/design_procedure.h"
#include "resource_ids.h"
#include "riddle/riddle_answer.h"
#include "tests/windows_driver/driver.h"
#include "tests/windows_driver/main_form.h"

namespace {

using driver::App;
using driver::MessageBoxSeen;

const char *const valid_inputs[design_input_count] = {"2.4", "76.5", "3", "1500", "20", "300", "2"};
const char warning_title[] = "/!\\ Attention ! /!\\";
const char riddle_caption[] = "Enigme ={)";
const char unchanged[] = "?";
const char status_before[] = "avant";

const size_t edit_limit = 30000;  // a single-line edit control's own limit
const int answer_deadline_ms = 10000;  // a hang, not a slow machine
// After a box is closed, Wine on a bare X display waits up to two seconds
// for a window manager before the program's thread goes on.
const int after_box_deadline_ms = 5000;

// A pasted page: a number first, then prose with Windows-1252 letters,
// cut at the edit control's limit.
std::string long_text()
{
    const std::string paragraph =
        "Réducteur à engrenages droits, entraxe 76,5 mm ; puissance 3 kW à 1500 tr/min, "
        "angle de pression 20°, Re = 300 MPa, coefficient de sécurité 2. ";
    std::string text = "2.4 ";
    while (text.size() < edit_limit)
        text += paragraph;
    text.resize(edit_limit);
    return text;
}

// Every control character but the line breaks (a single-line edit keeps a
// paste up to its first line break), around a number the reader may take.
std::string control_text()
{
    std::string text = "\t\v\f 2.4";
    for (int c = 1; c < 32; c++)
        if (c != '\n' && c != '\r')
            text += static_cast<char>(c);
    text += '\x7F';
    text += "\r\n76.5";  // what follows the break stays out of the field
    return text;
}

std::string many_digits()
{
    std::string text;
    while (text.size() < 5000)
        text += "1234567890";
    return text;
}

struct Hostile {
    const char *name;
    std::string text;
};

const Hostile hostile_texts[] = {
    {"30,000 characters", long_text()},
    {"control characters", control_text()},
    {"5,000 digits", many_digits()},
};

// Puts text on the clipboard as CF_TEXT (Windows-1252 bytes).
bool set_clipboard(const std::string &text)
{
    if (!OpenClipboard(GetDesktopWindow()))
        return false;
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    char *bytes = static_cast<char *>(GlobalLock(block));
    memcpy(bytes, text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    bool ok = SetClipboardData(CF_TEXT, block) != nullptr;
    CloseClipboard();
    return ok;
}

// What a single-line edit keeps of a paste: up to the first line break,
// at most its limit.
std::string kept_of_paste(const std::string &text)
{
    size_t end = std::min(text.find_first_of("\r\n"), edit_limit);
    return text.substr(0, end);
}

LRESULT send(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    DWORD_PTR result = 0;
    SendMessageTimeoutA(window, message, wparam, lparam, SMTO_NORMAL, 60000, &result);
    return static_cast<LRESULT>(result);
}

// Pastes as Ctrl+V does, over the whole of what the field held.
void paste_into(HWND field, const std::string &text)
{
    ASSERT_TRUE(set_clipboard(text));
    send(field, EM_SETSEL, 0, -1);
    send(field, WM_PASTE, 0, 0);
}

// The characters as the keyboard's translation hands them to the field
// (an edit control wants every character: the dialog manager passes them
// on as they are). Sent, so each is handled when the call returns. The
// edit control keeps none of them under Wine (Ctrl+C copies the empty
// selection before Ctrl+V, Ctrl+Z undoes): pasted ones are what reaches
// the program, typed ones must simply change nothing of its answers.
void type_control_characters(HWND field)
{
    for (int c = 1; c < 32; c++)
        if (c != '\n' && c != '\r')  // Enter would press the default button
            send(field, WM_CHAR, c, 1);
    send(field, WM_CHAR, 0x7F, 1);
}

class HostileFields : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        app = new App;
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
        ASSERT_TRUE(program_running()) << "the program has ended";
    }

    static bool program_running() { return driver::wait_exit(*app, 0) == STILL_ACTIVE; }

    static DWORD pid() { return app->process.dwProcessId; }
    static HWND main_window() { return app->main; }
    static HWND input(int field) { return GetDlgItem(main_window(), input_controls[field]); }

    // The program's thread is back in its loop (not in a box, not waiting).
    static void wait_idle() { ASSERT_TRUE(SendMessageTimeoutA(main_window(), WM_NULL, 0, 0, 0, 10000, nullptr)); }

    static void set_valid_inputs()
    {
        for (int field = 0; field < design_input_count; field++)
            driver::set_item_text(main_window(), input_controls[field], valid_inputs[field]);
    }

    static std::string results()
    {
        std::string texts;
        for (int control : result_controls)
            texts += driver::item_text(main_window(), control) + "|";
        return texts;
    }

    static int elapsed_ms(DWORD since) { return static_cast<int>(GetTickCount() - since); }

    // The first sign of the answer (a box, or the results), for the record.
    static void answered_after(DWORD pressed)
    {
        int ms = elapsed_ms(pressed);
        std::printf("answered in %4d ms\n", ms);
    }

    // Presses "Générer !" on what the fields hold and checks the answer the
    // design procedure gives for those very texts.
    static void generate_and_check()
    {
        std::string held[design_input_count];
        const char *texts[design_input_count];
        for (int field = 0; field < design_input_count; field++) {
            held[field] = driver::item_text(main_window(), input_controls[field]);
            texts[field] = held[field].c_str();
        }
        DesignRun expected;
        run_design(texts, &expected);
        std::string expected_results;
        for (const auto &text : expected.result_text)
            expected_results += std::string(text) + "|";

        for (int control : result_controls)
            driver::set_item_text(main_window(), control, unchanged);
        driver::set_item_text(main_window(), IDC_STATUS, status_before);
        wait_idle();
        DWORD pressed = GetTickCount();
        driver::click(main_window(), IDC_GENERATE);

        int deadline = answer_deadline_ms;
        if (expected.message) {
            MessageBoxSeen box;
            ASSERT_TRUE(driver::wait_message_box(pid(), box, warning_title, answer_deadline_ms))
                << "no box at all";
            answered_after(pressed);
            EXPECT_EQ(box.text, expected.message);
            ASSERT_TRUE(driver::press_ok(box));
            deadline = after_box_deadline_ms;
        }
        if (expected.outcome == design_field_empty)
            return;
        DWORD answered = GetTickCount();
        while (driver::item_text(main_window(), IDC_OUTPUT_TEETH) == unchanged && elapsed_ms(answered) <= deadline)
            driver::pause_ms(10);
        ASSERT_NE(driver::item_text(main_window(), IDC_OUTPUT_TEETH), unchanged) << "no results in time";
        if (!expected.message)
            answered_after(pressed);
        EXPECT_EQ(results(), expected_results);
        EXPECT_EQ(driver::item_text(main_window(), IDC_STATUS),
                  expected.status_text ? expected.status_text : status_before);
        EXPECT_EQ(driver::visible_dialogs(pid()).size(), 1u) << "an unexpected box is open";
    }

    static App *app;
};

App *HostileFields::app = nullptr;

// One hostile text pasted into each input field in turn, the others valid.
void paste_into_each_input_field(const Hostile &hostile)
{
    for (int field = 0; field < design_input_count; field++) {
        SCOPED_TRACE(std::string(hostile.name) + " in field " + std::to_string(input_controls[field]));
        HostileFields::set_valid_inputs();
        paste_into(HostileFields::input(field), hostile.text);
        EXPECT_EQ(driver::item_text(HostileFields::main_window(), input_controls[field]), kept_of_paste(hostile.text));
        HostileFields::generate_and_check();
        ASSERT_TRUE(HostileFields::program_running()) << "the program ended";
    }
}

TEST_F(HostileFields, LongTextPastedIntoEachInputField)
{
    paste_into_each_input_field(hostile_texts[0]);
}

TEST_F(HostileFields, ControlCharactersPastedIntoEachInputField)
{
    paste_into_each_input_field(hostile_texts[1]);
}

TEST_F(HostileFields, ManyDigitsPastedIntoEachInputField)
{
    paste_into_each_input_field(hostile_texts[2]);
}

TEST_F(HostileFields, ControlCharactersTypedInEachInputField)
{
    ASSERT_TRUE(set_clipboard(control_text()));  // Ctrl+V among them pastes this
    for (int field = 0; field < design_input_count; field++) {
        SCOPED_TRACE("field " + std::to_string(input_controls[field]));
        set_valid_inputs();
        type_control_characters(input(field));
        generate_and_check();
        ASSERT_TRUE(program_running()) << "the program ended";
    }
}

// The riddle's replies to a wrong answer, by the answer check's verdict.
struct Reply {
    const char *box_caption;  // null: no box
    const char *box_text;
    const char *status;
};

Reply reply_for(const std::string &answer)
{
    if (answer.size() < 2)
        return {"...", "Stupid : Tu n'as rien entré...", "Stupid : Tu n'as rien entré..."};
    std::string folded = answer;
    switch (judge_riddle_answer(&folded[0])) {
    case RIDDLE_FORTY_TWO:
        return {nullptr, nullptr, "Eh oh c'est pas le ZUZ Algebox ici !"};
    case RIDDLE_HAP:
        return {nullptr, nullptr, "Go R+V :hap:"};
    case RIDDLE_WRONG:
        return {"eh non...", "Mauvaise réponse...", "Echec : Vous n'avez pas reussi à répondre..."};
    default:
        return {"?", "a right answer is not among these cases", ""};
    }
}

TEST_F(HostileFields, PastedAndTypedIntoTheRiddlesAnswer)
{
    wait_idle();
    driver::click(main_window(), IDC_RIDDLE);
    HWND riddle = driver::wait_window(pid(), riddle_caption, "#32770");
    ASSERT_NE(riddle, nullptr);
    HWND answer = GetDlgItem(riddle, IDC_ANSWER);

    struct Entry {
        const char *name;
        std::string pasted;
        bool typed_controls;
    };
    const Entry entries[] = {
        {"30,000 characters", hostile_texts[0].text, false},
        {"control characters pasted", hostile_texts[1].text, false},
        {"5,000 digits", hostile_texts[2].text, false},
        {"control characters typed", "", true},
    };
    for (const Entry &entry : entries) {
        SCOPED_TRACE(entry.name);
        if (entry.typed_controls) {
            driver::set_item_text(riddle, IDC_ANSWER, "");
            ASSERT_TRUE(set_clipboard(control_text()));
            type_control_characters(answer);
        } else {
            paste_into(answer, entry.pasted);
        }
        std::string held = driver::text_of(answer);
        EXPECT_LE(held.size(), edit_limit);
        if (!entry.pasted.empty()) {
            EXPECT_EQ(held, kept_of_paste(entry.pasted));
        }
        Reply reply = reply_for(held);

        driver::set_item_text(main_window(), IDC_STATUS, status_before);
        ASSERT_TRUE(SendMessageTimeoutA(riddle, WM_NULL, 0, 0, 0, 10000, nullptr));
        DWORD pressed = GetTickCount();
        driver::click(riddle, IDC_KNOW_ANSWER);
        int deadline = answer_deadline_ms;
        if (reply.box_caption) {
            MessageBoxSeen box;
            ASSERT_TRUE(driver::wait_message_box(pid(), box, "", answer_deadline_ms)) << "no box at all";
            answered_after(pressed);
            EXPECT_EQ(box.caption, reply.box_caption);
            EXPECT_EQ(box.text, reply.box_text);
            ASSERT_TRUE(driver::press_ok(box));
            deadline = after_box_deadline_ms;
        }
        DWORD answered = GetTickCount();
        while (driver::item_text(main_window(), IDC_STATUS) != reply.status && elapsed_ms(answered) <= deadline)
            driver::pause_ms(10);
        EXPECT_EQ(driver::item_text(main_window(), IDC_STATUS), reply.status);
        if (!reply.box_caption)
            answered_after(pressed);
        EXPECT_TRUE(IsWindowVisible(riddle)) << "a wrong answer leaves the riddle open";
        ASSERT_TRUE(program_running()) << "the program ended";
    }
    driver::click(riddle, IDC_LOL);
    for (int waited = 0; waited < 5000 && IsWindowVisible(riddle); waited += 30)
        driver::pause_ms(30);
    EXPECT_FALSE(IsWindowVisible(riddle));
}

}  // namespace
