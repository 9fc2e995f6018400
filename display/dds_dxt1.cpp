/*
 * Decodes DXT1 DDS textures into RGBA pixels. decode_dds_dxt1 checks the header, then walks the
 * 8-byte blocks left to right and top to bottom. Each block is expanded by decode_dxt1_block into
 * a 4 x 4 tile, and only the tile's rows and columns that fall inside the image are copied. A
 * block holds two 565 colours, from which a four-entry palette is built, and 2-bit indices pick
 * one palette entry per texel. Every multi-byte field is read little-endian whatever the host's
 * order.
 */
#include "display/dds_dxt1.h"

#include <cstdlib>
#include <cstring>

static uint32_t read_le32(const unsigned char *p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) |
           ((uint32_t)p[3] << 24);
}

// 5- or 6-bit channel to 8 bits, to the nearest value.
static unsigned char widen(unsigned value, unsigned max)
{
    // Adding half of max before dividing rounds to the nearest value: 31 becomes 255, and 16
    // becomes (4080 + 15) / 31 = 132.
    return (unsigned char)((value * 255 + max / 2) / max);
}

static void colour_from_565(unsigned c, unsigned char rgba[4])
{
    rgba[0] = widen((c >> 11) & 31, 31);
    rgba[1] = widen((c >> 5) & 63, 63);
    rgba[2] = widen(c & 31, 31);
    rgba[3] = 255;
}

void decode_dxt1_block(const unsigned char block[8], unsigned char rgba[64])
{
    // The two colours are compared as raw 16-bit numbers, and that comparison picks the palette
    // mode below.
    unsigned c0 = block[0] | (block[1] << 8);
    unsigned c1 = block[2] | (block[3] << 8);
    unsigned char palette[4][4];
    colour_from_565(c0, palette[0]);
    colour_from_565(c1, palette[1]);
    for (int k = 0; k < 3; ++k) {
        if (c0 > c1) {
            // Red channels of 255 and 0 give 170 and 85.
            palette[2][k] = (unsigned char)((2 * palette[0][k] + palette[1][k]) / 3);
            palette[3][k] = (unsigned char)((palette[0][k] + 2 * palette[1][k]) / 3);
        } else {
            palette[2][k] = (unsigned char)((palette[0][k] + palette[1][k]) / 2);
            palette[3][k] = 0;
        }
    }
    palette[2][3] = 255;
    // Index 3 is opaque only in the four-colour mode.
    palette[3][3] = c0 > c1 ? 255 : 0;

    uint32_t indices = read_le32(block + 4);
    // The lowest two bits belong to the first texel of the top row, so each shift moves to the
    // next texel along the row, then to the next row.
    for (int texel = 0; texel < 16; ++texel) {
        memcpy(rgba + 4 * texel, palette[indices & 3], 4);
        indices >>= 2;
    }
}

enum {
    DDS_HEADER_BYTES = 128,  // "DDS " and the 124-byte header
    DDSD_REQUIRED = 0x1 | 0x2 | 0x4 | 0x1000,  // caps, height, width, pixel format
    DDPF_FOURCC = 0x4,
    DDSCAPS_TEXTURE = 0x1000,
    LARGEST_SIDE = 16384,
};

bool is_dds(const unsigned char *bytes, uint32_t size)
{
    return bytes && size >= 8 && memcmp(bytes, "DDS ", 4) == 0 &&
           read_le32(bytes + 4) == 124;
}

unsigned char *decode_dds_dxt1(const unsigned char *bytes, uint32_t size,
                               int *width, int *height)
{
    // is_dds needs only 8 bytes, so the whole 128-byte header is checked here before its fields
    // are read.
    if (!is_dds(bytes, size) || size < DDS_HEADER_BYTES)
        return 0;
    uint32_t flags = read_le32(bytes + 8);
    uint32_t rows = read_le32(bytes + 12);
    uint32_t columns = read_le32(bytes + 16);
    uint32_t format_size = read_le32(bytes + 76);
    uint32_t format_flags = read_le32(bytes + 80);
    uint32_t caps = read_le32(bytes + 108);
    if ((flags & DDSD_REQUIRED) != DDSD_REQUIRED || format_size != 32 ||
        !(format_flags & DDPF_FOURCC) || memcmp(bytes + 84, "DXT1", 4) != 0 ||
        !(caps & DDSCAPS_TEXTURE))
        return 0;
    // Keeping each side at or below 16384 holds columns * rows * 4 to at most 1 GiB.
    if (columns == 0 || rows == 0 || columns > LARGEST_SIDE || rows > LARGEST_SIDE)
        return 0;

    uint32_t blocks_across = (columns + 3) / 4;
    uint32_t blocks_down = (rows + 3) / 4;
    // Partial blocks round up, so a 5 x 5 image needs 2 x 2 blocks, or 32 bytes. The product is
    // taken in 64 bits so it cannot wrap before the length check.
    uint64_t block_bytes = (uint64_t)blocks_across * blocks_down * 8;
    if (block_bytes > size - DDS_HEADER_BYTES)
        return 0;

    unsigned char *pixels = (unsigned char *)malloc((size_t)columns * rows * 4);
    if (!pixels)
        return 0;
    const unsigned char *block = bytes + DDS_HEADER_BYTES;
    unsigned char texels[64];
    for (uint32_t by = 0; by < blocks_down; ++by) {
        for (uint32_t bx = 0; bx < blocks_across; ++bx, block += 8) {
            decode_dxt1_block(block, texels);
            // Blocks on the right and bottom edges may hang over the image.
            for (uint32_t y = 0; y < 4 && 4 * by + y < rows; ++y) {
                uint32_t x0 = 4 * bx;
                // This clips the last column of blocks: with 5 columns, the block at x0 = 4 copies
                // one texel per row.
                uint32_t count = columns - x0 < 4 ? columns - x0 : 4;
                memcpy(pixels + ((size_t)(4 * by + y) * columns + x0) * 4,
                       texels + 16 * y, count * 4);
            }
        }
    }
    *width = (int)columns;
    *height = (int)rows;
    return pixels;
}
