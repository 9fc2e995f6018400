// The loader's pixel work: decoding, flipping, NTSC-safe colours, DXT.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "display/dds_dxt1.h"
#include "display/texture_image.h"
#include "image_fixtures.h"

namespace {

// Uses EXPECT rather than ASSERT, so a failed decode still hands the image back; the caller frees
// it.
TextureImage decoded(const Bytes &file)
{
    TextureImage image;
    EXPECT_TRUE(decode_texture_image(file.data(), (uint32_t)file.size(), &image));
    return image;
}

TEST(DecodeTextureImage, KeepsThePngChannels)
{
    // 3 × 2 pixels × 4 channels = 24 bytes, which must come back byte for byte, alpha included.
    Bytes rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0,
                  1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    TextureImage image = decoded(png_file(3, 2, 4, rgba));
    ASSERT_NE(image.pixels, nullptr);
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.channels, 4);
    EXPECT_EQ(Bytes(image.pixels, image.pixels + rgba.size()), rgba);
    free_texture_image(&image);

    Bytes grey = {0, 50, 100, 150, 200, 250};
    image = decoded(png_file(2, 3, 1, grey));
    EXPECT_EQ(image.channels, 1);
    EXPECT_EQ(Bytes(image.pixels, image.pixels + grey.size()), grey);
    free_texture_image(&image);
}

TEST(DecodeTextureImage, GivesDdsAlphaOnlyWhenATexelIsTransparent)
{
    // In 565, 0xF800 is pure red and 0x001F pure blue; with colour 0 above colour 1, index 2 is (2
    // × c0 + c1) / 3, so red 170 and blue 85, and with every texel opaque the image keeps three
    // channels.
    Bytes opaque = dds_file(4, 4, dxt1_solid_block(0xF800, 0x001F, 2));
    TextureImage image = decoded(opaque);
    EXPECT_EQ(image.channels, 3);
    EXPECT_EQ(image.pixels[3 * 15 + 0], 170);
    EXPECT_EQ(image.pixels[3 * 15 + 2], 85);
    free_texture_image(&image);

    // Colour 0 below colour 1 selects the three-colour mode, where index 3 is transparent: only
    // texel 15 turns clear, which is enough for a fourth channel.
    int indices[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3};
    Bytes holed = dds_file(4, 4, dxt1_block(0x001F, 0xF800, indices));
    image = decoded(holed);
    EXPECT_EQ(image.channels, 4);
    EXPECT_EQ(image.pixels[3], 255);
    EXPECT_EQ(image.pixels[4 * 15 + 3], 0);
    free_texture_image(&image);
}

TEST(DecodeTextureImage, FailsWithoutPixelsOnAnythingElse)
{
    Bytes png = png_file(2, 2, 3, Bytes(12, 7));
    Bytes cut(png.begin(), png.begin() + png.size() / 2);
    Bytes junk(200, 0x5A);
    // Byte 87 is the last FourCC byte of a DDS header, so this file claims DXT5; it, the half PNG,
    // the junk and a lone PNG signature byte must each fail with pixels left null.
    Bytes dds5 = dds_file(4, 4, Bytes(16, 0));
    dds5[87] = '5';
    for (const Bytes &bad : {cut, junk, dds5, Bytes(1, 0x89)}) {
        TextureImage image;
        EXPECT_FALSE(decode_texture_image(bad.data(), (uint32_t)bad.size(), &image));
        EXPECT_EQ(image.pixels, nullptr);
    }
    TextureImage image;
    EXPECT_FALSE(decode_texture_image(nullptr, 0, &image));
}

TEST(InvertRows, PutsTheTopRowLast)
{
    // Heights 1 to 4 cover odd counts, whose middle row stays put, and even ones; each 6-byte row
    // (2 pixels × 3 channels) holds 10 × y + x, so rows can be told apart.
    for (int height : {1, 2, 3, 4}) {
        Bytes rows;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 6; ++x)
                rows.push_back((unsigned char)(10 * y + x));
        Bytes copy = rows;
        TextureImage image = {copy.data(), 2, height, 3};
        invert_rows(&image);
        for (int y = 0; y < height; ++y)
            EXPECT_EQ(memcmp(copy.data() + 6 * y, rows.data() + 6 * (height - 1 - y), 6), 0)
                << "height " << height << " row " << y;
    }
}

