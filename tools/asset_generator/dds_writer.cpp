/*
 * Encodes an RGBA Picture as DXT1 blocks in a single-level DDS file, and decodes such a file back
 * into RGBA. write_dxt1_dds emits the 128-byte header, then walks the picture in 4 x 4 blocks,
 * left to right and top to bottom, passing each one to encode_block. encode_block leaves fully
 * opaque blocks to stb_dxt and builds blocks with holes itself in DXT1's three-colour mode.
 * read_dxt1_dds expands every 8-byte block in either mode, and both sides share expand565 and take
 * width and height as multiples of four.
 */
#include "tools/asset_generator/dds_writer.h"

#include <cstring>

#define STB_DXT_IMPLEMENTATION
#define STB_DXT_STATIC
#include <stb_dxt.h>

namespace {

struct Colour {
    int r, g, b;
};

// Widens 5:6:5 by copying each channel's top bits into the freed low bits, so full scale maps to
// 255: red 31 gives 248 | 7 = 255, green 63 gives 252 | 3 = 255, and 0 stays 0.
Colour expand565(uint16_t c)
{
    int r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    return Colour{(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)};
}

// Squared RGB distance weighted 3:4:2, so green counts most; it is only compared between palette
// entries.
int distance(Colour a, const uint8_t *p)
{
    int dr = a.r - p[0], dg = a.g - p[1], db = a.b - p[2];
    return dr * dr * 3 + dg * dg * 4 + db * db * 2;
}

// The texels are 16 RGBA texels in row order, and alpha below 128 counts as a hole.
void encode_block(const uint8_t texels[64], uint8_t out[8])
{
    int transparent = 0, first_opaque = -1;
    for (int i = 0; i < 16; ++i) {
        if (texels[i * 4 + 3] < 128)
            ++transparent;
        else if (first_opaque < 0)
            first_opaque = i;
    }
    if (transparent == 0) {
        // With no holes, stb_dxt's four-colour fit is used as it is.
        stb_compress_dxt_block(out, texels, 0, STB_DXT_HIGHQUAL);
        return;
    }
    if (transparent == 16) {
        std::memset(out, 0, 4);  // colour0 <= colour1: three colours and transparent
        // 0xFF sets all sixteen 2-bit indices to 3, which the three-colour mode decodes as
        // transparent black.
        std::memset(out + 4, 0xFF, 4);
        return;
    }
    // Mixed block: endpoints fitted to the opaque texels, stored in the
    // order that selects the three-colour mode, index 3 for the holes.
    uint8_t filled[64];
    // Holes take the first opaque texel's colour so that whatever RGB they carry cannot drag the
    // fitted endpoints.
    for (int i = 0; i < 16; ++i)
        std::memcpy(filled + i * 4, texels[i * 4 + 3] < 128 ? texels + first_opaque * 4 : texels + i * 4, 4);
    uint8_t fitted[8];
    stb_compress_dxt_block(fitted, filled, 0, STB_DXT_HIGHQUAL);
    // Only the fitted endpoints are kept; the indices are recomputed below for the three-colour
    // palette.
    uint16_t a = uint16_t(fitted[0] | fitted[1] << 8), b = uint16_t(fitted[2] | fitted[3] << 8);
    // With the smaller endpoint first (a <= b, equal included), a decoder picks the three-colour
    // mode.
    if (a > b)
        std::swap(a, b);
    Colour c0 = expand565(a), c1 = expand565(b);
    // In that mode index 2 is the midpoint, and index 3 is left for the holes.
    Colour palette[3] = {c0, c1, {(c0.r + c1.r) / 2, (c0.g + c1.g) / 2, (c0.b + c1.b) / 2}};
    uint32_t indices = 0;
    for (int i = 0; i < 16; ++i) {
        const uint8_t *p = texels + i * 4;
        uint32_t index = 3;
        if (p[3] >= 128) {
            index = 0;
            // Opaque texels take the nearest of the three colours; on a tie the lower index stays.
            for (uint32_t k = 1; k < 3; ++k)
                if (distance(palette[k], p) < distance(palette[index], p))
                    index = k;
        }
        // Texel i fills bits 2i and 2i+1, so texel 0 lands in the low bits of the first index
        // byte.
        indices |= index << (2 * i);
    }
    out[0] = uint8_t(a);
    out[1] = uint8_t(a >> 8);
    out[2] = uint8_t(b);
    out[3] = uint8_t(b >> 8);
    for (int k = 0; k < 4; ++k)
        out[4 + k] = uint8_t(indices >> (8 * k));
}

}  // namespace

