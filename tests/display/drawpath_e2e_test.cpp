// The panel's two drawing paths under Wine, frame for frame. Two test builds
// of the program hold the scene still and write their first frames, read
// back from the drawing context's back buffer just before presentation,
// into a folder the test gives them as working folder:
//  - the Windows path: the work-around off, so the display window's own
//    context draws, the one every Windows user gets;
//  - the Wine path: the hidden window's context whose frames are copied
//    onto the display window.
// The same scene must give the same pixels on both, one step per channel
// at most, and the Wine path's screen must show its frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "tests/windows_driver/driver.h"

namespace {

const int frame_count = 5;  // as many as the test builds write
const int timeout_ms = 30000;

// One frame: bottom-up BGRA rows, as OpenGL reads them.
struct Frame {
    int width = 0, height = 0;
    std::vector<unsigned char> bgra;
};

// What one run of a test build left: the window class and renderer of the
// context that drew, its frames, the panel on screen, and how it ended.
struct PathRun {
    std::string error;  // empty when the run went as planned
    std::string window_class, renderer;
    std::vector<Frame> frames;
    Frame screen;
    bool hidden_window = false;  // a "Cracktro hors champ" window existed
    DWORD exit_code = STILL_ACTIVE;
};

std::string windows_path(std::string path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    return path[0] == '\\' ? "Z:" + path : path;
}

std::string read_file(const std::string &path)
{
    std::string bytes;
    FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return bytes;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, n);
    std::fclose(file);
    return bytes;
}

bool wait_for_file(const std::string &path, HANDLE process)
{
    for (int waited = 0; waited < timeout_ms; waited += 20) {
        if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
            return true;
        if (WaitForSingleObject(process, 20) == WAIT_OBJECT_0)
            return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    return false;
}

// The program's files are 32-bit bottom-up BMPs.
bool read_bmp(const std::string &path, Frame &frame)
{
    std::string bytes = read_file(path);
    const size_t headers = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    if (bytes.size() < headers || bytes.compare(0, 2, "BM") != 0)
        return false;
    BITMAPINFOHEADER info;
    std::memcpy(&info, bytes.data() + sizeof(BITMAPFILEHEADER), sizeof info);
    if (info.biBitCount != 32 || info.biWidth <= 0 || info.biHeight <= 0)
        return false;
    size_t size = (size_t)info.biWidth * info.biHeight * 4;
    if (bytes.size() != headers + size)
        return false;
    frame.width = info.biWidth;
    frame.height = info.biHeight;
    frame.bgra.assign(bytes.begin() + headers, bytes.end());
    return true;
}

// The screen's capture is top-down: turned into GL's row order.
Frame screen_of(HWND window)
{
    Frame shot;
    std::vector<unsigned char> top_down = driver::capture(window, &shot.width, &shot.height);
    size_t row = (size_t)shot.width * 4;
    shot.bgra.resize(top_down.size());
    for (int y = 0; y < shot.height; ++y)
        std::memcpy(&shot.bgra[y * row], &top_down[(shot.height - 1 - y) * row], row);
    return shot;
}

bool has_window_of_class(DWORD pid, const char *name)
{
    for (HWND w : driver::process_windows(pid)) {
        char window_class[64] = {};
        GetClassNameA(w, window_class, sizeof window_class);
        if (std::string(window_class) == name)
            return true;
    }
    return false;
}

// Starts the test build in a fresh folder of its own, waits for its last
// frame file, takes the panel off the screen, reads everything back and
// ends the program with "Quitter".
PathRun run_path(const std::string &exe, const std::string &name)
{
    PathRun run;
    std::string folder = driver::output_dir() + "\\drawpath-" + name;
    CreateDirectoryA(folder.c_str(), nullptr);
    std::vector<std::string> files = {"context.txt"};
    for (int i = 1; i <= frame_count; ++i)
        files.push_back("frame-" + std::to_string(i) + ".bmp");
    for (const std::string &file : files)
        DeleteFileA((folder + "\\" + file).c_str());

    driver::App app;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    std::string command = "\"" + exe + "\"";
    if (!CreateProcessA(exe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                        &startup, &app.process)) {
        run.error = "cannot start " + exe;
        return run;
    }
    app.main = driver::wait_window(app.process.dwProcessId, "Darezazedi Dentoplex", "#32770", timeout_ms);
    if (!app.main) {
        run.error = "no main window";
    } else if (!wait_for_file(folder + "\\" + files.back(), app.process.hProcess)) {
        run.error = "no " + files.back() + " in " + folder;
    } else {
        HWND display = FindWindowExA(GetDlgItem(app.main, IDC_FRAME), nullptr, "Cracktro", "Gyrodents");
        run.screen = screen_of(display);
        run.hidden_window = has_window_of_class(app.process.dwProcessId, "Cracktro hors champ");
        driver::click(app.main, IDC_QUIT);
        run.exit_code = driver::wait_exit(app);
    }
    driver::stop_app(app);
    if (!run.error.empty())
        return run;

    std::string context = read_file(folder + "\\context.txt");
    size_t end = context.find("\r\n");
    run.window_class = context.substr(0, end);
    if (end != std::string::npos)
        run.renderer = context.substr(end + 2, context.find("\r\n", end + 2) - end - 2);
    for (int i = 1; i <= frame_count; ++i) {
        Frame frame;
        if (!read_bmp(folder + "\\" + files[i], frame)) {
            run.error = "unreadable " + files[i];
            return run;
        }
        run.frames.push_back(frame);
    }
    return run;
}

// Largest difference of one colour channel (alpha left out: the screen
// never shows it), with where it is.
struct Difference {
    int largest = 0;
    size_t pixels = 0;  // pixels with any channel different
    int x = 0, y = 0;
};

Difference compare(const Frame &a, const Frame &b)
{
    Difference d;
    size_t count = std::min(a.bgra.size(), b.bgra.size()) / 4;
    for (size_t i = 0; i < count; ++i) {
        int worst = 0;
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(a.bgra[i * 4 + c] - b.bgra[i * 4 + c]));
        d.pixels += worst > 0;
        if (worst > d.largest) {
            d.largest = worst;
            d.x = (int)(i % a.width);
            d.y = a.height - 1 - (int)(i / a.width);  // from the top, as people count
        }
    }
    return d;
}

