// Windows test driver: everything goes through the real window system, so
// the same tests run on Windows and under Wine.
#include "tests/windows_driver/driver.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO_CONSOLE
#include <stb_image_write.h>

namespace driver {

namespace {

const int poll_ms = 30;

// Paths from the build are Unix paths under Wine; Z: is the Unix root.
std::string windows_path(const std::string &path)
{
    std::string out = path;
    std::replace(out.begin(), out.end(), '/', '\\');
    if (!path.empty() && path[0] == '/')
        out = "Z:" + out;
    return out;
}

std::string class_of(HWND window)
{
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

struct EnumArgs {
    DWORD pid;
    std::vector<HWND> *found;
};

BOOL CALLBACK collect_window(HWND window, LPARAM lparam)
{
    EnumArgs *args = reinterpret_cast<EnumArgs *>(lparam);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == args->pid)
        args->found->push_back(window);
    return TRUE;
}

bool is_message_box(HWND window)
{
    return class_of(window) == "#32770" && IsWindowVisible(window) && GetDlgItem(window, IDOK) &&
           GetDlgItem(window, 0xFFFF) && !GetDlgItem(window, 0x47C);
}

}  // namespace

std::string program_path()
{
    return windows_path(DENTOPLEX_EXE);
}

std::string output_dir()
{
    std::string dir = windows_path(DENTOPLEX_E2E_OUTPUT);
    CreateDirectoryA(dir.c_str(), nullptr);
    // Tests run side by side, some of them the same program twice: each
    // ctest entry keeps its files in a folder of its own.
    const char *test = getenv("DENTOPLEX_TEST_NAME");
    if (test && *test) {
        dir += "\\";
        dir += test;
        CreateDirectoryA(dir.c_str(), nullptr);
    }
    return dir;
}

void pause_ms(int ms)
{
    Sleep(ms);
}

bool wait_until(const std::function<bool()> &done, int timeout_ms, int every_ms)
{
    for (DWORD start = GetTickCount();; pause_ms(every_ms)) {
        if (done())
            return true;
        if (GetTickCount() - start >= static_cast<DWORD>(timeout_ms))
            return false;
    }
}

std::vector<HWND> process_windows(DWORD pid)
{
    std::vector<HWND> found;
    EnumArgs args{pid, &found};
    EnumWindows(collect_window, reinterpret_cast<LPARAM>(&args));
    return found;
}

std::vector<HWND> visible_dialogs(DWORD pid)
{
    std::vector<HWND> dialogs;
    for (HWND w : process_windows(pid))
        if (IsWindowVisible(w) && class_of(w) == "#32770")
            dialogs.push_back(w);
    return dialogs;
}

HWND wait_window(DWORD pid, const std::string &caption, const char *window_class, int timeout_ms,
                 const std::vector<HWND> &except)
{
    for (int waited = 0; waited <= timeout_ms; waited += poll_ms) {
        for (HWND w : process_windows(pid)) {
            if (!IsWindowVisible(w))
                continue;
            if (std::find(except.begin(), except.end(), w) != except.end())
                continue;
            if (window_class && class_of(w) != window_class)
                continue;
            if (text_of(w) == caption)
                return w;
        }
        Sleep(poll_ms);
    }
    return nullptr;
}

bool start_app(App &app, const std::string &exe, int timeout_ms)
{
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    std::string command = "\"" + exe + "\"";
    if (!CreateProcessA(exe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &app.process))
        return false;
    app.main = wait_window(app.process.dwProcessId, "Darezazedi Dentoplex", "#32770", timeout_ms);
    if (!app.main)
        return false;
    // Let start-up finish (context, scene, first frames) before driving it.
    Sleep(300);
    return true;
}

DWORD wait_exit(App &app, int timeout_ms)
{
    if (!app.process.hProcess)
        return STILL_ACTIVE;
    WaitForSingleObject(app.process.hProcess, timeout_ms);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(app.process.hProcess, &code);
    return code;
}

void stop_app(App &app)
{
    if (!app.process.hProcess)
        return;
    if (wait_exit(app, 0) == STILL_ACTIVE) {
        TerminateProcess(app.process.hProcess, 1);
        WaitForSingleObject(app.process.hProcess, 5000);
    }
    CloseHandle(app.process.hThread);
    CloseHandle(app.process.hProcess);
    app.process = PROCESS_INFORMATION{};
    app.main = nullptr;
}

// Texts are read and written by sent messages that wait for a busy
// program: on a loaded machine its thread can be busy for more than the
// five seconds after which Windows calls it hung, and a read given up then
// would pass for an empty text.
const int answer_timeout_ms = 60000;

std::string text_of(HWND window)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, answer_timeout_ms, &length))
        return std::string();
    std::string text(length + 1, '\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutA(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(&text[0]), SMTO_NORMAL,
                        answer_timeout_ms, &copied);
    text.resize(copied);
    return text;
}

std::string item_text(HWND dialog, int control)
{
    return text_of(GetDlgItem(dialog, control));
}

void set_item_text(HWND dialog, int control, const std::string &text)
{
    DWORD_PTR result = 0;
    SendMessageTimeoutA(GetDlgItem(dialog, control), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                        SMTO_NORMAL, answer_timeout_ms, &result);
}

void click(HWND dialog, int control)
{
    PostMessageA(GetDlgItem(dialog, control), BM_CLICK, 0, 0);
}

