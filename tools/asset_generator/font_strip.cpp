#include "tools/asset_generator/font_strip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include <stb_truetype.h>

#include "tools/asset_generator/text_mask.h"

// The glyphs in cell order; the scroller's offset table points into it.
static const char32_t cell_glyphs[] = {
    U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm',
    U'n', U'o', U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z',
    U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M',
    U'N', U'O', U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z',
    U'(', U')', U'[', U']', U'{', U'}', U'=', U'-', U'+', U'*', U'/', U'\\', U'\\',
    U'-', U'|', U'\'', U':', U';', U',', U'?', U'!', U'.',
    U'é', U'à', U'è', U'ù', U'ê', U'ô', U'û', U'â', U'%', U'<', U'>', U'&', U'"',
    U'#', U'ù', U'§', U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9',
    U'™',
};
constexpr int cell_count = int(sizeof cell_glyphs / sizeof cell_glyphs[0]);

constexpr int fine = 8;            // rasterise 8 x 8 samples per pixel
constexpr float baseline_row = 25.0f;
constexpr float cap_height = 21.0f; // pixels from baseline to the top of 'H'
constexpr float usual_width = 6.0f; // pixels of ink of an 'n'

static float ink_width(const stbtt_fontinfo &font, char32_t c)
{
    int x0, y0, x1, y1;
    stbtt_GetCodepointBox(&font, int(c), &x0, &y0, &x1, &y1);
    return float(x1 - x0);
}

// Draws glyph c into the strip with its ink between columns first and last
// (inclusive) of the strip, each pixel either opaque white or empty.
static void draw_glyph(const stbtt_fontinfo &font, char32_t c, int first, int last, float scale_y,
                       float usual_scale_x, Picture &strip)
{
    int x0, y0, x1, y1;
    if (!stbtt_GetCodepointBox(&font, int(c), &x0, &y0, &x1, &y1))
        throw std::runtime_error("glyph missing from the font");
    float room = float(last - first + 1);
    float scale_x = std::min(usual_scale_x, room / float(x1 - x0));
    // Bold strokes, but thinner in the glyphs squeezed hardest, whose
    // counters would close up; straight stems stand more thinning.
    float threshold = 0.30f;
    if (c == U'm')
        threshold = 0.62f;
    else if (c == U'w' || c == U'W' || c == U'M')
        threshold = 0.45f;
    if (c == U'™')
        scale_x = room / float(x1 - x0);  // spans its whole window

    int bx0, by0, bx1, by1;
    stbtt_GetCodepointBitmapBox(&font, int(c), scale_x * fine, scale_y * fine, &bx0, &by0, &bx1, &by1);
    int bw = bx1 - bx0, bh = by1 - by0;
    std::vector<unsigned char> bitmap(size_t(bw) * bh);
    stbtt_MakeCodepointBitmap(&font, bitmap.data(), bw, bh, bw, scale_x * fine, scale_y * fine, int(c));

    // Fine grid of the window, ink centred across it.
    int window = last - first + 1;
    std::vector<float> cover(size_t(window * fine) * (font_strip_height * fine), 0.0f);
    int left = int(std::lround((room * fine - bw) / 2.0f));
    int top = int(baseline_row * fine) + by0;
    for (int y = 0; y < bh; ++y) {
        for (int x = 0; x < bw; ++x) {
            int fx = left + x, fy = top + y;
            if (fx < 0 || fy < 0 || fx >= window * fine || fy >= font_strip_height * fine)
                continue;
            cover[size_t(fy) * window * fine + fx] = bitmap[size_t(y) * bw + x] / 255.0f;
        }
    }
    for (int py = 0; py < font_strip_height; ++py) {
        for (int px = 0; px < window; ++px) {
            float sum = 0.0f;
            for (int sy = 0; sy < fine; ++sy)
                for (int sx = 0; sx < fine; ++sx)
                    sum += cover[size_t(py * fine + sy) * window * fine + px * fine + sx];
            if (sum / (fine * fine) < threshold)
                continue;
            uint8_t *p = &strip.rgba[(size_t(py) * font_strip_width + first + px) * 4];
            p[0] = p[1] = p[2] = p[3] = 255;
        }
    }
}

Picture draw_font_strip(const char *font_path)
{
    std::vector<unsigned char> file = read_font_file(font_path);
    stbtt_fontinfo font;
    if (!stbtt_InitFont(&font, file.data(), stbtt_GetFontOffsetForIndex(file.data(), 0)))
        throw std::runtime_error("not a TrueType font");
    int hx0, hy0, hx1, hy1;
    stbtt_GetCodepointBox(&font, 'H', &hx0, &hy0, &hx1, &hy1);
    float scale_y = cap_height / float(hy1);
    float usual_scale_x = usual_width / ink_width(font, U'n');

    Picture strip;
    strip.width = font_strip_width;
    strip.height = font_strip_height;
    strip.rgba.assign(size_t(strip.width) * strip.height * 4, 0);
    for (int k = 0; k < cell_count; ++k) {
        int cell = k * font_cell_width;
        // One empty column each side, so that a window taken a column
        // early or late still holds the whole glyph; the trade mark fills
        // the nine columns after its cell's first.
        if (cell_glyphs[k] == U'™')
            draw_glyph(font, cell_glyphs[k], cell + 1, cell + 9, scale_y, usual_scale_x, strip);
        else
            draw_glyph(font, cell_glyphs[k], cell + 1, cell + 7, scale_y, usual_scale_x, strip);
    }
    return strip;
}
