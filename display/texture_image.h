// The pixel work of the texture loader, before anything reaches OpenGL:
// decoding the embedded images, flipping them, the NTSC-safe colours and
// the DXT compression.
#ifndef DENTOPLEX_TEXTURE_IMAGE_H
#define DENTOPLEX_TEXTURE_IMAGE_H

#include <cstdint>

// Loader flags, at the bits of the classic image library's flip, DXT and
// NTSC-safe flags; here the DXT one gives DXT's look in plain texels.
enum TextureFlags {
    TEXTURE_INVERT_Y = 16,        // top row at t = 1
    TEXTURE_DXT_TEXELS = 32,      // where the driver offers S3TC, the texels
                                  // its sampler reads from DXT blocks
    TEXTURE_NTSC_SAFE_RGB = 128,  // colour channels scaled into 16..235
};

// Rows of 8-bit channels, top row first until invert_rows.
struct TextureImage {
    unsigned char *pixels;  // malloc'ed
    int width;
    int height;
    int channels;  // 3 (RGB) or 4 (RGBA); 1 or 2 for grey PNGs
};

// A PNG (any colour type, channels as stored) or a DXT1 DDS (RGBA, or RGB
// when every texel is opaque). False, with no pixels, for anything else.
bool decode_texture_image(const unsigned char *bytes, uint32_t size, TextureImage *image);
void free_texture_image(TextureImage *image);

void invert_rows(TextureImage *image);
// Scales the colour channels linearly from 0..255 into 16..235; alpha stays.
void scale_to_ntsc_safe(TextureImage *image);

// S3TC data of the image: DXT1 for 1 or 3 channels, DXT5 for 2 or 4.
// Edge blocks repeat the last row and column. Malloc'ed; null on failure.
unsigned char *compress_to_dxt(const TextureImage *image, uint32_t *size);

// The texels an S3TC sampler reads from compress_to_dxt's blocks, decoded
// as Mesa's software renderer decodes them (5- and 6-bit colours widened by
// repeating their high bits, levels between them blended in 256ths,
// rounded down): 3 channels for DXT1, 4 for DXT5. The panel then samples
// plain texels, far cheaper for a software renderer than compressed ones,
// and looks exactly as with the compressed texture.
// False, the image left as it was, when there is no memory for it.
bool round_trip_through_dxt(TextureImage *image);

#endif
