// The whole program with its music, and with its module damaged or gone:
// it starts, runs, shows no message and quits with 57005 every time. Run
// once as the machine is (no sound device on build machines) and once over
// ALSA's null output, where the module really plays.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "resource_ids.h"
#include "tests/windows_driver/driver.h"

namespace {

using driver::App;

const char *music_type = "RC_DATA";

BOOL CALLBACK note_language(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR found)
{
    *reinterpret_cast<WORD *>(found) = language;
    return FALSE;
}

// The bytes of the program's music resource; false when it has none.
bool music_of(const std::string &exe, std::vector<char> *bytes, WORD *language)
{
    HMODULE image = LoadLibraryExA(exe.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
    if (!image)
        return false;
    bool found = false;
    HRSRC resource = FindResourceA(image, MAKEINTRESOURCEA(IDR_MUSIC), music_type);
    if (resource) {
        const char *data = static_cast<const char *>(LockResource(LoadResource(image, resource)));
        bytes->assign(data, data + SizeofResource(image, resource));
        if (language)
            EnumResourceLanguagesA(image, music_type, MAKEINTRESOURCEA(IDR_MUSIC), note_language,
                                   reinterpret_cast<LONG_PTR>(language));
        found = true;
    }
    FreeLibrary(image);
    return found;
}

// Every resource of an image but the music, to be written again.
struct ResourceCopy {
    HMODULE image;
    HANDLE update;
    bool ok;
};

bool is_music(LPCSTR type, LPCSTR name)
{
    return !IS_INTRESOURCE(type) && lstrcmpiA(type, music_type) == 0 && IS_INTRESOURCE(name) &&
           LOWORD(reinterpret_cast<ULONG_PTR>(name)) == IDR_MUSIC;
}

BOOL CALLBACK copy_language(HMODULE image, LPCSTR type, LPCSTR name, WORD language, LONG_PTR param)
{
    ResourceCopy *copy = reinterpret_cast<ResourceCopy *>(param);
    if (is_music(type, name))
        return TRUE;
    HRSRC resource = FindResourceExA(image, type, name, language);
    void *data = LockResource(LoadResource(image, resource));
    copy->ok &= UpdateResourceA(copy->update, type, name, language, data, SizeofResource(image, resource)) != 0;
    return TRUE;
}

BOOL CALLBACK copy_name(HMODULE image, LPCSTR type, LPSTR name, LONG_PTR param)
{
    EnumResourceLanguagesA(image, type, name, copy_language, param);
    return TRUE;
}

BOOL CALLBACK copy_type(HMODULE image, LPSTR type, LONG_PTR param)
{
    EnumResourceNamesA(image, type, copy_name, param);
    return TRUE;
}

// A copy of the program whose music resource is replaced by these bytes,
// or left out when `bytes` is null (the resources are then written anew,
// since Wine does not delete a single one).
std::string program_copy(const char *name, const std::vector<char> *bytes)
{
    std::vector<char> original;
    WORD language = 0;
    EXPECT_TRUE(music_of(driver::program_path(), &original, &language));
    std::string copy = driver::output_dir() + "\\" + name;
    EXPECT_TRUE(CopyFileA(driver::program_path().c_str(), copy.c_str(), FALSE));
    HANDLE update = BeginUpdateResourceA(copy.c_str(), bytes == nullptr);
    EXPECT_NE(update, nullptr);
    if (bytes) {
        EXPECT_TRUE(UpdateResourceA(update, music_type, MAKEINTRESOURCEA(IDR_MUSIC), language,
                                    const_cast<char *>(bytes->data()), (DWORD)bytes->size()));
    } else {
        HMODULE image = LoadLibraryExA(driver::program_path().c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
        ResourceCopy others{image, update, true};
        EnumResourceTypesA(image, copy_type, reinterpret_cast<LONG_PTR>(&others));
        EXPECT_TRUE(others.ok);
        EXPECT_TRUE(EndUpdateResourceA(update, FALSE));
        FreeLibrary(image);
        return copy;
    }
    EXPECT_TRUE(EndUpdateResourceA(update, FALSE));
    return copy;
}

// Starts the program, lets it run (and play) a while, checks that it shows
// nothing but its main window, then quits it.
void run_and_quit(const std::string &exe)
{
    App app;
    ASSERT_TRUE(driver::start_app(app, exe)) << "main window did not appear";
    driver::pause_ms(3000);
    EXPECT_EQ(driver::visible_dialogs(app.process.dwProcessId), std::vector<HWND>{app.main});
    EXPECT_TRUE(driver::item_text(app.main, IDC_STATUS).empty());
    driver::click(app.main, IDC_QUIT);
    EXPECT_EQ(driver::wait_exit(app), 57005u);
    driver::stop_app(app);
}

TEST(MusicInProgram, PlaysAndQuits)
{
    std::vector<char> module;
    ASSERT_TRUE(music_of(driver::program_path(), &module, nullptr));
    ASSERT_EQ(std::string(&module[1080], 4), "M.K.");
    run_and_quit(driver::program_path());
}

TEST(MusicInProgram, DamagedModuleIsNotPlayedAndNotReported)
{
    std::vector<char> damaged;
    ASSERT_TRUE(music_of(driver::program_path(), &damaged, nullptr));
    damaged.resize(1084 + 2 * 1024 + 10);  // cut in the patterns
    std::string exe = program_copy("dentoplex_damaged_music.exe", &damaged);
    std::vector<char> seen;
    ASSERT_TRUE(music_of(exe, &seen, nullptr));
    ASSERT_EQ(seen, damaged);
    run_and_quit(exe);
}

TEST(MusicInProgram, MissingModuleIsNotReported)
{
    std::string exe = program_copy("dentoplex_no_music.exe", nullptr);
    std::vector<char> seen;
    ASSERT_FALSE(music_of(exe, &seen, nullptr));
    run_and_quit(exe);
}

}  // namespace
