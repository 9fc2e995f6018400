// Long use of the real program, as a stubborn user would give it: runs of
// "Générer !" with valid, absurd and empty fields, the credits and riddle
// dialogs opened and closed over and over, and bâtons awarded to score
// files through the Save dialog. Each action is checked (the box, the
// texts, the dialog gone) so the program must keep working, not just live.
//
// Samples are taken by tests/soak/soak.sh, which reads the program's memory from
// the Linux side: at each sampling point this driver prints a "sample" line
// (actions so far, the program's kernel handles, the distinct button images
// seen) and waits for one line on its input before going on ("go"), or
// ends the run ("stop"), so every sample is taken with all dialogs closed.
//
// Usage: soak_driver.exe SECONDS SAMPLE_SECONDS FOLDER [--no-wait]
//   SECONDS is the longest the run may take; the sampler may stop it sooner.
//   FOLDER (a Unix or Windows path) receives the program's copy and, in a
//   folder "scores" of its own, the score files; --no-wait prints samples
//   without waiting for the sampler.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "resource_ids.h"
#include "riddle/score_award.h"
#include "tests/calc/design_examples.h"
#include "tests/windows_driver/driver.h"
#include "tests/windows_driver/main_form.h"

namespace {

// How long one step (a box, a dialog, a text) may take before the run
// fails: on a machine whose load is thirty-odd, an award through the Save
// dialog was seen to take 27 s, so a minute tells a hang from slowness.
const int step_timeout_ms = 60000;

const char unchanged[] = "?";
const char credits_caption[] = "Votez ZUZ KX737 !!!";
const char riddle_caption[] = "Enigme ={)";
const char save_title[] = "Selectione le fichier des batons cryptées ou entre ton nom !";
const int save_file_name_combo = 0x47C;

// Absurd texts on top of the worked examples (which already hold zeros,
// negatives, 1e999 and empty fields), put in one field of the first
// example at a time. Their expected answer is the design procedure's own
// for those texts: the examples pin the procedure down, here it is the
// window that must keep answering.
const char *const absurd_texts[] = {
    "-1e308", "abc", "1e-400", "99999999999999999999999999999999", ".", "+-3", "2.4.5", "0x1F", "\t 7 \t",
};

struct Soak {
    driver::App app;
    std::string folder;  // Windows path, no trailing separator
    long actions = 0;
    long saves = 0;  // Save dialogs confirmed
    std::set<LRESULT> images;  // distinct button images seen in the dialogs
    std::string failure;
};

Soak soak;

std::string windows_path(std::string path)
{
    for (char &c : path)
        if (c == '/')
            c = '\\';
    if (!path.empty() && path[0] == '\\')
        path = "Z:" + path;
    while (path.size() > 3 && path.back() == '\\')
        path.pop_back();
    return path;
}

DWORD pid()
{
    return soak.app.process.dwProcessId;
}

bool fail(const std::string &what)
{
    if (soak.failure.empty())
        soak.failure = what;
    return false;
}

bool program_alive()
{
    return WaitForSingleObject(soak.app.process.hProcess, 0) == WAIT_TIMEOUT;
}

// The program's thread answers sent messages only between frames of its
// panel, so waits here read captions and static texts the way
// GetWindowText does for another process's window (no message sent), and
// poll often: the rate of actions is what makes a leak show.
const int poll_ms = 2;

std::string caption_of(HWND window)
{
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string class_of(HWND window)
{
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// A visible top-level dialog of the program with this caption, or null.
// A message box is a dialog with OK and the static 0xFFFF; the Save
// dialog has the file name combo 0x47C.
enum DialogKind { any_dialog, message_box };

HWND find_dialog(const std::string &caption, DialogKind kind)
{
    for (HWND w : driver::process_windows(pid())) {
        if (!IsWindowVisible(w) || class_of(w) != "#32770" || caption_of(w) != caption)
            continue;
        bool is_box = GetDlgItem(w, IDOK) && GetDlgItem(w, 0xFFFF) && !GetDlgItem(w, 0x47C);
        if (kind == any_dialog || is_box)
            return w;
    }
    return nullptr;
}

HWND wait_dialog(const std::string &caption, DialogKind kind = any_dialog)
{
    for (int waited = 0; waited < step_timeout_ms; waited += poll_ms) {
        if (HWND w = find_dialog(caption, kind))
            return w;
        Sleep(poll_ms);
    }
    return nullptr;
}

bool wait_gone(HWND window)
{
    for (int waited = 0; waited < step_timeout_ms; waited += poll_ms) {
        if (!IsWindow(window) || !IsWindowVisible(window))
            return true;
        Sleep(poll_ms);
    }
    return false;
}

bool close_box(const char *caption, const char *text)
{
    HWND box = wait_dialog(caption, message_box);
    if (!box)
        return fail(std::string("no message box \"") + caption + "\"");
    std::string shown = caption_of(GetDlgItem(box, 0xFFFF));
    if (text && shown != text)
        return fail("message box says \"" + shown + "\", not \"" + text + "\"");
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    if (!wait_gone(box))
        return fail(std::string("message box \"") + caption + "\" did not close");
    return true;
}

// The two button images of a dialog: both must be there.
bool note_images(HWND dialog, int first, int second)
{
    for (int button : {first, second}) {
        LRESULT image = SendDlgItemMessageA(dialog, button, BM_GETIMAGE, IMAGE_ICON, 0);
        if (!image)
            return fail("button " + std::to_string(button) + " has no image");
        soak.images.insert(image);
    }
    return true;
}

// An edit control's text: one message (the control keeps its text itself).
std::string field_text(int control)
{
    char text[number_text_size + 8] = {};
    DWORD_PTR copied = 0;
    // Waits for a busy program rather than reading an empty text.
    if (!SendMessageTimeoutA(GetDlgItem(soak.app.main, control), WM_GETTEXT, sizeof text,
                             reinterpret_cast<LPARAM>(text), SMTO_NORMAL, step_timeout_ms, &copied))
        return "(no answer)";
    return text;
}

// What the driver last put in each input field: only changes are sent.
std::string inputs_set[design_input_count] = {"\x01", "\x01", "\x01", "\x01", "\x01", "\x01", "\x01"};

// One "Générer !" with the seven texts; expected gives the run's answer.
bool calculate(const char *const text[design_input_count], const RunCase &expected)
{
    HWND main = soak.app.main;
    for (int field = 0; field < design_input_count; field++) {
        std::string wanted = text[field] ? text[field] : "";
        if (wanted != inputs_set[field]) {
            driver::set_item_text(main, input_controls[field], wanted);
            inputs_set[field] = wanted;
        }
    }
    // The last result field is written last: marked, it tells when the
    // run is over.
    driver::set_item_text(main, IDC_OUTPUT_TEETH, unchanged);
    driver::click(main, IDC_GENERATE);
    if (expected.message && !close_box("/!\\ Attention ! /!\\", expected.message))
        return false;
    soak.actions++;
    if (expected.outcome == design_field_empty)
        return true;  // nothing is written: the closed box is the answer
    for (int waited = 0; field_text(IDC_OUTPUT_TEETH) == unchanged; waited += poll_ms) {
        if (waited > step_timeout_ms)
            return fail(std::string("no results for \"") + expected.name + "\"");
        Sleep(poll_ms);
    }
    for (int result = 0; result < design_result_count; result++) {
        std::string shown = field_text(result_controls[result]);
        if (shown != expected.result[result])
            return fail(std::string("\"") + expected.name + "\": field " + std::to_string(result_controls[result]) +
                        " shows \"" + shown + "\", not \"" + expected.result[result] + "\"");
    }
    return true;
}

bool calculate_example(int index)
{
    const RunCase &c = run_cases[index % (sizeof run_cases / sizeof run_cases[0])];
    return calculate(c.text, c);
}

// An absurd text in one field of the first example, the fields and texts
// taken in turn (7 and 9 share no factor: every pair comes up).
bool calculate_absurd(int index)
{
    const int absurd_count = sizeof absurd_texts / sizeof absurd_texts[0];
    const RunCase &base = run_cases[0];
    const char *text[design_input_count];
    for (int field = 0; field < design_input_count; field++)
        text[field] = base.text[field];
    text[index % design_input_count] = absurd_texts[index % absurd_count];
    DesignRun run;
    run_design(text, &run);
    RunCase expected{};
    expected.name = absurd_texts[index % absurd_count];
    expected.outcome = run.outcome;
    expected.message = run.message;
    for (int result = 0; result < design_result_count; result++)
        expected.result[result] = run.result_text[result];
    return calculate(text, expected);
}

HWND open_dialog(int button, const char *caption)
{
    driver::click(soak.app.main, button);
    HWND dialog = wait_dialog(caption);
    if (!dialog)
        fail(std::string("dialog \"") + caption + "\" did not open");
    return dialog;
}

// The credits: opened, now and then the broken button tried, closed by voting.
bool credits(int index)
{
    HWND dialog = open_dialog(IDC_HEROES, credits_caption);
    if (!dialog || !note_images(dialog, IDC_VOTE, IDC_NEVER))
        return false;
    if (index % 10 == 0) {
        driver::click(dialog, IDC_NEVER);
        if (!close_box("Non Merci !", nullptr))
            return false;
    }
    driver::click(dialog, IDC_VOTE);
    if (!wait_gone(dialog))
        return fail("the credits did not close");
    soak.actions++;
    return true;
}

// The riddle: a wrong answer or "42" now and then, closed by "lol".
bool riddle(int index)
{
    HWND dialog = open_dialog(IDC_RIDDLE, riddle_caption);
    if (!dialog || !note_images(dialog, IDC_KNOW_ANSWER, IDC_LOL))
        return false;
    if (index % 4 == 1) {
        driver::set_item_text(dialog, IDC_ANSWER, "trente");
        driver::click(dialog, IDC_KNOW_ANSWER);
        if (!close_box("eh non...", "Mauvaise réponse..."))
            return false;
    }
    driver::click(dialog, IDC_LOL);
    if (!wait_gone(dialog))
        return fail("the riddle did not close");
    soak.actions++;
    return true;
}

// A right answer saved to score file `slot`: the first award creates it (a
// congratulation box), the second is refused (a status line), then the
// file is removed so the next award creates it again.
bool award(int index)
{
    const int slots = 3;
    int slot = index / 2 % slots;
    bool creates = index % 2 == 0;
    std::string path = soak.folder + "\\scores\\score" + std::to_string(slot);
    if (creates)
        DeleteFileA(path.c_str());

    HWND dialog = open_dialog(IDC_RIDDLE, riddle_caption);
    if (!dialog || !note_images(dialog, IDC_KNOW_ANSWER, IDC_LOL))
        return false;
    driver::set_item_text(dialog, IDC_ANSWER, "xxx");
    SetWindowTextA(GetDlgItem(soak.app.main, IDC_STATUS), "");
    driver::click(dialog, IDC_KNOW_ANSWER);
    if (!close_box("Contragulations !", nullptr))
        return false;
    HWND save = wait_dialog(save_title);
    if (!save)
        return fail("no Save dialog");
    HWND combo = GetDlgItem(save, save_file_name_combo);
    HWND edit = FindWindowExA(combo, nullptr, "Edit", nullptr);
    if (!edit)
        edit = FindWindowExA(FindWindowExA(combo, nullptr, "ComboBox", nullptr), nullptr, "Edit", nullptr);
    if (!edit)
        return fail("no file name field in the Save dialog");
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()), SMTO_NORMAL,
                        step_timeout_ms, &ignored);
    PostMessageA(save, WM_COMMAND, IDOK, 0);
    soak.saves++;
    if (creates) {
        if (!close_box("Contragulations !", nullptr))
            return false;
    } else {
        const char *refused = award_status_text(AWARD_ALREADY_AWARDED);
        HWND status = GetDlgItem(soak.app.main, IDC_STATUS);
        for (int waited = 0; caption_of(status) != refused; waited += poll_ms) {
            if (waited > step_timeout_ms)
                return fail("second award on " + path + " not refused");
            Sleep(poll_ms);
        }
    }
    if (!wait_gone(dialog))
        return fail("the riddle did not close after the award");
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return fail("no score file " + path);
    if (!creates)
        DeleteFileA(path.c_str());
    soak.actions++;
    return true;
}

// One round: a calculation (valid and absurd ones in turn), the credits,
// the riddle; an award every tenth round.
// Time spent per kind of action, reported at the end.
struct Timing {
    const char *name;
    double seconds;
    long count;
};
Timing timings[] = {{"calculation", 0, 0}, {"credits", 0, 0}, {"riddle", 0, 0}, {"award", 0, 0}};

bool timed(int kind, bool (*action)(int), int index)
{
    LARGE_INTEGER frequency, before, after;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&before);
    // To the driver's log: what it was doing, should it never come back.
    std::fprintf(stderr, "step %s %d\n", timings[kind].name, index);
    bool ok = action(index);
    QueryPerformanceCounter(&after);
    timings[kind].seconds += double(after.QuadPart - before.QuadPart) / double(frequency.QuadPart);
    timings[kind].count++;
    return ok;
}

