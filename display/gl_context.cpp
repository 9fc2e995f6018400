// The OpenGL rendering context of the display window.
#include "display/display_window.h"
#include "display/presentation.h"

// Under Wine the panel takes the work-around (presentation.h), except in the
// test build that draws with the display window's own context, as every
// Windows user's panel does (compiled with DENTOPLEX_TEST_WINDOWS_PATH).
static bool wine_work_around_needed(void)
{
#ifdef DENTOPLEX_TEST_WINDOWS_PATH
    return false;
#else
    return running_on_wine();
#endif
}

static PIXELFORMATDESCRIPTOR panel_pixel_format(void)
{
    PIXELFORMATDESCRIPTOR request = {};
    request.nSize = sizeof request;
    request.nVersion = 1;
    request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    request.iPixelType = PFD_TYPE_RGBA;
    request.cColorBits = 24;
    request.cDepthBits = 16;
    request.iLayerType = PFD_MAIN_PLANE;
    return request;
}

void create_gl_context(HWND window, HDC *device_context, HGLRC *rendering_context)
{
    *device_context = GetDC(window);
    PIXELFORMATDESCRIPTOR request = panel_pixel_format();
    if (wine_work_around_needed()) {
        *rendering_context = create_wine_context(window, &request);
        return;
    }
    int format = ChoosePixelFormat(*device_context, &request);
    SetPixelFormat(*device_context, format, &request);
    *rendering_context = wglCreateContext(*device_context);
    wglMakeCurrent(*device_context, *rendering_context);
}

void destroy_gl_context(HWND window, HDC device_context, HGLRC rendering_context)
{
    wglMakeCurrent(NULL, NULL);
    wglDeleteContext(rendering_context);
    if (wine_work_around_needed())
        destroy_wine_context();
    ReleaseDC(window, device_context);
}
