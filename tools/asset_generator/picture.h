// Pictures of the asset generator: drawn in premultiplied floats on a
// finer grid, then box-filtered down to the final pixels.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

struct Rgba {
    float r, g, b, a;
};

// Final pixels, 8-bit RGBA, straight alpha, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// A canvas in final-pixel units, sampled `fineness` times finer per axis.
struct Canvas {
    int width = 0;
    int height = 0;
    int fineness = 1;
    std::vector<Rgba> fine;  // premultiplied
};

Canvas make_canvas(int width, int height, int fineness);

// Paints `colour` over every fine sample whose centre (x, y), in final
// pixel units, satisfies inside(x, y); only within the given box.
void fill_shape(Canvas &canvas, Rgba colour, float left, float top, float right, float bottom,
                const std::function<bool(float x, float y)> &inside);

// Same, with the colour chosen per sample (nullopt-free: alpha 0 skips).
void fill_shader(Canvas &canvas, float left, float top, float right, float bottom,
                 const std::function<Rgba(float x, float y)> &shade);

Picture resolve_canvas(const Canvas &canvas);

// Builds a picture from rows of characters, one per pixel, with a palette.
Picture picture_from_rows(const std::vector<const char *> &rows,
                          const std::vector<std::pair<char, Rgba>> &palette);

Rgba rgb(int r, int g, int b, int a = 255);
