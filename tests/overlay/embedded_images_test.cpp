// The program's real logo and font strip, decoded as the loader does.
#include <gtest/gtest.h>

#include "display/overlay.h"
#include "display/texture_image.h"
#include "image_fixtures.h"

namespace {

TextureImage decode_resource(const char *name)
{
    TextureImage image = {};
    Bytes file = read_resource_file(name);
    EXPECT_FALSE(file.empty()) << name << " is missing";
    if (!file.empty()) {
        EXPECT_TRUE(decode_texture_image(file.data(), (uint32_t)file.size(), &image)) << name;
    }
    return image;
}

TEST(EmbeddedLogo, Is128SquareWithATransparentBackground)
{
    TextureImage image = decode_resource("logo.dds");
    ASSERT_NE(image.pixels, nullptr);
    EXPECT_EQ(image.width, 128);
    EXPECT_EQ(image.height, 128);
    ASSERT_EQ(image.channels, 4);
    // DXT1's one-bit alpha: texels are either clear or opaque, and the
    // background is a good part of the square.
    int transparent = 0, opaque = 0;
    for (int i = 0; i < 128 * 128; ++i) {
        transparent += image.pixels[4 * i + 3] == 0;
        opaque += image.pixels[4 * i + 3] == 255;
    }
    EXPECT_EQ(transparent + opaque, 128 * 128);
    EXPECT_GT(transparent, 128 * 128 / 4);
    EXPECT_LT(transparent, 128 * 128 * 3 / 4);
    // The chip stands in the middle; the corners are background.
    EXPECT_EQ(image.pixels[3], 0);
    EXPECT_EQ(image.pixels[4 * (128 * 128 - 1) + 3], 0);
    EXPECT_EQ(image.pixels[4 * (64 * 128 + 64) + 3], 255);
    free_texture_image(&image);
}

// Whether any texel of the strip's columns first..last has some alpha.
bool has_ink(const TextureImage &strip, int first, int last)
{
    for (int y = 0; y < strip.height; ++y)
        for (int x = first; x <= last; ++x)
            if (strip.pixels[4 * (y * strip.width + x) + 3])
                return true;
    return false;
}

TEST(EmbeddedFontStrip, EachByteWindowHoldsItsWholeGlyph)
{
    TextureImage strip = decode_resource("font_strip.png");
    ASSERT_NE(strip.pixels, nullptr);
    EXPECT_EQ(strip.width, 1024);
    EXPECT_EQ(strip.height, 32);
    ASSERT_EQ(strip.channels, 4);
    EXPECT_TRUE(has_ink(strip, 0, 909));
    EXPECT_FALSE(has_ink(strip, 910, 1023));
    for (int byte = 0; byte < 256; ++byte) {
        int column = (int)(glyph_u_offset((unsigned char)byte) * 1024.0f);
        if (column >= 910)
            continue;  // the blank
        // Some windows start a column before or after their cell: the
        // cell's ink must lie inside the window, and the neighbour's column
        // that the window takes in must be empty.
        int cell = (column + 4) / 9;
        int first = 9 * cell, last = 9 * cell + 8;
        EXPECT_TRUE(has_ink(strip, column, column + 8)) << "byte " << byte;
        if (column > first) {
            EXPECT_FALSE(has_ink(strip, first, column - 1)) << "byte " << byte;
        }
        if (column < first) {
            EXPECT_FALSE(has_ink(strip, column, first - 1)) << "byte " << byte;
        }
        if (column + 8 > last && byte != 0x99) {  // ™ runs on into column 909
            EXPECT_FALSE(has_ink(strip, last + 1, column + 8)) << "byte " << byte;
        }
        if (column + 8 < last) {
            EXPECT_FALSE(has_ink(strip, column + 9, last)) << "byte " << byte;
        }
    }
    // ™: ink from column 901 to 909.
    EXPECT_TRUE(has_ink(strip, 901, 901));
    EXPECT_TRUE(has_ink(strip, 909, 909));
    EXPECT_FALSE(has_ink(strip, 900, 900));
    free_texture_image(&strip);
}

}  // namespace
