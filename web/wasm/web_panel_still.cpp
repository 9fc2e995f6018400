// The panel's still picture, for browsers without WebGL: the overlay of a
// quiet moment (no beat pulse, the logo at rest and at full strength, the
// scroller's first line centred on its wave) as rectangles in the panel's
// pixels, and its two images as RGBA rows, decoded by the program's own
// readers, for the page to draw with a canvas 2D context (panel_still.js).
#include <emscripten/emscripten.h>

#include <cstdlib>

#include "display/frame_plan.h"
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

// What paint_logo and paint_scroller hand over for the still moment: the
// main logo copy (the trailing ones are left out) and the scroller's frame.
static LogoCopy still_logo;
static ScrollerFrame still_scroller;

static void keep_logo_copy(const LogoCopy *copy)
{
    if (!copy->lit)
        still_logo = *copy;
}

static void keep_scroller(const ScrollerFrame *frame) { still_scroller = *frame; }

// One of the overlay's pieces: its quad moved by (offset_x, offset_y),
// scaled, then moved by scroll_x along x, as the frame plan says.
struct StillPlacement {
    float offset_x, offset_y;
    float scale_x, scale_y;
    float scroll_x;
};

// The quad in the panel's pixels as a rectangle of the image, its columns
// from the leftmost corner's u to the rightmost's.
static void add_piece(int image, const TexturedQuad &quad, const StillPlacement &at, float alpha, int32_t width,
                      int32_t height)
{
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f, u0 = 0.0f, u1 = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const QuadCorner &c = quad.corner[i];
        // Overlay units (-1 to 1 across and up), then pixels from the top-left.
        float x = at.offset_x + at.scale_x * (c.x + at.scroll_x);
        float y = at.offset_y + at.scale_y * c.y;
        x = (x + 1.0f) * 0.5f * (float)width;
        y = (1.0f - y) * 0.5f * (float)height;
        if (i == 0 || x < left)
            left = x, u0 = c.u;
        if (i == 0 || x > right)
            right = x, u1 = c.u;
        if (i == 0 || y < top)
            top = y;
        if (i == 0 || y > bottom)
            bottom = y;
    }
    still_layout.pieces[still_layout.count++] =
        StillPiece{(float)image, u0, u1, left, top, right - left, bottom - top, alpha};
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
// first, as the frame plan places them at the still moment.
extern "C" EMSCRIPTEN_KEEPALIVE const StillLayout *web_still_layout(int32_t width, int32_t height)
{
    still_layout.count = 0;
    if (width <= 0 || height <= 0)
        return &still_layout;
    if (!scene.glyph_u)
        build_glyph_table();

    // The still moment, in the scene record for the frame plan; the panel
    // (when it runs) gets its own moment back.
    const int32_t panel_width = scene.panel_width, panel_height = scene.panel_height;
    const float beat = scene.beat.load(), scroll = scene.scroll, time = scene.scene_time;
    const uint32_t font_texture = scene.font_texture;
    scene.panel_width = width;
    scene.panel_height = height;
    scene.beat.store(quiet_beat);
    // The first line centred: glyph j's centre is GLYPH_WIDTH (j - scroll)
    // pixels left of the right edge.
    const float glyph = (float)GLYPH_WIDTH;
    scene.scroll = ((float)width + glyph * (float)first_line_length()) / (2.0f * glyph) - 0.5f;
    scene.scene_time = 0.0f;  // the logo's alpha at its highest
    // The page draws both images from web_still_image, not from textures
    // (the logo copy's is not looked at); without a font texture the
    // scroller would hand no glyph.
    if (!scene.font_texture)
        scene.font_texture = 1;
    FramePainter keep = {};
    keep.logo_copy = keep_logo_copy;
    keep.scroller = keep_scroller;
    paint_logo(&keep);
    paint_scroller(&keep);

    const LogoCopy &logo = still_logo;
    add_piece(STILL_LOGO, logo_quad, StillPlacement{logo.offset_x, logo.offset_y, logo.scale_x, logo.scale_y, 0.0f},
              (float)logo.colour[3] / 255.0f, width, height);
    const ScrollerFrame &frame = still_scroller;
    StillPlacement glyphs = {frame.offset_x, frame.offset_y, frame.scale_x, frame.scale_y, frame.scroll_x};
    for (int32_t j = frame.first_glyph; j < frame.end_glyph; ++j) {
        TexturedQuad quad;
        scroller_glyph_quad(&frame, j, &quad);
        add_piece(STILL_FONT_STRIP, quad, glyphs, (float)frame.colour[3] / 255.0f, width, height);
    }

    scene.panel_width = panel_width;
    scene.panel_height = panel_height;
    scene.beat.store(beat);
    scene.scroll = scroll;
    scene.scene_time = time;
    scene.font_texture = font_texture;
    return &still_layout;
}