std::string describe(const Difference &d)
{
    return std::to_string(d.pixels) + " pixels differ, largest by " + std::to_string(d.largest) + " at (" +
           std::to_string(d.x) + ", " + std::to_string(d.y) + ") from the top left";
}

double share(const Frame &f, bool (*test)(const unsigned char *))
{
    size_t n = 0, total = f.bgra.size() / 4;
    for (size_t i = 0; i < total; ++i)
        n += test(&f.bgra[i * 4]);
    return total ? (double)n / total : 0.0;
}

bool is_background(const unsigned char *p) { return p[0] == 42 && p[1] == 42 && p[2] == 42; }
bool is_bright(const unsigned char *p) { return p[0] >= 200 && p[1] >= 200 && p[2] >= 200; }

class DrawingPaths : public ::testing::Test {
protected:
    static PathRun windows, wine;

    static void SetUpTestSuite()
    {
        windows = run_path(windows_path(DENTOPLEX_TEST_WINDOWS_PATH_EXE), "windows-path");
        wine = run_path(windows_path(DENTOPLEX_TEST_WINE_PATH_EXE), "wine-path");
    }

    void SetUp() override
    {
        ASSERT_EQ(windows.error, "") << "Windows path";
        ASSERT_EQ(wine.error, "") << "Wine path";
    }
};

PathRun DrawingPaths::windows;
PathRun DrawingPaths::wine;

// Each build draws with the context it is meant to test.
TEST_F(DrawingPaths, EachPathDrawsWithItsOwnContext)
{
    EXPECT_EQ(windows.window_class, "Cracktro") << "the display window's own context";
    EXPECT_FALSE(windows.hidden_window);
    EXPECT_EQ(wine.window_class, "Cracktro hors champ") << "the hidden window's context";
    EXPECT_TRUE(wine.hidden_window);
    EXPECT_EQ(windows.renderer, wine.renderer);
    std::printf("renderer: %s\n", windows.renderer.c_str());
}

// Not two empty frames: the clear colour around lit gears, as the panel
// shows them, on the panel's whole size.
TEST_F(DrawingPaths, BothPathsDrawThePanel)
{
    for (const PathRun *run : {&windows, &wine}) {
        const Frame &last = run->frames.back();
        EXPECT_EQ(last.width, wine.screen.width) << run->window_class;
        EXPECT_EQ(last.height, wine.screen.height) << run->window_class;
        EXPECT_GT(share(last, is_background), 0.05) << run->window_class << ": no clear colour";
        EXPECT_GT(share(last, is_bright), 0.10) << run->window_class << ": no lit gear";
    }
}

// The held clocks: every frame of a run is the same frame.
TEST_F(DrawingPaths, HeldClocksDrawTheSameFrameEachTime)
{
    for (const PathRun *run : {&windows, &wine}) {
        for (int i = 1; i < frame_count; ++i) {
            Difference d = compare(run->frames[0], run->frames[i]);
            EXPECT_EQ(d.pixels, 0u) << run->window_class << ", frame " << i + 1 << ": " << describe(d);
        }
    }
}

// The point of it all: what Windows users' context draws is what the Wine
// path draws, frame for frame.
TEST_F(DrawingPaths, WindowsPathDrawsTheWinePathsPixels)
{
    int largest = 0;
    for (int i = 0; i < frame_count; ++i) {
        const Frame &a = windows.frames[i], &b = wine.frames[i];
        ASSERT_EQ(a.width, b.width);
        ASSERT_EQ(a.height, b.height);
        Difference d = compare(a, b);
        EXPECT_LE(d.largest, 1) << "frame " << i + 1 << ": " << describe(d);
        largest = std::max(largest, d.largest);
    }
    std::printf("%d frames of %d x %d compared, largest difference %d\n", frame_count, wine.screen.width,
                wine.screen.height, largest);
}

// The Wine path's frame is what its screen shows.
TEST_F(DrawingPaths, WinePathScreenShowsItsFrame)
{
    const Frame &last = wine.frames.back();
    ASSERT_EQ(wine.screen.width, last.width);
    ASSERT_EQ(wine.screen.height, last.height);
    Difference d = compare(wine.screen, last);
    EXPECT_EQ(d.pixels, 0u) << describe(d);
}

TEST_F(DrawingPaths, BothEndWithDead)
{
    EXPECT_EQ(windows.exit_code, 57005u);
    EXPECT_EQ(wine.exit_code, 57005u);
}

}  // namespace
