// Times the start of two Windows programs side by side: from process
// creation to the moment their main window is on the screen, painted.
//   start_time CAPTION PROGRAM PROGRAM [STARTS]
// Starts the two in turn, STARTS times each (7 by default) after one
// warm-up start of each, and prints every time, the medians and their
// ratio (the first program's median over the second's).
//
// "On the screen, painted": a top-level window of the process with the
// caption is visible, and 99 % of its rectangle on the screen no longer
// shows the backdrop, a screen-sized window of an unusual colour that this
// tool puts up before each start (an X window that is mapped but not yet
// painted still shows what lay under it). For the program, the time its
// panel (the "Cracktro" window) shows its first frame, anything but the
// backdrop and its black background, is printed too.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/windows_driver/driver.h"

namespace {

const COLORREF backdrop_colour = RGB(255, 0, 255);
const DWORD timeout_ms = 30000;

LARGE_INTEGER frequency;

double now_ms()
{
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart * 1000.0 / frequency.QuadPart;
}

void pump()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&message);
}

// Share of the window's pixels on the screen (the whole screen for none)
// for which `counts` holds.
template <typename Test>
double screen_share(HWND window, Test counts)
{
    int w = 0, h = 0;
    std::vector<unsigned char> p = driver::capture(window, &w, &h);
    size_t n = 0, total = (size_t)w * h;
    for (size_t i = 0; i < total; ++i)
        n += counts(p[i * 4 + 2], p[i * 4 + 1], p[i * 4]);
    return total ? (double)n / total : 0.0;
}

bool is_backdrop(int r, int g, int b)
{
    return r == GetRValue(backdrop_colour) && g == GetGValue(backdrop_colour) && b == GetBValue(backdrop_colour);
}

struct Search {
    DWORD pid;
    const char *caption;
    HWND found;
};

BOOL CALLBACK find_window(HWND window, LPARAM lparam)
{
    Search *search = reinterpret_cast<Search *>(lparam);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    char text[128] = {};
    if (pid == search->pid && IsWindowVisible(window) && GetWindowTextA(window, text, sizeof text) &&
        std::string(text) == search->caption) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

struct Start {
    std::string error;
    double window_ms = 0;  // the window on the screen, painted
    double panel_ms = 0;   // the panel's first frame; 0 without a panel
};

Start time_start(const std::string &program, const char *caption, HWND backdrop)
{
    Start start;
    // The backdrop back on top and on the screen before the clock starts.
    SetWindowPos(backdrop, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    InvalidateRect(backdrop, nullptr, TRUE);
    for (DWORD waited = 0; waited < timeout_ms && screen_share(backdrop, is_backdrop) < 1.0; waited += 10) {
        pump();
        Sleep(10);
    }

    std::string folder = program.substr(0, program.find_last_of("\\/") + 1);
    std::string command = "\"" + program + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    double t0 = now_ms();
    if (!CreateProcessA(program.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
        start.error = "cannot start " + program;
        return start;
    }
    Search search{process.dwProcessId, caption, nullptr};
    HWND panel = nullptr;
    while (now_ms() - t0 < timeout_ms) {
        pump();
        if (WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0) {
            start.error = program + " ended before its window showed";
            break;
        }
        if (!search.found) {
            EnumWindows(find_window, reinterpret_cast<LPARAM>(&search));
            continue;
        }
        if (!start.window_ms) {
            if (screen_share(search.found, [](int red, int green, int blue) { return !is_backdrop(red, green, blue); }) < 0.99)
                continue;
            start.window_ms = now_ms() - t0;
            HWND frame = nullptr;
            while (!panel && (frame = FindWindowExA(search.found, frame, nullptr, nullptr)))
                panel = FindWindowExA(frame, nullptr, "Cracktro", nullptr);
            if (!panel)
                break;
        }
        // Every 10 ms: reading the screen more often would slow the
        // program's own start down (the X server is shared).
        Sleep(10);
        // A first frame draws the clear colour over most of the panel.
        if (screen_share(panel, [](int red, int green, int blue) {
                return !is_backdrop(red, green, blue) && (red | green | blue) != 0;
            }) >= 0.5) {
            start.panel_ms = now_ms() - t0;
            break;
        }
    }
    if (start.error.empty() && !start.window_ms)
        start.error = program + ": no painted window \"" + caption + "\" within 30 s";
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, timeout_ms);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return start;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

LRESULT CALLBACK backdrop_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: start_time CAPTION PROGRAM PROGRAM [STARTS]\n");
        return 2;
    }
    const char *caption = argv[1];
    std::string programs[2] = {argv[2], argv[3]};
    int starts = argc > 4 ? std::atoi(argv[4]) : 7;
    if (starts < 1)
        return 2;
    QueryPerformanceFrequency(&frequency);

    WNDCLASSA backdrop_class{};
    backdrop_class.lpfnWndProc = backdrop_proc;
    backdrop_class.hInstance = GetModuleHandleA(nullptr);
    backdrop_class.hbrBackground = CreateSolidBrush(backdrop_colour);
    backdrop_class.lpszClassName = "StartTimeBackdrop";
    RegisterClassA(&backdrop_class);
    HWND backdrop = CreateWindowExA(0, "StartTimeBackdrop", "", WS_POPUP | WS_VISIBLE, 0, 0,
                                    GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr,
                                    nullptr, backdrop_class.hInstance, nullptr);

    std::vector<double> window_ms[2], panel_ms;
    for (int i = -1; i < starts; ++i) {
        // Alternating which goes first, so that neither always follows the other.
        for (int k = 0; k < 2; ++k) {
            int which = (i + k + 2) % 2;
            Start s = time_start(programs[which], caption, backdrop);
            if (!s.error.empty()) {
                std::fprintf(stderr, "start_time: %s\n", s.error.c_str());
                return 1;
            }
            if (i < 0)
                continue;  // warm-up: the first start of each loads the system's files
            std::printf("%-40s window %7.1f ms", programs[which].substr(programs[which].find_last_of("\\/") + 1).c_str(),
                        s.window_ms);
            if (s.panel_ms)
                std::printf("  panel's first frame %7.1f ms", s.panel_ms);
            std::printf("\n");
            window_ms[which].push_back(s.window_ms);
            if (which == 0 && s.panel_ms)
                panel_ms.push_back(s.panel_ms);
        }
    }
    double a = median(window_ms[0]), b = median(window_ms[1]);
    std::printf("median of %d starts: %.1f ms against %.1f ms, ratio %.2f\n", starts, a, b, a / b);
    if (!panel_ms.empty())
        std::printf("median of the first program's first panel frame: %.1f ms (ratio %.2f)\n", median(panel_ms),
                    median(panel_ms) / b);
    std::fflush(stdout);
    DestroyWindow(backdrop);
    return 0;
}