void focus_control(HWND dialog, int control)
{
    HWND target = control ? GetDlgItem(dialog, control) : dialog;
    DWORD target_thread = GetWindowThreadProcessId(dialog, nullptr);
    DWORD own_thread = GetCurrentThreadId();
    AttachThreadInput(own_thread, target_thread, TRUE);
    SetForegroundWindow(dialog);
    SetActiveWindow(dialog);
    SetFocus(target);
    AttachThreadInput(own_thread, target_thread, FALSE);
    Sleep(100);
}

void press_key(WORD virtual_key, WORD held)
{
    std::vector<INPUT> inputs;
    auto key = [&inputs](WORD vk, bool up) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = vk;
        in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, 0));
        in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(in);
    };
    if (held)
        key(held, false);
    key(virtual_key, false);
    key(virtual_key, true);
    if (held)
        key(held, true);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    Sleep(150);
}

namespace {

void mouse_input(int x, int y, DWORD flags)
{
    INPUT in{};
    in.type = INPUT_MOUSE;
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    in.mi.dx = static_cast<LONG>((x * 65535LL + w / 2) / (w - 1));
    in.mi.dy = static_cast<LONG>((y * 65535LL + h / 2) / (h - 1));
    in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof in);
}

}  // namespace

void mouse_click(int x, int y)
{
    mouse_input(x, y, 0);
    Sleep(50);
    mouse_input(x, y, MOUSEEVENTF_LEFTDOWN);
    Sleep(50);
    mouse_input(x, y, MOUSEEVENTF_LEFTUP);
    Sleep(150);
}

void mouse_right_click(int x, int y)
{
    mouse_input(x, y, 0);
    mouse_input(x, y, MOUSEEVENTF_RIGHTDOWN);
    mouse_input(x, y, MOUSEEVENTF_RIGHTUP);
}

namespace {

// Whether the thread holds the mouse: a window move loop, or a control
// that took the capture on its press.
bool holds_mouse(DWORD thread)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(thread, &info) && (info.hwndCapture || (info.flags & GUI_INMOVESIZE));
}

}  // namespace

bool drag(int x, int y, int dx, int dy)
{
    DWORD thread = GetWindowThreadProcessId(WindowFromPoint(POINT{x, y}), nullptr);
    mouse_input(x, y, 0);
    mouse_input(x, y, MOUSEEVENTF_LEFTDOWN);
    // A busy program reads the press late: a move loop that started after
    // the moves had gone by would take the cursor where they left it as
    // its start, and move nothing.
    bool pressed = wait_until([thread] { return holds_mouse(thread); }, 10000);
    const int steps = 10;
    for (int i = 1; i <= steps; ++i) {
        mouse_input(x + dx * i / steps, y + dy * i / steps, 0);
        Sleep(40);
    }
    mouse_input(x + dx, y + dy, MOUSEEVENTF_LEFTUP);
    // Let go once the window has the release, and so its last position.
    return wait_until([thread] { return !holds_mouse(thread); }, 10000) && pressed;
}

bool wait_message_box(DWORD pid, MessageBoxSeen &box, const std::string &caption, int timeout_ms)
{
    for (int waited = 0; waited <= timeout_ms; waited += poll_ms) {
        for (HWND w : process_windows(pid)) {
            if (!is_message_box(w))
                continue;
            std::string title = text_of(w);
            if (!caption.empty() && title != caption)
                continue;
            // On a busy machine Wine was seen to show a box whose text was
            // there and its caption not yet: every box of the program has
            // one, so an empty caption is read again until the last poll.
            if (title.empty() && waited + poll_ms <= timeout_ms)
                continue;
            box.window = w;
            box.caption = title;
            box.text = item_text(w, 0xFFFF);
            return true;
        }
        Sleep(poll_ms);
    }
    return false;
}

bool press_ok(const MessageBoxSeen &box, int timeout_ms)
{
    PostMessageA(box.window, WM_COMMAND, IDOK, 0);
    for (int waited = 0; waited <= timeout_ms; waited += poll_ms) {
        if (!IsWindow(box.window) || !IsWindowVisible(box.window))
            return true;
        Sleep(poll_ms);
    }
    return false;
}

COLORREF screen_pixel(int x, int y)
{
    HDC screen = GetDC(nullptr);
    COLORREF colour = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return colour;
}

std::vector<unsigned char> capture(HWND window, int *width, int *height)
{
    RECT r{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (window)
        GetWindowRect(window, &r);
    int w = r.right - r.left, h = r.bottom - r.top;
    *width = w;
    *height = h;
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
    if (w <= 0 || h <= 0)
        return pixels;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    std::memcpy(pixels.data(), bits, pixels.size());
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

bool wait_drawn(HWND window, int timeout_ms)
{
    for (DWORD start = GetTickCount(); GetTickCount() - start < static_cast<DWORD>(timeout_ms); pause_ms(100)) {
        int width = 0, height = 0;
        std::vector<unsigned char> pixels = capture(window, &width, &height);
        size_t unlike = 0;
        for (size_t i = 0; i + 4 <= pixels.size(); i += 4)
            unlike += std::memcmp(&pixels[i], &pixels[0], 3) != 0;
        if (width > 0 && unlike > pixels.size() / 4 / 10)
            return true;
    }
    return false;
}

bool save_png(HWND window, const std::string &path)
{
    int w = 0, h = 0;
    std::vector<unsigned char> pixels = capture(window, &w, &h);
    if (w <= 0 || h <= 0)
        return false;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        std::swap(pixels[i], pixels[i + 2]);  // BGRA -> RGBA
        pixels[i + 3] = 255;
    }
    return stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4) != 0;
}

}  // namespace driver
