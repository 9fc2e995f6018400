#include "display/texture_image.h"

#include <cstdlib>
#include <cstring>

#include "display/dds_dxt1.h"

// The PNG decoder, private to this file (other parts of the program may
// carry their own copy of stb).
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb_image.h>

#define STB_DXT_STATIC
#define STB_DXT_IMPLEMENTATION
#include <stb_dxt.h>

static bool all_opaque(const unsigned char *rgba, size_t texels)
{
    for (size_t i = 0; i < texels; ++i)
        if (rgba[4 * i + 3] != 255)
            return false;
    return true;
}

static bool decode_dds(const unsigned char *bytes, uint32_t size, TextureImage *image)
{
    int width, height;
    unsigned char *rgba = decode_dds_dxt1(bytes, size, &width, &height);
    if (!rgba)
        return false;
    size_t texels = (size_t)width * height;
    image->channels = 4;
    // An opaque DXT1 image is an RGB one: it then compresses to DXT1 again.
    if (all_opaque(rgba, texels)) {
        for (size_t i = 0; i < texels; ++i)
            memmove(rgba + 3 * i, rgba + 4 * i, 3);
        image->channels = 3;
    }
    image->pixels = rgba;
    image->width = width;
    image->height = height;
    return true;
}

bool decode_texture_image(const unsigned char *bytes, uint32_t size, TextureImage *image)
{
    memset(image, 0, sizeof *image);
    if (!bytes || size == 0 || size > 0x7FFFFFFF)
        return false;
    if (is_dds(bytes, size))
        return decode_dds(bytes, size, image);
    int width, height, channels;
    unsigned char *pixels = stbi_load_from_memory(bytes, (int)size, &width, &height, &channels, 0);
    if (!pixels)
        return false;
    image->pixels = pixels;
    image->width = width;
    image->height = height;
    image->channels = channels;
    return true;
}

void free_texture_image(TextureImage *image)
{
    free(image->pixels);  // stb_image allocates with malloc too
    image->pixels = 0;
}

void invert_rows(TextureImage *image)
{
    size_t row_bytes = (size_t)image->width * image->channels;
    unsigned char *top = image->pixels;
    unsigned char *bottom = image->pixels + (image->height - 1) * row_bytes;
    for (; top < bottom; top += row_bytes, bottom -= row_bytes) {
        for (size_t i = 0; i < row_bytes; ++i) {
            unsigned char swap = top[i];
            top[i] = bottom[i];
            bottom[i] = swap;
        }
    }
}

void scale_to_ntsc_safe(TextureImage *image)
{
    unsigned char safe[256];
    for (int v = 0; v < 256; ++v)
        safe[v] = (unsigned char)(16 + (v * 219 + 127) / 255);
    // Grey-alpha and RGBA keep their last channel.
    int colours = image->channels - (image->channels % 2 == 0 ? 1 : 0);
    size_t texels = (size_t)image->width * image->height;
    for (size_t i = 0; i < texels; ++i) {
        unsigned char *texel = image->pixels + i * image->channels;
        for (int k = 0; k < colours; ++k)
            texel[k] = safe[texel[k]];
    }
}

// The image's texel at (x, y), clamped into the image, widened to RGBA.
static void rgba_at(const TextureImage *image, int x, int y, unsigned char out[4])
{
    if (x >= image->width)
        x = image->width - 1;
    if (y >= image->height)
        y = image->height - 1;
    const unsigned char *texel = image->pixels + ((size_t)y * image->width + x) * image->channels;
    switch (image->channels) {
    case 1: out[0] = out[1] = out[2] = texel[0]; out[3] = 255; break;
    case 2: out[0] = out[1] = out[2] = texel[0]; out[3] = texel[1]; break;
    case 3: memcpy(out, texel, 3); out[3] = 255; break;
    default: memcpy(out, texel, 4); break;
    }
}

unsigned char *compress_to_dxt(const TextureImage *image, uint32_t *size)
{
    *size = 0;
    if (!image->pixels || image->width <= 0 || image->height <= 0 ||
        image->channels < 1 || image->channels > 4)
        return 0;
    int with_alpha = image->channels % 2 == 0;
    size_t block_bytes = with_alpha ? 16 : 8;
    size_t blocks_across = (image->width + 3) / 4;
    size_t blocks_down = (image->height + 3) / 4;
    size_t total = blocks_across * blocks_down * block_bytes;
    unsigned char *out = (unsigned char *)malloc(total);
    if (!out)
        return 0;
    unsigned char *block = out;
    unsigned char texels[64];
    for (size_t by = 0; by < blocks_down; ++by) {
        for (size_t bx = 0; bx < blocks_across; ++bx, block += block_bytes) {
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    rgba_at(image, (int)(4 * bx) + x, (int)(4 * by) + y, texels + 4 * (4 * y + x));
            stb_compress_dxt_block(block, texels, with_alpha, STB_DXT_HIGHQUAL);
        }
    }
    *size = (uint32_t)total;
    return out;
}

