// The "Cracktro" window: the animated panel inside the main window's
// picture frame. It never draws itself; every frame does.
#include "display/display_window.h"

#include "display/scene_state.h"

LRESULT CALLBACK display_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE:
    case WM_DESTROY:
        return 0;
    case WM_CLOSE:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

void create_display_window(HINSTANCE instance, HWND frame)
{
    WNDCLASSA panel_class = {};
    panel_class.style = CS_OWNDC;
    panel_class.lpfnWndProc = display_window_proc;
    panel_class.hInstance = instance;
    panel_class.hIcon = LoadIconA(NULL, (LPCSTR)IDI_APPLICATION);
    panel_class.hCursor = LoadCursorA(NULL, (LPCSTR)IDC_ARROW);
    panel_class.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    panel_class.lpszClassName = "Cracktro";
    RegisterClassA(&panel_class);

    // The frame's one-pixel edge on each side: the panel fills its inside.
    RECT outer = {};
    GetWindowRect(frame, &outer);
    scene.panel_width = outer.right - outer.left - 2;
    scene.panel_height = outer.bottom - outer.top - 2;

    CreateWindowExA(0, "Cracktro", "Gyrodents", WS_CHILD | WS_VISIBLE, 0, 0,
                    scene.panel_width, scene.panel_height, frame, NULL, instance, NULL);
}
