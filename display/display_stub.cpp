// Placeholder until the panel lands: a window that draws nothing and a
// frame that only keeps the loop's pace.
#include "display/display_window.h"
#include "display/scene.h"
#include "display/scene_state.h"

// Only closing is handled, by ending the message loop; every other message gets the default
// handling.
LRESULT CALLBACK display_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_CLOSE) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

void create_display_window(HINSTANCE instance, HWND frame)
{
    WNDCLASSA wc = {};
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = display_window_proc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(NULL, (LPCSTR)IDI_APPLICATION);
    wc.hCursor = LoadCursorA(NULL, (LPCSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    wc.lpszClassName = "Cracktro";
    RegisterClassA(&wc);
    RECT r;
    GetWindowRect(frame, &r);
    // Taking 2 off each side leaves the frame's one-pixel edge visible. The panel size goes into
    // the scene record.
    scene.panel_width = r.right - r.left - 2;
    scene.panel_height = r.bottom - r.top - 2;
    CreateWindowExA(0, "Cracktro", "Gyrodents", WS_CHILD | WS_VISIBLE, 0, 0,
                    scene.panel_width, scene.panel_height, frame, NULL, instance, NULL);
}

// No OpenGL context is made: the rendering context stays null, so destroy_gl_context only has to
// release the device context.
void create_gl_context(HWND window, HDC *device_context, HGLRC *rendering_context)
{
    *device_context = GetDC(window);
    *rendering_context = NULL;
}

void destroy_gl_context(HWND window, HDC device_context, HGLRC)
{
    ReleaseDC(window, device_context);
}

void init_scene(void) {}

void render_frame(HDC)
{
    // Sleeping about 16 ms keeps the loop near 60 frames a second without drawing anything.
    Sleep(16);
}