bool calculation(int round)
{
    return round % 3 == 2 ? calculate_absurd(round / 3) : calculate_example(round - round / 3);
}

bool round_of_actions(int round)
{
    bool ok = timed(0, calculation, round) && timed(1, credits, round) && timed(2, riddle, round);
    if (ok && round % 10 == 9)
        ok = timed(3, award, round / 10);
    if (!ok && !program_alive())
        fail("the program ended (" + soak.failure + ")");
    return ok;
}

// The type name of a handle of this process ("Key", "File", "Event"...).
std::string handle_type(HANDLE handle)
{
    typedef LONG(WINAPI * QueryObject)(HANDLE, int, void *, ULONG, ULONG *);
    static QueryObject query = reinterpret_cast<QueryObject>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryObject")));
    struct TypeName {
        USHORT length;
        USHORT maximum;
        const wchar_t *buffer;
    };
    alignas(8) unsigned char info[1024] = {};
    const int object_type_information = 2;
    if (!query || query(handle, object_type_information, info, sizeof info, nullptr) < 0)
        return "?";
    const TypeName *name = reinterpret_cast<const TypeName *>(info);
    std::string text;
    for (int i = 0; i < name->length / 2; i++)
        text += static_cast<char>(name->buffer[i]);
    return text;
}

