// The panel's textures are uploaded as the texels Mesa's sampler would read
// from their DXT blocks (round_trip_through_dxt): drawn 1:1 with nearest
// filtering, the compressed texture and the decoded one must give the same
// pixels, or the panel's pictures would change.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/osmesa.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "display/texture_image.h"
#include "osmesa_panel.h"

namespace {

typedef void (*CompressedTexImage2D)(GLenum, GLint, GLenum, GLsizei, GLsizei, GLint, GLsizei, const void *);

// Draws the bound texture over the whole panel, one texel a pixel, and
// returns the panel's RGBA pixels (bottom row first, as the texture's rows).
std::vector<unsigned char> draw_one_to_one(OsMesaPanel &panel)
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glViewport(0, 0, panel.width, panel.height);
    glClear(GL_COLOR_BUFFER_BIT);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0); glVertex2f(-1, -1);
    glTexCoord2f(1, 0); glVertex2f(1, -1);
    glTexCoord2f(1, 1); glVertex2f(1, 1);
    glTexCoord2f(0, 1); glVertex2f(-1, 1);
    glEnd();
    glFinish();
    return panel.rgba;
}

struct Case {
    const char *name;
    int width, height, channels;
    int levels;  // distinct values a channel takes: few give flat blocks
};

// Noise over smooth ramps: blocks of every kind, with both orders of their
// two colours and, with alpha, both kinds of alpha block.
TextureImage test_image(const Case &c)
{
    TextureImage image{};
    image.width = c.width;
    image.height = c.height;
    image.channels = c.channels;
    image.pixels = (unsigned char *)malloc((size_t)c.width * c.height * c.channels);
    std::mt19937 random(1234);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            for (int k = 0; k < c.channels; ++k) {
                int ramp = (x * 7 + y * 3 + k * 50) % 256;
                int noise = (int)(random() % 64) - 32;
                int v = std::min(255, std::max(0, ramp + noise));
                if (c.levels < 256)
                    v = v * c.levels / 256 * 255 / (c.levels - 1);
                image.pixels[((size_t)y * c.width + x) * c.channels + k] = (unsigned char)v;
            }
    return image;
}

class DxtSampling : public ::testing::TestWithParam<Case> {};

TEST_P(DxtSampling, DecodedTexelsSampleAsTheCompressedBlocks)
{
    const Case &c = GetParam();
    OsMesaPanel panel;
    ASSERT_TRUE(open_osmesa_panel(panel, c.width, c.height));
    auto upload_compressed = (CompressedTexImage2D)OSMesaGetProcAddress("glCompressedTexImage2D");
    ASSERT_NE(upload_compressed, nullptr);

    TextureImage image = test_image(c);
    uint32_t size = 0;
    unsigned char *blocks = compress_to_dxt(&image, &size);
    ASSERT_NE(blocks, nullptr);
    GLuint textures[2];
    glGenTextures(2, textures);
    glBindTexture(GL_TEXTURE_2D, textures[0]);
    GLenum dxt = c.channels % 2 ? 0x83F0 : 0x83F3;  // DXT1 RGB, DXT5 RGBA
    upload_compressed(GL_TEXTURE_2D, 0, dxt, c.width, c.height, 0, (GLsizei)size, blocks);
    std::vector<unsigned char> compressed = draw_one_to_one(panel);

    ASSERT_TRUE(round_trip_through_dxt(&image));
    EXPECT_EQ(image.channels, c.channels % 2 ? 3 : 4);
    glBindTexture(GL_TEXTURE_2D, textures[1]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLenum format = image.channels == 3 ? GL_RGB : GL_RGBA;
    glTexImage2D(GL_TEXTURE_2D, 0, format, c.width, c.height, 0, format, GL_UNSIGNED_BYTE, image.pixels);
    std::vector<unsigned char> decoded = draw_one_to_one(panel);
    ASSERT_EQ(glGetError(), (GLenum)GL_NO_ERROR);

    size_t differing = 0;
    std::string first;
    for (size_t i = 0; i < decoded.size(); ++i)
        if (decoded[i] != compressed[i] && differing++ == 0)
            first = "texel " + std::to_string(i / 4 % c.width) + ", " + std::to_string(i / 4 / c.width) +
                    " channel " + std::to_string(i % 4) + ": " + std::to_string(decoded[i]) + " instead of " +
                    std::to_string(compressed[i]);
    EXPECT_EQ(differing, 0u) << first;

    glDeleteTextures(2, textures);
    free(blocks);
    free_texture_image(&image);
    close_osmesa_panel(panel);
}

// Sizes that are not whole blocks too: the edge blocks' extra texels.
INSTANTIATE_TEST_SUITE_P(Images, DxtSampling,
                         ::testing::Values(Case{"rgba", 64, 32, 4, 256}, Case{"rgb", 64, 32, 3, 256},
                                           Case{"grey_alpha_edges", 30, 18, 2, 256},
                                           Case{"grey_edges", 30, 18, 1, 256},
                                           Case{"rgb_few_levels", 64, 32, 3, 3},
                                           Case{"rgba_few_levels", 64, 32, 4, 3}),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

}  // namespace
