// Embedded images to OpenGL textures, the way the classic one-call image
// library loader does it: decode, flip, NTSC-safe colours, S3TC.
#ifndef DENTOPLEX_TEXTURE_LOADER_H
#define DENTOPLEX_TEXTURE_LOADER_H

#include <cstdint>

#include "display/texture_image.h"

// Makes a new 2D texture from a PNG or DXT1 DDS image in memory (channels
// as the image has them, TextureFlags as asked), linear filtering, clamped,
// and leaves it bound. With TEXTURE_DXT_TEXELS, where the driver offers
// S3TC, it holds the texels its sampler would read from the image's DXT1
// (RGB) or DXT5 (with alpha) blocks, stored plainly; stored as the blocks
// themselves when memory for the round trip runs short. Returns 0 when the bytes are no such image or the driver
// refuses it; nothing is reported. Needs the current rendering context.
uint32_t load_texture_from_memory(const unsigned char *bytes, uint32_t size, unsigned flags);

// Whether the current context can take S3TC textures.
bool dxt_compression_offered(void);

// The upload step alone: a new texture from decoded rows (bottom row
// first), compressed or not. 0 when the driver refuses it.
uint32_t upload_texture_image(const TextureImage *image, bool compress);

#endif
