/*
 * Loads a font into memory and uses stb_truetype to turn one line of text into a coverage mask
 * cropped to its ink. sample_text then reads that mask bilinearly in 0..1 coordinates. render_text
 * first lays the glyphs out with advances and kerning, then rasterises each at its subpixel offset
 * onto a padded float canvas, and finally crops.
 */
#include "tools/asset_generator/text_mask.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

std::vector<unsigned char> read_font_file(const char *path)
{
    FILE *file = std::fopen(path, "rb");
    if (!file)
        throw std::runtime_error(std::string("cannot open ") + path);
    std::vector<unsigned char> bytes;
    unsigned char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    std::fclose(file);
    return bytes;
}

TextMask render_text(const std::vector<unsigned char> &font_file, const std::u32string &text,
                     float pixel_height, float squeeze)
{
    stbtt_fontinfo font;
    // Only the first font in the file is used.
    if (!stbtt_InitFont(&font, font_file.data(), stbtt_GetFontOffsetForIndex(font_file.data(), 0)))
        throw std::runtime_error("not a TrueType font");
    float scale_y = stbtt_ScaleForPixelHeight(&font, pixel_height);
    // squeeze affects only horizontal advances and rasterisation; heights follow pixel_height.
    float scale_x = scale_y * squeeze;
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
    float baseline = ascent * scale_y;

    // Lay out, then crop to the ink.
    float pen = 2.0f;
    // Records each codepoint's pen position, starting 2 px in and adding the scaled advance plus
    // kerning against the next character.
    std::vector<std::pair<char32_t, float>> placed;
    for (size_t i = 0; i < text.size(); ++i) {
        int advance, bearing;
        stbtt_GetCodepointHMetrics(&font, int(text[i]), &advance, &bearing);
        placed.push_back({text[i], pen});
        pen += advance * scale_x;
        if (i + 1 < text.size())
            pen += stbtt_GetCodepointKernAdvance(&font, int(text[i]), int(text[i + 1])) * scale_x;
    }
    // The 2 px margins leave room for ink that overhangs the advances or pixel_height; the crop
    // removes them.
    int width = int(std::ceil(pen)) + 4;
    int height = int(std::ceil(pixel_height)) + 4;
    std::vector<float> canvas(size_t(width) * height, 0.0f);
    for (const auto &glyph : placed) {
        int x0, y0, x1, y1;
        // The fraction of the pen position becomes the subpixel shift, and the integer part places
        // the bitmap; for example, pen 10.3 renders with shift 0.3 at column 10 + x0.
        float shift = glyph.second - std::floor(glyph.second);
        stbtt_GetCodepointBitmapBoxSubpixel(&font, int(glyph.first), scale_x, scale_y, shift, 0, &x0, &y0, &x1, &y1);
        int w = x1 - x0, h = y1 - y0;
        // Inkless glyphs, such as spaces, have an empty box.
        if (w <= 0 || h <= 0)
            continue;
        std::vector<unsigned char> bitmap(size_t(w) * h);
        stbtt_MakeCodepointBitmapSubpixel(&font, bitmap.data(), w, h, w, scale_x, scale_y, shift, 0, int(glyph.first));
        int ox = int(std::floor(glyph.second)) + x0;
        int oy = int(std::lround(baseline)) + y0 + 2;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int cx = ox + x, cy = oy + y;
                // Coverage from overlapping glyphs adds up and is capped at 1.
                if (cx >= 0 && cy >= 0 && cx < width && cy < height)
                    canvas[size_t(cy) * width + cx] = std::min(1.0f, canvas[size_t(cy) * width + cx] + bitmap[size_t(y) * w + x] / 255.0f);
            }
    }
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (canvas[size_t(y) * width + x] > 0.0f) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    TextMask mask;
    // With no ink, for example empty text, the result is a 0-by-0 mask, which sample_text reads as
    // blank.
    if (right < 0)
        return mask;
    mask.width = right - left + 1;
    mask.height = bottom - top + 1;
    mask.cover.resize(size_t(mask.width) * mask.height);
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            mask.cover[size_t(y) * mask.width + x] = canvas[size_t(y + top) * width + x + left];
    return mask;
}

float sample_text(const TextMask &mask, float u, float v)
{
    if (mask.width == 0 || u < 0.0f || v < 0.0f || u > 1.0f || v > 1.0f)
        return 0.0f;
    // The -0.5 offset centres pixel i at u=(i+0.5)/width; for example, width 10 and u 0.5 give x
    // 4.5, blending columns 4 and 5 equally.
    float x = u * mask.width - 0.5f, y = v * mask.height - 0.5f;
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - x0, fy = y - y0;
    // Neighbours outside the mask count as zero, so coverage fades out at the box edges.
    auto at = [&](int px, int py) {
        if (px < 0 || py < 0 || px >= mask.width || py >= mask.height)
            return 0.0f;
        return mask.cover[size_t(py) * mask.width + px];
    };
    return (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) +
           (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
}
