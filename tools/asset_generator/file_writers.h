// Byte-exact writers for the file formats the program embeds.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/asset_generator/picture.h"

using Bytes = std::vector<uint8_t>;

void put_u16le(Bytes &out, uint32_t v);
void put_u32le(Bytes &out, uint32_t v);
void put_u16be(Bytes &out, uint32_t v);
void put_u32be(Bytes &out, uint32_t v);

// PNG, RGBA 8 bits, not interlaced: IHDR, (pHYs,) IDAT, IEND.
Bytes write_png(const Picture &picture, bool with_phys);

// ICO with 32-bit bottom-up bitmaps (colour plus AND mask) per image.
Bytes write_bitmap_ico(const std::vector<Picture> &images);

// ICO holding one PNG image.
Bytes write_png_ico(const Picture &image);