// A 565 colour's channels, widened to 8 bits as S3TC decoders do.
static void widen_565(unsigned c, unsigned char rgb[3])
{
    rgb[0] = (unsigned char)(((c >> 8) & 0xF8) | ((c >> 13) & 0x7));
    rgb[1] = (unsigned char)(((c >> 3) & 0xFC) | ((c >> 9) & 0x3));
    rgb[2] = (unsigned char)(((c << 3) & 0xF8) | ((c >> 2) & 0x7));
}

// The level k of n steps from a to b, as llvmpipe's sampler computes it: a
// weight of k x 255 / n in 256ths, rounded down, and the blend rounded down.
static unsigned char blend_step(int a, int b, int k, int n)
{
    int weight = k * 255 / n;
    return (unsigned char)((a * (256 - weight) + b * weight) >> 8);
}

// The four colours of a colour block. DXT5's blocks always have four; a
// DXT1 block whose first colour is not above the second has three and black.
static void colour_palette(const unsigned char *block, bool dxt5, unsigned char palette[4][3])
{
    unsigned c0 = block[0] | (block[1] << 8), c1 = block[2] | (block[3] << 8);
    widen_565(c0, palette[0]);
    widen_565(c1, palette[1]);
    bool four = dxt5 || c0 > c1;
    for (int k = 0; k < 3; ++k) {
        int a = palette[0][k], b = palette[1][k];
        palette[2][k] = four ? blend_step(a, b, 1, 3) : blend_step(a, b, 1, 2);
        palette[3][k] = four ? blend_step(a, b, 2, 3) : 0;
    }
}

// Texel i's alpha in a DXT5 alpha block: eight levels, or six and 0 and 255.
static unsigned char dxt5_alpha(const unsigned char *block, int i)
{
    int a0 = block[0], a1 = block[1];
    int bit = 3 * i;
    int code = ((block[2 + bit / 8] | (bit / 8 + 3 < 8 ? block[3 + bit / 8] << 8 : 0)) >> (bit % 8)) & 7;
    if (code < 2)
        return (unsigned char)(code ? a1 : a0);
    if (a0 > a1)
        return blend_step(a0, a1, code - 1, 7);
    if (code < 6)
        return blend_step(a0, a1, code - 1, 5);
    return code == 6 ? 0 : 255;
}

bool round_trip_through_dxt(TextureImage *image)
{
    uint32_t size;
    unsigned char *blocks = compress_to_dxt(image, &size);
    if (!blocks)
        return false;
    bool dxt5 = image->channels % 2 == 0;
    int channels = dxt5 ? 4 : 3;
    unsigned char *texels = (unsigned char *)malloc((size_t)image->width * image->height * channels);
    if (!texels) {
        free(blocks);
        return false;
    }
    const unsigned char *block = blocks;
    int blocks_across = (image->width + 3) / 4, blocks_down = (image->height + 3) / 4;
    for (int by = 0; by < blocks_down; ++by) {
        for (int bx = 0; bx < blocks_across; ++bx, block += dxt5 ? 16 : 8) {
            const unsigned char *colours = dxt5 ? block + 8 : block;
            unsigned char palette[4][3];
            colour_palette(colours, dxt5, palette);
            uint32_t indices = colours[4] | (colours[5] << 8) | (colours[6] << 16) | ((uint32_t)colours[7] << 24);
            // Edge blocks hang over the image: their extra texels are left out.
            for (int i = 0; i < 16; ++i) {
                int x = 4 * bx + i % 4, y = 4 * by + i / 4;
                if (x >= image->width || y >= image->height)
                    continue;
                unsigned char *out = texels + ((size_t)y * image->width + x) * channels;
                memcpy(out, palette[(indices >> (2 * i)) & 3], 3);
                if (dxt5)
                    out[3] = dxt5_alpha(block, i);
            }
        }
    }
    free(blocks);
    free(image->pixels);
    image->pixels = texels;
    image->channels = channels;
    return true;
}
