// Presentation of finished frames, and the Wine work-around in one place.
//
// Wine's X11 driver gives an X window of its own (a GLX window) only to a
// childless top-level window. A child window's context renders into an
// off-screen X window (Composite-redirected, or a pixmap without
// XComposite) that the driver is meant to copy onto the parent at each
// swap; with Wine 8 and Mesa's software renderer that copy never reaches
// the screen, and even GDI drawing on the child stops showing once it has a
// pixel format. So under Wine only, the context lives on a hidden, childless
// top-level window of the panel's size, and each frame's back buffer is
// read back and drawn on the display window, which then has no pixel
// format, with GDI. On Windows, where the child's copy reaches the
// screen, the display window's own context is used and swapped.
#include "display/presentation.h"

#include <GL/gl.h>
#include <cstdlib>

#include "display/scene_state.h"

#ifndef GL_BGRA_EXT
#define GL_BGRA_EXT 0x80E1
#endif

struct WinePresentation {
    bool active;
    HWND window;      // the hidden top-level window that owns the context
    HDC device_context;
    int width, height;
    unsigned char *pixels;  // one frame, bottom-up BGRA rows
};

static WinePresentation wine;

bool running_on_wine(void)
{
    static const bool on_wine =
        GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != NULL;
    return on_wine;
}

HGLRC create_wine_context(HWND display_window, const PIXELFORMATDESCRIPTOR *request)
{
    HINSTANCE instance = (HINSTANCE)GetWindowLongPtrA(display_window, GWLP_HINSTANCE);
    WNDCLASSA hidden_class = {};
    hidden_class.style = CS_OWNDC;
    hidden_class.lpfnWndProc = DefWindowProcA;
    hidden_class.hInstance = instance;
    hidden_class.lpszClassName = "Cracktro hors champ";
    RegisterClassA(&hidden_class);

    wine.width = scene.panel_width > 0 ? scene.panel_width : 1;
    wine.height = scene.panel_height > 0 ? scene.panel_height : 1;
    // Never shown: its X drawable still gets buffers to render into.
    wine.window = CreateWindowExA(WS_EX_TOOLWINDOW, hidden_class.lpszClassName, "", WS_POPUP,
                                  -4000, -4000, wine.width, wine.height, NULL, NULL, instance, NULL);
    wine.device_context = GetDC(wine.window);
    int format = ChoosePixelFormat(wine.device_context, request);
    SetPixelFormat(wine.device_context, format, request);
    HGLRC context = wglCreateContext(wine.device_context);
    wglMakeCurrent(wine.device_context, context);

    wine.pixels = (unsigned char *)malloc((size_t)wine.width * wine.height * 4);
    wine.active = context != NULL && wine.pixels != NULL;
    return context;
}

void destroy_wine_context(void)
{
    if (wine.window) {
        ReleaseDC(wine.window, wine.device_context);
        DestroyWindow(wine.window);
    }
    free(wine.pixels);
    wine = WinePresentation();
}

static void copy_frame_to_window(HDC device_context)
{
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, wine.width, wine.height, GL_BGRA_EXT, GL_UNSIGNED_BYTE, wine.pixels);

    BITMAPINFO bitmap = {};
    bitmap.bmiHeader.biSize = sizeof bitmap.bmiHeader;
    bitmap.bmiHeader.biWidth = wine.width;
    bitmap.bmiHeader.biHeight = wine.height;  // positive: bottom-up, as GL reads
    bitmap.bmiHeader.biPlanes = 1;
    bitmap.bmiHeader.biBitCount = 32;
    bitmap.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(device_context, 0, 0, wine.width, wine.height, 0, 0, 0, wine.height,
                      wine.pixels, &bitmap, DIB_RGB_COLORS);
}

void present_before_pacing(HDC device_context)
{
    if (wine.active)
        copy_frame_to_window(device_context);
}

void present_after_pacing(HDC device_context)
{
    if (!wine.active)
        SwapBuffers(device_context);
}
