// The least a Win32 program does to show a window: one class, one window
// with the main window's caption and styles (a bordered pop-up, no title
// bar, as the dialog template has it), painted by its class brush, and the
// message loop. The start-time measurement's yardstick.
#include <windows.h>

static LRESULT CALLBACK bare_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    WNDCLASSA window_class = {};
    window_class.lpfnWndProc = bare_window_proc;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorA(NULL, (LPCSTR)IDC_ARROW);
    window_class.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    window_class.lpszClassName = "BareWindow";
    RegisterClassA(&window_class);
    HWND window = CreateWindowExA(0, "BareWindow", "Darezazedi Dentoplex",
                                  WS_POPUP | WS_BORDER | WS_SYSMENU | WS_MINIMIZEBOX, 440, 230, 400, 560,
                                  NULL, NULL, instance, NULL);
    ShowWindow(window, show);
    UpdateWindow(window);
    MSG message;
    while (GetMessageA(&message, NULL, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
