// Text rasterised with stb_truetype into a coverage mask, for pictures
// that carry lettering.
#pragma once
#include <string>
#include <vector>

struct TextMask {
    int width = 0;
    int height = 0;
    std::vector<float> cover;  // 0..1, top row first
};

std::vector<unsigned char> read_font_file(const char *path);

// One line of text, `pixel_height` from ascender to descender, with a
// horizontal squeeze (1 = the font's own proportions).
TextMask render_text(const std::vector<unsigned char> &font_file, const std::u32string &text,
                     float pixel_height, float squeeze);

// Coverage at (u, v) in 0..1 over the mask's ink box, bilinear.
float sample_text(const TextMask &mask, float u, float v);
