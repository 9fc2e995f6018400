/*
 * Thin wrappers over the display tests' OSMesa panel: a test opens it, calls start_overlay, draws,
 * calls finish_overlay before reading pixels, then closes it.
 */
#include "overlay_panel.h"

#include "display/gl_api.h"

bool open_overlay_panel(OverlayPanel &panel, int width, int height)
{
    return open_osmesa_panel(panel, width, height);
}

void close_overlay_panel(OverlayPanel &panel)
{
    close_osmesa_panel(panel);
}

void start_overlay(OverlayPanel &)
{
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Maps -1..1 on x and y onto the whole panel.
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
    return panel_pixel(panel, x, y);
}

bool is_black(Pixel p)
{
    return p.r == 0 && p.g == 0 && p.b == 0;
}
