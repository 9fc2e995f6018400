// The OpenGL rendering context of the display window.
#include "display/display_window.h"
#include "display/presentation.h"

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
    if (running_on_wine()) {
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
    if (running_on_wine())
        destroy_wine_context();
    ReleaseDC(window, device_context);
}
