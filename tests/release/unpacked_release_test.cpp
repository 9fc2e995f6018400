// The release as a user gets it: the zip unpacked (by run_unpacked.sh, in a
// fresh Wine prefix) into a folder whose path has spaces and an accent, the
// program started from there as Explorer would start it, with that folder
// as its current folder. It comes up, calculates, shows the credits, ends
// with 57005 through " Quitter", and leaves the folder as it found it.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "resource_ids.h"
#include "tests/calc/design_examples.h"
#include "tests/windows_driver/driver.h"
#include "tests/windows_driver/main_form.h"

namespace {

// Windows-1252 bytes, as the ANSI calls take them.
const char folder[] = "C:\\Program Files\\Dentoplex été\\";
const char credits_caption[] = "Votez ZUZ KX737 !!!";


// Every file and folder below dir: relative name, size and write time.
void list_folder(const std::string &dir, const std::string &prefix, std::vector<std::string> *out)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((dir + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        std::string name = found.cFileName;
        if (name == "." || name == "..")
            continue;
        out->push_back(prefix + name + " " + std::to_string(found.nFileSizeLow) + " " +
                       std::to_string(found.ftLastWriteTime.dwHighDateTime) + ":" +
                       std::to_string(found.ftLastWriteTime.dwLowDateTime));
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            list_folder(dir + name + "\\", prefix + name + "\\", out);
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

std::vector<std::string> listing()
{
    std::vector<std::string> names;
    list_folder(folder, "", &names);
    std::sort(names.begin(), names.end());
    return names;
}

std::string results(HWND main)
{
    std::string texts;
    for (int control : result_controls)
        texts += driver::item_text(main, control) + "|";
    return texts;
}

TEST(UnpackedRelease, RunsFromAFolderWithSpacesAndAnAccent)
{
    const std::vector<std::string> before = listing();
    ASSERT_NE(std::find_if(before.begin(), before.end(),
                           [](const std::string &line) { return line.rfind("dentoplex.exe ", 0) == 0; }),
              before.end())
        << "no dentoplex.exe in " << folder;
    ASSERT_TRUE(SetCurrentDirectoryA(folder));

    driver::App app;
    ASSERT_TRUE(driver::start_app(app, std::string(folder) + "dentoplex.exe")) << "main window did not appear";
    const DWORD pid = app.process.dwProcessId;

    // A calculation shows its results.
    const RunCase &example = run_cases[0];
    for (int field = 0; field < design_input_count; field++)
        driver::set_item_text(app.main, input_controls[field], example.text[field]);
    driver::click(app.main, IDC_GENERATE);
    std::string expected;
    for (const char *text : example.result)
        expected += std::string(text) + "|";
    for (int waited = 0; waited < 10000 && results(app.main) != expected; waited += 50)
        driver::pause_ms(50);
    EXPECT_EQ(results(app.main), expected);

    // The credits dialog opens, and goes with " Ok je vote !".
    driver::click(app.main, IDC_HEROES);
    HWND credits = driver::wait_window(pid, credits_caption, "#32770", 5000);
    ASSERT_NE(credits, nullptr) << "credits dialog did not open";
    driver::click(credits, IDC_VOTE);
    bool credits_gone = false;
    for (int waited = 0; waited < 5000 && !credits_gone; waited += 50) {
        credits_gone = !driver::wait_window(pid, credits_caption, "#32770", 0);
        driver::pause_ms(50);
    }
    EXPECT_TRUE(credits_gone);

    // " Quitter" is the way out.
    driver::click(app.main, IDC_QUIT);
    EXPECT_EQ(driver::wait_exit(app), 57005u);
    driver::stop_app(app);

    // Nothing written beside the program.
    SetCurrentDirectoryA("C:\\");
    EXPECT_EQ(listing(), before);
}

}  // namespace
