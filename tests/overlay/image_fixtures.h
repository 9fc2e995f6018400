// Small images built in memory for the decoder and loader tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

// One DXT1 block from its two 565 colours and 16 two-bit indices (texel 0
// first, rows of four).
Bytes dxt1_block(uint16_t c0, uint16_t c1, const int indices[16]);
// The same index for every texel.
Bytes dxt1_solid_block(uint16_t c0, uint16_t c1, int index);

// A DDS file with the header of a DXT1 texture and the given blocks.
Bytes dds_file(uint32_t width, uint32_t height, const Bytes &blocks);

// A PNG of rows of `channels` bytes, top row first.
Bytes png_file(int width, int height, int channels, const Bytes &pixels);

// A file of the source tree's resources folder; empty when missing.
Bytes read_resource_file(const std::string &name);

// Little-endian 32-bit write into a byte buffer.
void put_le32(Bytes &bytes, size_t at, uint32_t value);