// Kernel handles of the program, by type. GetProcessHandleCount answers 0
// under Wine, so every handle value is tried with DuplicateHandle instead:
// handles are multiples of 4 handed out lowest first, so the scan stops
// well past the last one found.
std::map<std::string, int> program_handles()
{
    std::map<std::string, int> types;
    HANDLE process = soak.app.process.hProcess;
    uintptr_t last_found = 0;
    for (uintptr_t value = 4; value < last_found + 16384; value += 4) {
        HANDLE copy = nullptr;
        if (DuplicateHandle(process, reinterpret_cast<HANDLE>(value), GetCurrentProcess(), &copy, 0, FALSE,
                            DUPLICATE_SAME_ACCESS)) {
            types[handle_type(copy)]++;
            CloseHandle(copy);
            last_found = value;
        }
    }
    return types;
}

void print_handle_types(const char *when)
{
    std::map<std::string, int> types = program_handles();
    std::printf("handles %s:", when);
    for (const auto &type : types)
        std::printf(" %s=%d", type.first.c_str(), type.second);
    std::printf("\n");
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: soak_driver SECONDS SAMPLE_SECONDS FOLDER [--no-wait]\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const double seconds = std::atof(argv[1]);
    const double sample_seconds = std::atof(argv[2]);
    soak.folder = windows_path(argv[3]);
    if (!(seconds > 0 && sample_seconds > 0)) {
        std::fprintf(stderr, "soak_driver: SECONDS and SAMPLE_SECONDS must be positive\n");
        return 2;
    }
    const bool wait_for_sampler = !(argc > 4 && std::string(argv[4]) == "--no-wait");

    CreateDirectoryA((soak.folder + "\\scores").c_str(), nullptr);
    // A copy under its own name, which the sampler finds among processes.
    std::string copy = soak.folder + "\\soak-" + std::to_string(GetCurrentProcessId()) + "-dentoplex.exe";
    if (!CopyFileA(driver::program_path().c_str(), copy.c_str(), FALSE)) {
        std::printf("failure: cannot copy the program to %s\n", copy.c_str());
        return 1;
    }
    if (!driver::start_app(soak.app, copy)) {
        std::printf("failure: the program did not start\n");
        driver::stop_app(soak.app);
        return 1;
    }
    std::printf("program %s\n", copy.c_str());

    print_handle_types("at start");
    const DWORD start = GetTickCount();
    double next_sample = 0;
    bool ok = true;
    for (int round = 0; ok; round++) {
        double elapsed = (GetTickCount() - start) / 1000.0;
        if (elapsed >= next_sample || elapsed >= seconds) {
            // Registry keys apart: Wine's Save dialog keeps one open per
            // confirmed save, so they are judged against the saves.
            std::map<std::string, int> types = program_handles();
            int handles = 0;
            for (const auto &type : types)
                handles += type.second;
            std::printf("sample actions=%ld seconds=%.1f handles=%d keys=%d saves=%ld images=%u\n", soak.actions,
                        elapsed, handles - types["Key"], types["Key"], soak.saves,
                        static_cast<unsigned>(soak.images.size()));
            // The sampler answers "go", or "stop" once it has what it needs.
            char line[64];
            if (wait_for_sampler && (!std::fgets(line, sizeof line, stdin) || std::strncmp(line, "stop", 4) == 0))
                break;
            while (next_sample <= elapsed)
                next_sample += sample_seconds;
        }
        if (elapsed >= seconds)
            break;
        ok = round_of_actions(round);
    }

    if (ok) {
        print_handle_types("at the end");
        driver::click(soak.app.main, IDC_QUIT);
        // "Quitter" ends the program with its usual 0xDEAD.
        DWORD code = driver::wait_exit(soak.app, step_timeout_ms);
        if (code != 57005) {
            ok = false;
            fail("the program did not quit cleanly (code " + std::to_string(code) + ")");
        }
    }
    std::printf("done actions=%ld\n", soak.actions);
    for (const Timing &t : timings)
        if (t.count)
            std::printf("time %s: %ld in %.1f s, %.0f ms each\n", t.name, t.count, t.seconds,
                        1000 * t.seconds / t.count);
    if (!ok)
        std::printf("failure: %s\n", soak.failure.c_str());
    driver::stop_app(soak.app);
    DeleteFileA(copy.c_str());
    return ok ? 0 : 1;
}
