/*
 * Opens an OSMesa context that draws straight into the panel's own rgba vector, then reads pixels
 * from that memory and can save it as a PPM. open_osmesa_panel must succeed before panel_pixel or
 * save_ppm are used, since both index rgba by the width and height set there. It also copies the
 * panel size into the shared scene state.
 */
#include "osmesa_panel.h"

#include <GL/osmesa.h>

#include <cstdio>

#include "display/scene_state.h"

bool open_osmesa_panel(OsMesaPanel &panel, int width, int height)
{
    OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGBA, 16, 0, 0, nullptr);
    if (!context)
        return false;
    panel.width = width;
    panel.height = height;
    // The buffer is sized and zeroed before MakeCurrent because OSMesa renders into this memory,
    // so rgba must not be resized while the context uses it.
    panel.rgba.assign((size_t)width * height * 4, 0);
    if (!OSMesaMakeCurrent(context, panel.rgba.data(), GL_UNSIGNED_BYTE, width, height)) {
        // On failure the context is never stored in panel.context, so SetUp's null check stops the
        // tests.
        OSMesaDestroyContext(context);
        return false;
    }
    panel.context = context;
    scene.panel_width = width;
    scene.panel_height = height;
    return true;
}

void close_osmesa_panel(OsMesaPanel &panel)
{
    if (panel.context)
        OSMesaDestroyContext((OSMesaContext)panel.context);
    panel.context = nullptr;
}

Rgb panel_pixel(const OsMesaPanel &panel, int x, int y)
{
    // Four bytes per pixel, with row y counted from the bottom; x and y are not checked, so
    // callers keep them inside the panel.
    const unsigned char *p = &panel.rgba[((size_t)y * panel.width + x) * 4];
    return {p[0], p[1], p[2]};
}

bool is_background(Rgb c)
{
    return c.r == 42 && c.g == 42 && c.b == 42;
}

bool save_ppm(const OsMesaPanel &panel, const char *path)
{
    FILE *f = std::fopen(path, "wb");
    if (!f)
        return false;
    std::fprintf(f, "P6\n%d %d\n255\n", panel.width, panel.height);
    // PPM lists the top row first, so the rows are written from height - 1 down to 0.
    for (int y = panel.height - 1; y >= 0; --y)
        for (int x = 0; x < panel.width; ++x) {
            Rgb c = panel_pixel(panel, x, y);
            unsigned char rgb[3] = {(unsigned char)c.r, (unsigned char)c.g, (unsigned char)c.b};
            std::fwrite(rgb, 1, 3, f);
        }
    // The result of fclose also reports write errors that only surface when the file is closed.
    return std::fclose(f) == 0;
}
