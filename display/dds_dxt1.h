// DirectDraw Surface images with DXT1 blocks, decoded to RGBA pixels.
#ifndef DENTOPLEX_DDS_DXT1_H
#define DENTOPLEX_DDS_DXT1_H

#include <cstdint>

// Decodes one 8-byte DXT1 block into 16 RGBA texels (rows of 4, top first).
// When the first colour is not above the second, index 3 is transparent
// black (the one-bit alpha); otherwise it is a third interpolated colour.
void decode_dxt1_block(const unsigned char block[8], unsigned char rgba[64]);

// True when the bytes begin like a DDS file ("DDS " and a 124-byte header).
bool is_dds(const unsigned char *bytes, uint32_t size);

// Reads the top level of a DXT1 DDS image into malloc'ed RGBA rows, top
// row first. Null when the header is not a DXT1 texture or the blocks are
// cut short.
unsigned char *decode_dds_dxt1(const unsigned char *bytes, uint32_t size,
                               int *width, int *height);

#endif
