// A panel-sized off-screen OpenGL context (Mesa's OSMesa, software
// renderer) for drawing frames natively and reading their pixels.
#pragma once

#include <cstdint>
#include <vector>

struct OsMesaPanel {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;  // bottom row first, as GL counts
    void *context = nullptr;
};

// Creates the context with a 16-bit depth buffer, makes it current and
// sets scene.panel_width/height; false when Mesa cannot.
bool open_osmesa_panel(OsMesaPanel &panel, int width, int height);
void close_osmesa_panel(OsMesaPanel &panel);

struct Rgb {
    int r, g, b;
};
// The pixel at (x, y), y counted up from the bottom row.
Rgb panel_pixel(const OsMesaPanel &panel, int x, int y);
bool is_background(Rgb c);
// Writes a binary PPM (top row first) for people to look at.
bool save_ppm(const OsMesaPanel &panel, const char *path);