Bytes write_dxt1_dds(const Picture &picture)
{
    Bytes out = {'D', 'D', 'S', ' '};
    // This is the header size without the four-byte magic; together they put the block data at
    // byte 128, where read_dxt1_dds looks.
    put_u32le(out, 124);
    put_u32le(out, 0x00081007);  // caps, height, width, pixel format, linear size
    put_u32le(out, uint32_t(picture.height));
    put_u32le(out, uint32_t(picture.width));
    // Bytes of block data: for 256 x 128 that is 256 / 4 * 128 / 4 * 8 = 16384.
    put_u32le(out, uint32_t(picture.width / 4 * picture.height / 4 * 8));
    put_u32le(out, 0);  // depth
    put_u32le(out, 1);  // mipmap count (its flag stays clear)
    for (int i = 0; i < 11; ++i)
        put_u32le(out, 0);
    put_u32le(out, 32);  // pixel format size
    put_u32le(out, 4);   // four-character code
    out.insert(out.end(), {'D', 'X', 'T', '1'});
    // RGB bit count and four channel masks, all zero alongside a four-character code.
    for (int i = 0; i < 5; ++i)
        put_u32le(out, 0);
    put_u32le(out, 0x1000);  // texture
    // Caps2 to caps4 and one reserved dword close the header.
    for (int i = 0; i < 4; ++i)
        put_u32le(out, 0);
    for (int by = 0; by < picture.height; by += 4) {
        for (int bx = 0; bx < picture.width; bx += 4) {
            uint8_t texels[64];
            for (int y = 0; y < 4; ++y)
                std::memcpy(texels + y * 16, &picture.rgba[(size_t(by + y) * picture.width + bx) * 4], 16);
            uint8_t block[8];
            encode_block(texels, block);
            out.insert(out.end(), block, block + 8);
        }
    }
    return out;
}

// Expects the layout write_dxt1_dds produces: height and width from their header fields (low 16
// bits only), and every block the size implies from byte 128 on.
Picture read_dxt1_dds(const Bytes &file)
{
    Picture picture;
    picture.height = int(file[12] | file[13] << 8);
    picture.width = int(file[16] | file[17] << 8);
    picture.rgba.assign(size_t(picture.width) * picture.height * 4, 0);
    const uint8_t *block = file.data() + 128;
    for (int by = 0; by < picture.height; by += 4) {
        for (int bx = 0; bx < picture.width; bx += 4, block += 8) {
            uint16_t a = uint16_t(block[0] | block[1] << 8), b = uint16_t(block[2] | block[3] << 8);
            Colour c0 = expand565(a), c1 = expand565(b);
            Colour palette[4];
            palette[0] = c0;
            palette[1] = c1;
            // a > b selects four colours with two of them at thirds; otherwise the midpoint and
            // black take indices 2 and 3.
            if (a > b) {
                palette[2] = {(2 * c0.r + c1.r) / 3, (2 * c0.g + c1.g) / 3, (2 * c0.b + c1.b) / 3};
                palette[3] = {(c0.r + 2 * c1.r) / 3, (c0.g + 2 * c1.g) / 3, (c0.b + 2 * c1.b) / 3};
            } else {
                palette[2] = {(c0.r + c1.r) / 2, (c0.g + c1.g) / 2, (c0.b + c1.b) / 2};
                palette[3] = {0, 0, 0};
            }
            uint32_t indices = uint32_t(block[4] | block[5] << 8 | block[6] << 16 | uint32_t(block[7]) << 24);
            for (int i = 0; i < 16; ++i) {
                int index = (indices >> (2 * i)) & 3;
                uint8_t *p = &picture.rgba[(size_t(by + i / 4) * picture.width + bx + i % 4) * 4];
                p[0] = uint8_t(palette[index].r);
                p[1] = uint8_t(palette[index].g);
                p[2] = uint8_t(palette[index].b);
                // Only index 3 in three-colour mode is transparent; every other texel comes out
                // opaque.
                p[3] = (a <= b && index == 3) ? 0 : 255;
            }
        }
    }
    return picture;
}
