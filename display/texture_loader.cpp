#include "display/texture_loader.h"

#include <cstdlib>
#include <cstring>

#include "display/gl_api.h"
#ifndef _WIN32
#include <GL/osmesa.h>
#endif

#ifndef APIENTRY
#define APIENTRY
#endif

// S3TC formats (GL_EXT_texture_compression_s3tc); opengl32's headers stop
// at OpenGL 1.1.
enum {
    COMPRESSED_RGB_S3TC_DXT1 = 0x83F0,
    COMPRESSED_RGBA_S3TC_DXT5 = 0x83F3,
};

typedef void(APIENTRY *CompressedTexImage2D)(GLenum target, GLint level, GLenum internal_format,
                                             GLsizei width, GLsizei height, GLint border,
                                             GLsizei size, const void *data);

// Past OpenGL 1.1 every entry point comes from the driver.
static CompressedTexImage2D compressed_upload(void)
{
#ifdef _WIN32
    PROC proc = wglGetProcAddress("glCompressedTexImage2DARB");
    if (!proc)
        proc = wglGetProcAddress("glCompressedTexImage2D");
    return (CompressedTexImage2D)(void *)proc;
#else
    OSMESAproc proc = OSMesaGetProcAddress("glCompressedTexImage2DARB");
    if (!proc)
        proc = OSMesaGetProcAddress("glCompressedTexImage2D");
    return (CompressedTexImage2D)(void *)proc;
#endif
}

static bool has_extension(const char *name)
{
    const char *all = (const char *)glGetString(GL_EXTENSIONS);
    if (!all)
        return false;
    size_t length = strlen(name);
    for (const char *at = strstr(all, name); at; at = strstr(at + 1, name))
        if ((at == all || at[-1] == ' ') && (at[length] == ' ' || at[length] == 0))
            return true;
    return false;
}

bool dxt_compression_offered(void)
{
    return has_extension("GL_EXT_texture_compression_s3tc") && compressed_upload() != 0;
}

static GLenum pixel_format(int channels)
{
    switch (channels) {
    case 1: return GL_LUMINANCE;
    case 2: return GL_LUMINANCE_ALPHA;
    case 3: return GL_RGB;
    default: return GL_RGBA;
    }
}

uint32_t upload_texture_image(const TextureImage *image, bool compress)
{
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (image->width > largest || image->height > largest)
        return 0;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    if (!texture)
        return 0;  // no context
    // Earlier errors are not ours; a bounded drain, since a lost context
    // may keep reporting one.
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint alignment;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    GLenum format = pixel_format(image->channels);
    uint32_t size = 0;
    unsigned char *blocks = compress ? compress_to_dxt(image, &size) : 0;
    CompressedTexImage2D upload = compress ? compressed_upload() : 0;
    if (blocks && upload) {
        GLenum dxt = image->channels % 2 ? COMPRESSED_RGB_S3TC_DXT1 : COMPRESSED_RGBA_S3TC_DXT5;
        upload(GL_TEXTURE_2D, 0, dxt, image->width, image->height, 0, (GLsizei)size, blocks);
    } else {
        // Not compressing, or no memory for the blocks: plain texels.
        glTexImage2D(GL_TEXTURE_2D, 0, format, image->width, image->height, 0, format,
                     GL_UNSIGNED_BYTE, image->pixels);
    }
    free(blocks);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);

    if (glGetError() != GL_NO_ERROR) {
        // A texture without its image would draw as a plain quad.
        glDeleteTextures(1, &texture);
        return 0;
    }
    return texture;
}

uint32_t load_texture_from_memory(const unsigned char *bytes, uint32_t size, unsigned flags)
{
    TextureImage image;
    if (!decode_texture_image(bytes, size, &image))
        return 0;
    if (flags & TEXTURE_INVERT_Y)
        invert_rows(&image);
    if (flags & TEXTURE_NTSC_SAFE_RGB)
        scale_to_ntsc_safe(&image);
    // Plain texels sample far more cheaply than compressed ones in a
    // software renderer, and look the same; the blocks themselves are the
    // fallback when there is no memory for the round trip.
    bool dxt = (flags & TEXTURE_DXT_TEXELS) && dxt_compression_offered();
    bool compress = dxt && !round_trip_through_dxt(&image);
    uint32_t texture = upload_texture_image(&image, compress);
    free_texture_image(&image);
    return texture;
}
