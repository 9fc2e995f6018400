#include "overlay_panel.h"

#include <GL/osmesa.h>

#include <cstddef>

#include "display/scene_state.h"

bool open_overlay_panel(OverlayPanel &panel, int width, int height)
{
    OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGBA, 16, 0, 0, nullptr);
    if (!context)
        return false;
    panel.width = width;
    panel.height = height;
    panel.rgba.assign((size_t)width * height * 4, 0);
    if (!OSMesaMakeCurrent(context, panel.rgba.data(), GL_UNSIGNED_BYTE, width, height)) {
        OSMesaDestroyContext(context);
        return false;
    }
    panel.context = context;
    scene.panel_width = width;
    scene.panel_height = height;
    return true;
}

void close_overlay_panel(OverlayPanel &panel)
{
    if (panel.context)
        OSMesaDestroyContext((OSMesaContext)panel.context);
    panel.context = nullptr;
}

void start_overlay(OverlayPanel &)
{
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void finish_overlay(OverlayPanel &)
{
    glFinish();
}

Pixel pixel_at(const OverlayPanel &panel, int x, int y)
{
    const unsigned char *p = &panel.rgba[((size_t)y * panel.width + x) * 4];
    return {p[0], p[1], p[2]};
}

bool is_black(Pixel p)
{
    return p.r == 0 && p.g == 0 && p.b == 0;
}
