// The texture loader on a real (software) OpenGL: flip, compression where
// S3TC is offered, NTSC-safe colours, failures as texture 0.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "display/overlay.h"
#include "display/scene_state.h"
#include "display/texture_loader.h"
#include "image_fixtures.h"
#include "overlay_panel.h"

namespace {

class TextureLoader : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(open_overlay_panel(panel, 64, 64)); }
    void TearDown() override { close_overlay_panel(panel); }

    // The bound texture's level 0 as RGBA rows, GL's row 0 first.
    Bytes texels(int *width, int *height)
    {
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, height);
        Bytes out((size_t)*width * *height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        return out;
    }
    GLint level_parameter(GLenum name)
    {
        GLint value = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, name, &value);
        return value;
    }

    OverlayPanel panel;
};

// 8 x 8 RGBA, four bands of solid 565-exact colours from top to bottom,
// opaque but for the bottom band.
Bytes banded_rgba()
{
    const unsigned char bands[4][4] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 0}};
    Bytes pixels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pixels.insert(pixels.end(), bands[y / 2], bands[y / 2] + 4);
    return pixels;
}

TEST_F(TextureLoader, InvertYPutsTheTopRowAtTheTop)
{
    Bytes png = png_file(8, 8, 4, banded_rgba());
    for (unsigned flags : {0u, (unsigned)TEXTURE_INVERT_Y}) {
        uint32_t texture = load_texture_from_memory(png.data(), (uint32_t)png.size(), flags);
        ASSERT_NE(texture, 0u);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ((uint32_t)bound, texture);
        EXPECT_EQ(level_parameter(GL_TEXTURE_COMPRESSED), GL_FALSE);
        int width, height;
        Bytes got = texels(&width, &height);
        ASSERT_EQ(width, 8);
        ASSERT_EQ(height, 8);
        // GL row 7 is t = 1: the image's red top band when flipped.
        const unsigned char *top = &got[7 * 8 * 4];
        const unsigned char *bottom = &got[0];
        if (flags & TEXTURE_INVERT_Y) {
            EXPECT_EQ(top[0], 255);
            EXPECT_EQ(top[1], 0);
            EXPECT_EQ(bottom[3], 0);
        } else {
            EXPECT_EQ(bottom[0], 255);
            EXPECT_EQ(bottom[1], 0);
            EXPECT_EQ(top[3], 0);
        }
    }
}

// Where S3TC is offered, an image goes through DXT (what the sampler of
// the compressed blocks would read) and is uploaded as those plain texels,
// which the software renderer samples far more cheaply: the same picture
// (tests/display/dxt_sampling_test.cpp compares them texel for texel).
TEST_F(TextureLoader, GoesThroughDxtWhereS3tcIsOffered)
{
    ASSERT_TRUE(dxt_compression_offered()) << "Mesa offers S3TC";
    struct Case {
        const char *what;
        Bytes file;
        GLenum format;
    } cases[] = {
        {"RGBA PNG", png_file(8, 8, 4, banded_rgba()), GL_RGBA},
        {"opaque DDS", dds_file(8, 8, Bytes(4 * 8, 0)), GL_RGB},
    };
    // The opaque DDS: all blocks black (colour 0 > colour 0 is false, but
    // index 0 is opaque).
    for (Case &c : cases) {
        unsigned flags = TEXTURE_INVERT_Y | TEXTURE_DXT_TEXELS;
        uint32_t texture = load_texture_from_memory(c.file.data(), (uint32_t)c.file.size(), flags);
        ASSERT_NE(texture, 0u) << c.what;
        EXPECT_EQ(level_parameter(GL_TEXTURE_COMPRESSED), GL_FALSE) << c.what;
        EXPECT_EQ((GLenum)level_parameter(GL_TEXTURE_INTERNAL_FORMAT), c.format) << c.what;
    }
    // The banded image survives compression, flipped.
    int width, height;
    load_texture_from_memory(cases[0].file.data(), (uint32_t)cases[0].file.size(),
                             TEXTURE_INVERT_Y | TEXTURE_DXT_TEXELS);
    Bytes got = texels(&width, &height);
    Bytes want = banded_rgba();
    for (int y = 0; y < 8; ++y)
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(got[(7 - y) * 32 + 4 * 3 + k], want[y * 32 + 4 * 3 + k], 4) << y;
}

