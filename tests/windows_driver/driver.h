// Windows test driver: starts the real program (under Wine on Linux) and
// drives it by window messages and real input, as a person would.
// Built in the target tree only; test programs link dentoplex_driver.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace driver {

// The program under test. start_app waits until its main window is there.
struct App {
    PROCESS_INFORMATION process{};
    HWND main = nullptr;
};

// Windows path of the program built next to the test (Z:\...\dentoplex.exe).
std::string program_path();
// Starts the program (a copy of it, when given another exe path) and waits
// for the "Darezazedi Dentoplex" window of that process; false on timeout.
bool start_app(App &app, const std::string &exe = program_path(), int timeout_ms = 20000);
// Waits for the process to end and returns its exit code (or STILL_ACTIVE).
DWORD wait_exit(App &app, int timeout_ms = 10000);
// Kills the process if it still runs, closes its handles.
void stop_app(App &app);

// Top-level windows of a process (visible or not).
std::vector<HWND> process_windows(DWORD pid);
// Waits for a top-level window of the process with this caption (and class
// when given, e.g. "#32770"); excludes `except` windows. Null on timeout.
HWND wait_window(DWORD pid, const std::string &caption, const char *window_class = nullptr,
                 int timeout_ms = 10000, const std::vector<HWND> &except = {});
// The process's top-level dialogs ("#32770") that are visible.
std::vector<HWND> visible_dialogs(DWORD pid);

// Texts as bytes (Windows-1252), across processes.
std::string text_of(HWND window);
std::string item_text(HWND dialog, int control);
void set_item_text(HWND dialog, int control, const std::string &text);

// Presses a button the way a click does (BM_CLICK, posted).
void click(HWND dialog, int control);
// Real input: a key press (down and up) sent to the foreground window,
// with another key held around it when asked (VK_MENU for Alt+F4,
// VK_SHIFT for Shift+Tab).
void press_key(WORD virtual_key, WORD held = 0);
// Real mouse input: move, press, move by (dx, dy) in steps, release.
// Waits for the window under the point to take the press (a move loop or
// a capture) before moving, and to let go after the release; false when
// either did not come within 10 s.
bool drag(int x, int y, int dx, int dy);
void mouse_click(int x, int y);
// A right click at (x, y), screen coordinates; returns once sent.
void mouse_right_click(int x, int y);

// A message box: its caption and its text (static control 0xFFFF).
struct MessageBoxSeen {
    HWND window = nullptr;
    std::string caption;
    std::string text;
};
// Waits for a message box of the process, any caption when empty.
bool wait_message_box(DWORD pid, MessageBoxSeen &box, const std::string &caption = "",
                      int timeout_ms = 10000);
// Presses OK (posts WM_COMMAND IDOK) and waits for the box to go.
bool press_ok(const MessageBoxSeen &box, int timeout_ms = 5000);

// Makes the window foreground and gives the control the keyboard focus
// (attaching input queues, as a click on it would).
void focus_control(HWND dialog, int control);

// Screen pixels: one pixel, a window's area as 32-bit BGRA rows, and a PNG
// of a window (or the whole screen when null) for people to look at.
COLORREF screen_pixel(int x, int y);
std::vector<unsigned char> capture(HWND window, int *width, int *height);
bool save_png(HWND window, const std::string &path);
// Waits until the window shows a picture: more than a tenth of its pixels
// unlike its top-left corner (the panel's first frames, which a busy
// machine draws late). False after timeout_ms.
bool wait_drawn(HWND window, int timeout_ms = 60000);

// Folder for artefacts (screenshots, files): the build folder's e2e-output,
// in a folder of the running test's own (DENTOPLEX_TEST_NAME) when set.
std::string output_dir();
// Sleeps while letting the driver's own queue breathe.
void pause_ms(int ms);
// Asks done() now and then each every_ms until it holds; false once
// timeout_ms have gone by.
bool wait_until(const std::function<bool()> &done, int timeout_ms, int every_ms = 30);

}  // namespace driver
