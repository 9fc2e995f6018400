// The scroller's font strip: 1024 x 32 RGBA, white glyphs in 9-pixel cells.
#pragma once
#include "tools/asset_generator/file_writers.h"

constexpr int font_strip_width = 1024;
constexpr int font_strip_height = 32;
constexpr int font_cell_width = 9;

Picture draw_font_strip(const char *font_path);
