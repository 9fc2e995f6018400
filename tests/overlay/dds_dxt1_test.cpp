// The DXT1 block decoder and the DDS reader, on blocks and files built here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "display/dds_dxt1.h"
#include "image_fixtures.h"

namespace {

// RGB565 colours: red sets only the top five bits, blue only the low five, and white every bit.
const uint16_t red = 0xF800, blue = 0x001F, white = 0xFFFF, black = 0x0000;

struct Texel {
    int r, g, b, a;
};

// Reads texel i from a row-major RGBA buffer, 4 bytes per texel.
Texel texel(const unsigned char *rgba, int i)
{
    return {rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2], rgba[4 * i + 3]};
}

void expect_texel(const unsigned char *rgba, int i, Texel want)
{
    Texel got = texel(rgba, i);
    EXPECT_EQ(got.r, want.r) << "texel " << i;
    EXPECT_EQ(got.g, want.g) << "texel " << i;
    EXPECT_EQ(got.b, want.b) << "texel " << i;
    EXPECT_EQ(got.a, want.a) << "texel " << i;
}

// Colour indices in row order: row one uses 0 to 3, row two the reverse, row three all 0, and row
// four all 3.
const int all_four[16] = {0, 1, 2, 3, 3, 2, 1, 0, 0, 0, 0, 0, 3, 3, 3, 3};

TEST(DecodeDxt1Block, FourColoursWhenTheFirstIsGreater)
{
    // As numbers, 0xF800 > 0x001F, so this is the four-colour mode. Index 2 gives a red of (2·255
    // + 0)/3 = 170 and a blue of 85; index 3 gives the reverse.
    Bytes block = dxt1_block(red, blue, all_four);
    unsigned char rgba[64];
    decode_dxt1_block(block.data(), rgba);
    expect_texel(rgba, 0, {255, 0, 0, 255});
    expect_texel(rgba, 1, {0, 0, 255, 255});
    expect_texel(rgba, 2, {170, 0, 85, 255});   // two thirds of the way
    expect_texel(rgba, 3, {85, 0, 170, 255});
    expect_texel(rgba, 4, {85, 0, 170, 255});   // second row
    expect_texel(rgba, 7, {255, 0, 0, 255});
    expect_texel(rgba, 15, {85, 0, 170, 255});
}