TEST(ScaleToNtscSafe, ScalesColoursIntoTheSafeRangeAndKeepsAlpha)
{
    // The expected values agree with 16 + round(v × 219 / 255): 128 gives 16 + 110 = 126 and 64
    // gives 71, while alpha bytes 0 and 255 stay as they are.
    Bytes rgba = {0, 255, 128, 0, 255, 0, 1, 255};
    TextureImage image = {rgba.data(), 2, 1, 4};
    scale_to_ntsc_safe(&image);
    EXPECT_EQ(rgba, (Bytes{16, 235, 126, 0, 235, 16, 17, 255}));

    Bytes rgb = {0, 255, 64};
    image = {rgb.data(), 1, 1, 3};
    scale_to_ntsc_safe(&image);
    EXPECT_EQ(rgb, (Bytes{16, 235, 71}));

    // Every value lands in 16..235, in order.
    Bytes ramp(256);
    for (int v = 0; v < 256; ++v)
        ramp[v] = (unsigned char)v;
    image = {ramp.data(), 256, 1, 1};
    scale_to_ntsc_safe(&image);
    for (int v = 1; v < 256; ++v)
        EXPECT_GE(ramp[v], ramp[v - 1]);
    EXPECT_EQ(ramp[0], 16);
    EXPECT_EQ(ramp[255], 235);
}

// Decodes DXT1 data (8-byte blocks) back to RGBA with the program's decoder.
Bytes decode_dxt1_blocks(const unsigned char *blocks, int width, int height)
{
    // Rounds each side up to whole 4 × 4 blocks: 6 × 5 needs 2 × 2 blocks, 32 bytes. The decoder
    // reports its own size, and its buffer is released with free.
    Bytes file = dds_file(width, height, Bytes(blocks, blocks + ((width + 3) / 4) * ((height + 3) / 4) * 8));
    int w, h;
    unsigned char *rgba = decode_dds_dxt1(file.data(), (uint32_t)file.size(), &w, &h);
    Bytes out(rgba, rgba + w * h * 4);
    free(rgba);
    return out;
}

// Alpha of one texel of a DXT5 block (its first 8 bytes).
int dxt5_alpha(const unsigned char *block, int texel)
{
    // Two endpoint alphas, then 48 bits of 3-bit codes read little-endian, texel 0 in the lowest
    // bits.
    int a0 = block[0], a1 = block[1];
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= (uint64_t)block[2 + i] << (8 * i);
    int code = (int)(bits >> (3 * texel)) & 7;
    // Codes 0 and 1 are the endpoints. With a0 above a1 the rest interpolate in sevenths (a0 =
    // 255, a1 = 0, code 2 gives 1530 / 7 = 218 by integer division); otherwise codes 2 to 5
    // interpolate in fifths and 6, 7 mean 0 and 255.
    if (code < 2)
        return code ? a1 : a0;
    if (a0 > a1)
        return ((8 - code) * a0 + (code - 1) * a1) / 7;
    if (code >= 6)
        return code == 6 ? 0 : 255;
    return ((6 - code) * a0 + (code - 1) * a1) / 5;
}

TEST(CompressToDxt, MakesDxt1ForColourAndDxt5WithAlpha)
{
    // 6 x 5, not a whole number of blocks: four solid 565-exact quadrants.
    const unsigned char colours[4][3] = {{255, 0, 0}, {0, 0, 255}, {255, 255, 255}, {0, 0, 0}};
    Bytes rgb, rgba;
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) {
            // Picks a colour by quadrant, split at 4 so each block holds one colour: x = 5, y = 1
            // gives index 1, blue.
            const unsigned char *c = colours[(y >= 4) * 2 + (x >= 4)];
            rgb.insert(rgb.end(), c, c + 3);
            rgba.insert(rgba.end(), c, c + 3);
            // Alpha changes at column 3, inside block 0, so DXT5 must keep it varying within one
            // block.
            rgba.push_back((unsigned char)(x < 3 ? 255 : 0));
        }
    }
    TextureImage image = {rgb.data(), 6, 5, 3};
    uint32_t size = 0;
    unsigned char *dxt = compress_to_dxt(&image, &size);
    ASSERT_NE(dxt, nullptr);
    EXPECT_EQ(size, 2u * 2u * 8u);
    Bytes back = decode_dxt1_blocks(dxt, 6, 5);
    for (int i = 0; i < 30; ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(back[4 * i + k], rgb[3 * i + k], 8) << "texel " << i;
    free(dxt);

    image = {rgba.data(), 6, 5, 4};
    dxt = compress_to_dxt(&image, &size);
    ASSERT_NE(dxt, nullptr);
    EXPECT_EQ(size, 2u * 2u * 16u);
    // Block 0 keeps its opaque columns 0-2 and its clear column 3.
    for (int texel = 0; texel < 16; ++texel)
        EXPECT_EQ(dxt5_alpha(dxt, texel), texel % 4 < 3 ? 255 : 0) << texel;
    // In DXT5 the colour half follows the alpha half and reads as a DXT1 block; block 0 is red.
    Bytes colour = decode_dxt1_blocks(dxt + 8, 4, 4);
    EXPECT_NEAR(colour[0], 255, 8);
    free(dxt);

    image = {nullptr, 0, 0, 4};
    EXPECT_EQ(compress_to_dxt(&image, &size), nullptr);
}

}  // namespace
