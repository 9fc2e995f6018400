// The panel's still picture, for browsers without WebGL: the overlay of a
// quiet moment (no beat pulse, the logo at rest and at full strength, the
// scroller's first line centred on its wave) as rectangles in the panel's
// pixels, and its two images as RGBA rows, decoded by the program's own
// readers, for the page to draw with a canvas 2D context (panel_still.js).
#include <emscripten/emscripten.h>

#include <cstdlib>

#include "display/overlay.h"
#include "display/overlay_layout.h"
#include "display/scene_state.h"
#include "display/scroller_text.h"
#include "display/texture_image.h"
#include "web/wasm/web_resources.h"
#include "resources/resource_ids.h"

// The two images of the picture, by their number in StillPiece.image.
enum { STILL_LOGO = 0, STILL_FONT_STRIP = 1 };

// An image as a canvas takes it: RGBA rows, top row first.
struct StillImage {
    int32_t width;
    int32_t height;
    unsigned char *rgba;  // malloc'ed; replaced by the next call
};

// One textured rectangle: the image's columns u0 to u1 (0 to 1, whole
// height) drawn at x, y (top-left, pixels from the panel's top-left),
// width x height pixels, with this alpha (0 to 1).
struct StillPiece {
    float image;
    float u0, u1;
    float x, y, width, height;
    float alpha;
};

struct StillLayout {
    int32_t count;
    StillPiece pieces[1 + SCROLLER_TEXT_LENGTH + 1];
};

static StillImage still_image;
static StillLayout still_layout;

// Out of the pulse's reach (-0.5 to 0.5): the logo rests, glyphs keep their size.
static const float quiet_beat = 1.0f;

// Image STILL_LOGO or STILL_FONT_STRIP with the panel's colour handling,
// or 0 when the page did not give it or it cannot be read.
extern "C" EMSCRIPTEN_KEEPALIVE const StillImage *web_still_image(int image)
{
    free(still_image.rgba);
    still_image = StillImage{};
    const unsigned char *bytes;
    uint32_t size;
    TextureImage decoded;
    int resource = image == STILL_LOGO ? IDR_LOGO : IDR_FONT_STRIP;
    if (!find_web_resource(resource, &bytes, &size) || !decode_texture_image(bytes, size, &decoded))
        return nullptr;
    if (image == STILL_LOGO)
        scale_to_ntsc_safe(&decoded);
    size_t pixels = (size_t)decoded.width * (size_t)decoded.height;
    unsigned char *rgba = (unsigned char *)malloc(pixels * 4);
    if (!rgba) {
        free_texture_image(&decoded);
        return nullptr;
    }
    // Grey images give their level to the three colours; no alpha is opaque.
    int channels = decoded.channels;
    for (size_t i = 0; i < pixels; ++i) {
        const unsigned char *in = decoded.pixels + i * channels;
        unsigned char *out = rgba + i * 4;
        bool grey = channels < 3;
        out[0] = in[0];
        out[1] = grey ? in[0] : in[1];
        out[2] = grey ? in[0] : in[2];
        out[3] = channels == 2 ? in[1] : channels == 4 ? in[3] : 255;
    }
    still_image = StillImage{decoded.width, decoded.height, rgba};
    free_texture_image(&decoded);
    return &still_image;
}

// The overlay's units (-1 to 1 across and up) in pixels of the panel.
static float pixel_x(float x, int32_t width) { return (x + 1.0f) * 0.5f * (float)width; }
static float pixel_y(float y, int32_t height) { return (1.0f - y) * 0.5f * (float)height; }

static void add_piece(int image, float u0, float u1, float left, float top, float right, float bottom,
                      float alpha, int32_t width, int32_t height)
{
    float x = pixel_x(left, width), y = pixel_y(top, height);
    still_layout.pieces[still_layout.count++] =
        StillPiece{(float)image, u0, u1, x, y, pixel_x(right, width) - x, pixel_y(bottom, height) - y, alpha};
}

// Glyphs of the scroller text's first line, up to its first pause (a run
// of spaces).
static int32_t first_line_length(void)
{
    int32_t n = 0;
    while (scroller_text[n] && !(scroller_text[n] == ' ' && scroller_text[n + 1] == ' '))
        ++n;
    return n;
}

// The picture's pieces for a panel of width x height pixels, the logo
// first, as the frame's overlay places them.
extern "C" EMSCRIPTEN_KEEPALIVE const StillLayout *web_still_layout(int32_t width, int32_t height)
{
    still_layout.count = 0;
    if (width <= 0 || height <= 0)
        return &still_layout;
    float sx = 128.0f / (float)width, sy = 128.0f / (float)height;
    float logo_y = logo_height(quiet_beat, 0);
    add_piece(STILL_LOGO, 0.0f, 1.0f, -sx, logo_y + sy, sx, logo_y - sy, logo_alpha(0.0f) / 255.0f, width, height);

    if (!scene.glyph_u)
        build_glyph_table();
    // Glyph j's centre is 9 (j - scroll) pixels left of the right edge.
    float scroll = ((float)width + 9.0f * (float)first_line_length()) / 18.0f - 0.5f;
    GlyphWindow window = visible_glyphs(scroll, width);
    int32_t first = window.first < 0 ? 0 : window.first;
    float gx = 9.0f / (float)width, gy = 32.0f / (float)height;
    for (int32_t j = first; j <= window.last && (uint32_t)j < scene.glyph_count; ++j) {
        float x = 1.0f + (2.0f * (float)j - 2.0f * scroll) * gx;
        float y = -0.5f + glyph_wave((uint32_t)j, scroll) * gy;
        float stretch = glyph_stretch((uint32_t)j, scroll, quiet_beat) * gy;
        float u = scene.glyph_u[j];
        add_piece(STILL_FONT_STRIP, u, u + 9.0f / 1024.0f, x - gx, y + stretch, x + gx, y - stretch, 1.0f, width,
                  height);
    }
    return &still_layout;
}
