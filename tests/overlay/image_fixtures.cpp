/*
 * Builds test inputs for the image decoders in memory. put_le32 patches little-endian words into a
 * buffer, dxt1_block and dxt1_solid_block pack 8-byte DXT1 blocks with put_le32, and dds_file
 * wraps those blocks behind a 128-byte DDS header. png_file encodes pixels through
 * stb_image_write's callback, and read_resource_file loads a file from the overlay resources
 * directory.
 */
#include "image_fixtures.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

// The buffer must already hold at + 4 bytes; the low byte is written first.
void put_le32(Bytes &bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = (unsigned char)(value >> (8 * i));
}

Bytes dxt1_block(uint16_t c0, uint16_t c1, const int indices[16])
{
    Bytes block = {(unsigned char)c0, (unsigned char)(c0 >> 8), (unsigned char)c1,
                   (unsigned char)(c1 >> 8), 0, 0, 0, 0};
    uint32_t bits = 0;
    // Two bits per texel, with texel 0 lowest. For example, indices 0, 1, 2, 3 give a first byte
    // of 0b11100100, which is 0xE4.
    for (int i = 0; i < 16; ++i)
        bits |= (uint32_t)(indices[i] & 3) << (2 * i);
    put_le32(block, 4, bits);
    return block;
}

Bytes dxt1_solid_block(uint16_t c0, uint16_t c1, int index)
{
    int indices[16];
    for (int &i : indices)
        i = index;
    return dxt1_block(c0, c1, indices);
}

Bytes dds_file(uint32_t width, uint32_t height, const Bytes &blocks)
{
    // The 4-byte magic plus the 124-byte header take 128 bytes, and zero-filling leaves every
    // unset field at 0.
    Bytes file(128 + blocks.size(), 0);
    file[0] = 'D'; file[1] = 'D'; file[2] = 'S'; file[3] = ' ';
    put_le32(file, 4, 124);
    put_le32(file, 8, 0x00081007);
    put_le32(file, 12, height);
    put_le32(file, 16, width);
    // This field holds the byte count of the blocks.
    put_le32(file, 20, (uint32_t)blocks.size());
    put_le32(file, 28, 1);
    put_le32(file, 76, 32);
    put_le32(file, 80, 4);
    file[84] = 'D'; file[85] = 'X'; file[86] = 'T'; file[87] = '1';
    put_le32(file, 108, 0x1000);
    std::copy(blocks.begin(), blocks.end(), file.begin() + 128);
    return file;
}

static void append_bytes(void *context, void *data, int size)
{
    Bytes *out = (Bytes *)context;
    // Each chunk that stb hands over is appended to the Bytes passed as context.
    out->insert(out->end(), (unsigned char *)data, (unsigned char *)data + size);
}

Bytes png_file(int width, int height, int channels, const Bytes &pixels)
{
    Bytes out;
    // The row stride is width × channels, so pixels must hold width × height × channels tightly
    // packed bytes.
    stbi_write_png_to_func(append_bytes, &out, width, height, channels, pixels.data(),
                           width * channels);
    return out;
}

Bytes read_resource_file(const std::string &name)
{
    std::ifstream file(std::string(OVERLAY_RESOURCES_DIR) + "/" + name, std::ios::binary);
    // A file that cannot be opened gives an empty Bytes, which callers treat as missing.
    if (!file)
        return Bytes();
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
