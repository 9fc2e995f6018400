/*
 * Rasterises pictures by supersampling. make_canvas allocates a transparent grid that is fineness
 * times finer per axis. fill_shader and fill_shape composite straight-alpha colours onto its
 * premultiplied samples wherever their callback asks. resolve_canvas then averages each
 * fineness-by-fineness block into one 8-bit straight-alpha pixel, so hard per-sample edges become
 * soft. picture_from_rows skips the canvas and maps characters straight to pixels.
 */
#include "tools/asset_generator/picture.h"

#include <cmath>
#include <cstring>

Rgba rgb(int r, int g, int b, int a)
{
    return Rgba{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

Canvas make_canvas(int width, int height, int fineness)
{
    Canvas canvas;
    canvas.width = width;
    canvas.height = height;
    canvas.fineness = fineness;
    // The grid is row-major, width*fineness samples wide, and every sample starts fully
    // transparent.
    canvas.fine.assign(size_t(width * fineness) * size_t(height * fineness), Rgba{0, 0, 0, 0});
    return canvas;
}

// Source-over of a straight-alpha src onto a premultiplied dst; for example, red at a=0.5 over
// transparent gives r=0.5 and a=0.5.
static void blend_over(Rgba &dst, Rgba src)
{
    // src is straight alpha
    float keep = 1.0f - src.a;
    dst.r = src.r * src.a + dst.r * keep;
    dst.g = src.g * src.a + dst.g * keep;
    dst.b = src.b * src.a + dst.b * keep;
    dst.a = src.a + dst.a * keep;
}

void fill_shader(Canvas &canvas, float left, float top, float right, float bottom,
                 const std::function<Rgba(float x, float y)> &shade)
{
    int f = canvas.fineness;
    int fw = canvas.width * f;
    int fh = canvas.height * f;
    // Widens the box outward to whole fine samples and clamps it to the canvas; for example,
    // fineness 4 and left 1.1 give column 4, whose centre 1.125 is the first one tested.
    int x0 = std::max(0, int(std::floor(left * f)));
    int y0 = std::max(0, int(std::floor(top * f)));
    int x1 = std::min(fw, int(std::ceil(right * f)));
    int y1 = std::min(fh, int(std::ceil(bottom * f)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            Rgba c = shade((x + 0.5f) / f, (y + 0.5f) / f);
            // A zero alpha leaves the sample untouched, which is how a shader says "nothing here".
            if (c.a > 0.0f)
                blend_over(canvas.fine[size_t(y) * fw + x], c);
        }
    }
}

void fill_shape(Canvas &canvas, Rgba colour, float left, float top, float right, float bottom,
                const std::function<bool(float x, float y)> &inside)
{
    // Each sample is wholly in or out; partial edge coverage only appears when resolve_canvas
    // averages.
    fill_shader(canvas, left, top, right, bottom, [&](float x, float y) {
        return inside(x, y) ? colour : Rgba{0, 0, 0, 0};
    });
}

static uint8_t to_byte(float v)
{
    if (v <= 0.0f)
        return 0;
    if (v >= 1.0f)
        return 255;
    return uint8_t(std::lround(v * 255.0f));
}

Picture resolve_canvas(const Canvas &canvas)
{
    Picture picture;
    picture.width = canvas.width;
    picture.height = canvas.height;
    picture.rgba.resize(size_t(canvas.width) * canvas.height * 4);
    int f = canvas.fineness;
    int fw = canvas.width * f;
    float n = float(f * f);
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            Rgba sum{0, 0, 0, 0};
            for (int sy = 0; sy < f; ++sy) {
                for (int sx = 0; sx < f; ++sx) {
                    const Rgba &s = canvas.fine[size_t(y * f + sy) * fw + x * f + sx];
                    sum.r += s.r;
                    sum.g += s.g;
                    sum.b += s.b;
                    sum.a += s.a;
                }
            }
            uint8_t *p = &picture.rgba[(size_t(y) * canvas.width + x) * 4];
            // Alpha is the mean coverage, and dividing the premultiplied sums by sum.a undoes
            // premultiplication; for example, fineness 2 with two opaque red samples and two empty
            // ones gives r 255 and alpha 128.
            uint8_t alpha = to_byte(sum.a / n);
            // Pixels that round to zero alpha become all zero, which also avoids dividing by a
            // tiny sum.a.
            if (alpha == 0) {
                std::memset(p, 0, 4);
                continue;
            }
            p[0] = to_byte(sum.r / sum.a);
            p[1] = to_byte(sum.g / sum.a);
            p[2] = to_byte(sum.b / sum.a);
            p[3] = alpha;
        }
    }
    return picture;
}

Picture picture_from_rows(const std::vector<const char *> &rows,
                          const std::vector<std::pair<char, Rgba>> &palette)
{
    Picture picture;
    picture.height = int(rows.size());
    // The width comes from the first row, so rows must be non-empty and all the same length.
    picture.width = int(std::strlen(rows[0]));
    picture.rgba.assign(size_t(picture.width) * picture.height * 4, 0);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // Characters that are not in the palette stay transparent; for a repeated character
            // the last entry wins, because the loop does not stop at the first match.
            for (const auto &entry : palette) {
                if (entry.first != rows[y][x])
                    continue;
                uint8_t *p = &picture.rgba[(size_t(y) * picture.width + x) * 4];
                p[0] = to_byte(entry.second.r);
                p[1] = to_byte(entry.second.g);
                p[2] = to_byte(entry.second.b);
                p[3] = to_byte(entry.second.a);
            }
        }
    }
    return picture;
}