TEST_F(TextureLoader, UploadsPlainlyWhenNotCompressing)
{
    TextureImage image = {};
    Bytes rgb = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
    image.pixels = rgb.data();
    image.width = 2;
    image.height = 2;
    image.channels = 3;
    uint32_t texture = upload_texture_image(&image, false);
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(level_parameter(GL_TEXTURE_COMPRESSED), GL_FALSE);
    int width, height;
    Bytes got = texels(&width, &height);
    EXPECT_EQ(got, (Bytes{10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255, 100, 110, 120, 255}));
    GLint value;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
    EXPECT_EQ(value, GL_CLAMP);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &value);
    EXPECT_EQ(value, GL_CLAMP);
}

TEST_F(TextureLoader, NtscSafeFlagKeepsColoursIn16To235)
{
    Bytes pixels = {0, 0, 0, 255, 255, 255, 255, 0, 255, 0, 128, 200, 0, 255, 0, 77};
    Bytes png = png_file(2, 2, 4, pixels);
    ASSERT_NE(load_texture_from_memory(png.data(), (uint32_t)png.size(), TEXTURE_NTSC_SAFE_RGB), 0u);
    int width, height;
    Bytes got = texels(&width, &height);
    EXPECT_EQ(got, (Bytes{16, 16, 16, 255, 235, 235, 235, 0, 235, 16, 126, 200, 16, 235, 16, 77}));
}

TEST_F(TextureLoader, GivesZeroForWhatItCannotDecode)
{
    Bytes junk(300, 0x42);
    Bytes png = png_file(4, 4, 4, Bytes(64, 9));
    Bytes cut(png.begin(), png.end() - 20);
    const unsigned flags[] = {48, 176};
    for (unsigned f : flags) {
        EXPECT_EQ(load_texture_from_memory(junk.data(), (uint32_t)junk.size(), f), 0u);
        EXPECT_EQ(load_texture_from_memory(cut.data(), (uint32_t)cut.size(), f), 0u);
        EXPECT_EQ(load_texture_from_memory(nullptr, 0, f), 0u);
    }
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_F(TextureLoader, GivesZeroForAnImageTheDriverRefuses)
{
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    Bytes wide = png_file(largest + 1, 1, 1, Bytes(largest + 1, 255));
    EXPECT_EQ(load_texture_from_memory(wide.data(), (uint32_t)wide.size(), 48), 0u);
}

// The program's own images, through the resource lookup (the source
// tree's files here).
TEST_F(TextureLoader, LoadsTheEmbeddedFontStripAndLogo)
{
    scene.font_texture = scene.logo_texture = 0;
    load_overlay_textures();
    ASSERT_NE(scene.font_texture, 0u);
    ASSERT_NE(scene.logo_texture, 0u);
    EXPECT_NE(scene.font_texture, scene.logo_texture);

    int width, height;
    glBindTexture(GL_TEXTURE_2D, scene.font_texture);
    Bytes font = texels(&width, &height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 32);
    EXPECT_EQ((GLenum)level_parameter(GL_TEXTURE_INTERNAL_FORMAT), (GLenum)GL_RGBA);

    glBindTexture(GL_TEXTURE_2D, scene.logo_texture);
    Bytes logo = texels(&width, &height);
    EXPECT_EQ(width, 128);
    EXPECT_EQ(height, 128);
    EXPECT_EQ((GLenum)level_parameter(GL_TEXTURE_INTERNAL_FORMAT), (GLenum)GL_RGBA);
    // Transparent background kept exactly (DXT5 keeps alphas 0 and 255);
    // colours NTSC-safe where the chip is (DXT5 may move a colour by a
    // step or two).
    Bytes file = read_resource_file("logo.dds");
    TextureImage image;
    ASSERT_TRUE(decode_texture_image(file.data(), (uint32_t)file.size(), &image));
    int clear = 0, clear_in_file = 0;
    for (size_t i = 0; i < logo.size(); i += 4) {
        clear += logo[i + 3] == 0;
        clear_in_file += image.pixels[i + 3] == 0;
        if (logo[i + 3] == 255) {
            for (int k = 0; k < 3; ++k) {
                EXPECT_GE(logo[i + k], 12);
                EXPECT_LE(logo[i + k], 239);
            }
        }
    }
    EXPECT_EQ(clear, clear_in_file);

    // The image's top row at t = 1.
    int flipped_misses = 0, unflipped_misses = 0;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            bool clear_in_file = image.pixels[(y * 128 + x) * 4 + 3] == 0;
            flipped_misses += (logo[((127 - y) * 128 + x) * 4 + 3] == 0) != clear_in_file;
            unflipped_misses += (logo[(y * 128 + x) * 4 + 3] == 0) != clear_in_file;
        }
    }
    EXPECT_LT(flipped_misses, 50);
    EXPECT_GT(unflipped_misses, 4 * flipped_misses);
    free_texture_image(&image);
}

}  // namespace