TEST(DecodeDxt1Block, ThreeColoursAndTransparentBlackOtherwise)
{
    // Equal colours count as "not greater": the one-bit alpha mode too.
    const uint16_t pairs[][2] = {{blue, red}, {red, red}};
    for (const auto &pair : pairs) {
        Bytes block = dxt1_block(pair[0], pair[1], all_four);
        unsigned char rgba[64];
        decode_dxt1_block(block.data(), rgba);
        Texel a = texel(rgba, 0), b = texel(rgba, 1);
        // The expected midpoint is taken from decoded texels 0 and 1, so this check does not
        // depend on how channels are widened.
        expect_texel(rgba, 2, {(a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2, 255});
        expect_texel(rgba, 3, {0, 0, 0, 0});
        expect_texel(rgba, 12, {0, 0, 0, 0});
        EXPECT_EQ(texel(rgba, 0).a, 255);
    }
}

TEST(DecodeDxt1Block, WidensChannelsToTheNearestValue)
{
    // 5-bit 3 is 24.7 of 255, 6-bit 10 is 40.5; both round up.
    uint16_t c0 = (3 << 11) | (10 << 5) | 31;
    Bytes block = dxt1_solid_block(c0, black, 0);
    unsigned char rgba[64];
    decode_dxt1_block(block.data(), rgba);
    expect_texel(rgba, 9, {25, 40, 255, 255});
    block = dxt1_solid_block(white, black, 0);
    decode_dxt1_block(block.data(), rgba);
    expect_texel(rgba, 9, {255, 255, 255, 255});
}

TEST(DecodeDdsDxt1, PlacesBlocksRowByRow)
{
    // 8 x 8: red, blue on top; white, transparent below.
    Bytes blocks;
    // Blocks are stored row by row: top-left, top-right, bottom-left, bottom-right. Black (0) is
    // not greater than white, so the last block is in three-colour mode and its index 3 is
    // transparent.
    for (Bytes b : {dxt1_solid_block(red, black, 0), dxt1_solid_block(blue, black, 0),
                    dxt1_solid_block(white, black, 0), dxt1_solid_block(black, white, 3)})
        blocks.insert(blocks.end(), b.begin(), b.end());
    Bytes file = dds_file(8, 8, blocks);
    int width = 0, height = 0;
    unsigned char *rgba = decode_dds_dxt1(file.data(), (uint32_t)file.size(), &width, &height);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(width, 8);
    EXPECT_EQ(height, 8);
    expect_texel(rgba, 0, {255, 0, 0, 255});
    // Texel (3,3) is the last texel of the top-left block; texel 4 is the first texel of the
    // top-right block.
    expect_texel(rgba, 3 * 8 + 3, {255, 0, 0, 255});
    expect_texel(rgba, 4, {0, 0, 255, 255});
    expect_texel(rgba, 3 * 8 + 7, {0, 0, 255, 255});
    expect_texel(rgba, 4 * 8, {255, 255, 255, 255});
    expect_texel(rgba, 7 * 8 + 7, {0, 0, 0, 0});
    free(rgba);
}

TEST(DecodeDdsDxt1, CropsBlocksThatHangOverTheEdges)
{
    // 6 x 5 needs 2 x 2 blocks; each block's texel k has colour index k % 2.
    int stripes[16];
    // Index (i/4) % 2 makes rows 0 and 2 of each block red and rows 1 and 3 blue.
    for (int i = 0; i < 16; ++i)
        stripes[i] = (i / 4) % 2;
    Bytes one = dxt1_block(red, blue, stripes);
    Bytes blocks;
    for (int i = 0; i < 4; ++i)
        blocks.insert(blocks.end(), one.begin(), one.end());
    // The 6 × 5 image needs ceil(6/4) × ceil(5/4) = 4 blocks, which makes 32 bytes of data.
    Bytes file = dds_file(6, 5, blocks);
    int width = 0, height = 0;
    unsigned char *rgba = decode_dds_dxt1(file.data(), (uint32_t)file.size(), &width, &height);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(width, 6);
    EXPECT_EQ(height, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(texel(rgba, y * 6 + x).r, (y % 4) % 2 ? 0 : 255) << x << "," << y;
    free(rgba);
}

TEST(DecodeDdsDxt1, RefusesWhatIsNotADxt1Texture)
{
    // One 4 × 4 block: a 128-byte header plus 8 bytes, 136 in all.
    Bytes good = dds_file(4, 4, dxt1_solid_block(red, black, 0));
    struct Corruption {
        const char *what;
        size_t at;
        uint32_t value;
    } corruptions[] = {
        {"magic", 0, 0x20534444 + 1},
        {"header size", 4, 100},
        {"no width flag", 8, 0x00081003},
        {"no pixel-format flag", 8, 0x00080007},
        {"zero height", 12, 0},
        {"zero width", 16, 0},
        {"huge width", 16, 0x40000000},
        {"pixel-format size", 76, 24},
        {"no four-character code", 80, 0x40},
        {"DXT5", 84, 0x35545844},
        {"not a texture", 108, 0},
    };
    int width, height;
    // The untouched file must decode first, so each rejection below comes from its single changed
    // field.
    ASSERT_NE(decode_dds_dxt1(good.data(), (uint32_t)good.size(), &width, &height), nullptr);
    for (const Corruption &c : corruptions) {
        Bytes file = good;
        // Each corruption overwrites one little-endian word of a fresh copy, at the offsets
        // dds_file writes.
        put_le32(file, c.at, c.value);
        EXPECT_EQ(decode_dds_dxt1(file.data(), (uint32_t)file.size(), &width, &height), nullptr)
            << c.what;
    }
    // Cut short: the header alone, a block short of a byte, nothing.
    EXPECT_EQ(decode_dds_dxt1(good.data(), 128, &width, &height), nullptr);
    EXPECT_EQ(decode_dds_dxt1(good.data(), (uint32_t)good.size() - 1, &width, &height), nullptr);
    EXPECT_EQ(decode_dds_dxt1(good.data(), 100, &width, &height), nullptr);
    EXPECT_EQ(decode_dds_dxt1(nullptr, 0, &width, &height), nullptr);
}

}  // namespace
