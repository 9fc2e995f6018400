// The logo and scroller passes drawn on a software OpenGL at fixed times:
// where the pixels land, what blends, what is left out.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>

#include "display/overlay.h"
#include "display/overlay_layout.h"
#include "display/scene_state.h"
#include "display/scroller_text.h"
#include "display/texture_loader.h"
#include "image_fixtures.h"
#include "overlay_panel.h"

namespace {

const int panel_width = 300, panel_height = 150;
const double pi = 3.14159265358979323846;

class OverlayDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(open_overlay_panel(panel, panel_width, panel_height));
        scene.beat = 5.0f;  // no pulse
        scene.scene_time = 0.0f;
        scene.scroll = 0.0f;
        start_overlay(panel);
    }
    void TearDown() override { close_overlay_panel(panel); }

    uint32_t texture_from_png(int width, int height, const Bytes &rgba)
    {
        Bytes png = png_file(width, height, 4, rgba);
        return load_texture_from_memory(png.data(), (uint32_t)png.size(), TEXTURE_INVERT_Y);
    }

    OverlayPanel panel;
};

// --- logo ----------------------------------------------------------------

// 128 x 128: red top half, blue bottom half, the 8 leftmost columns clear.
Bytes two_colour_logo()
{
    Bytes rgba;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            unsigned char texel[4] = {(unsigned char)(y < 64 ? 255 : 0), 0,
                                      (unsigned char)(y < 64 ? 0 : 255),
                                      (unsigned char)(x < 8 ? 0 : 255)};
            rgba.insert(rgba.end(), texel, texel + 4);
        }
    return rgba;
}

// One blended layer: source over destination with alpha a (0-255).
double over(double destination, double source, int a)
{
    return source * a / 255.0 + destination * (1.0 - a / 255.0);
}

TEST_F(OverlayDrawing, LogoAtRestLiesBelowTheMiddleThreeCopiesDeep)
{
    scene.logo_texture = texture_from_png(128, 128, two_colour_logo());
    ASSERT_NE(scene.logo_texture, 0u);
    draw_logo();
    finish_overlay(panel);
    // All copies centred at y = -0.2: pixel rows 0 to 123, columns 86 to 213.
    double stacked = over(over(over(0, 255, 110), 255, 130), 255, 242);
    struct Probe {
        int x, y;
        int r, b;
    } probes[] = {
        {150, 100, (int)stacked, 0}, {150, 122, (int)stacked, 0}, {96, 100, (int)stacked, 0},
        {212, 100, (int)stacked, 0}, {150, 30, 0, (int)stacked}, {150, 1, 0, (int)stacked},
        {150, 126, 0, 0},   // above the logo
        {84, 100, 0, 0},    // left of it
        {215, 100, 0, 0},   // right of it
        {89, 100, 0, 0},    // its clear columns
    };
    for (const Probe &p : probes) {
        Pixel got = pixel_at(panel, p.x, p.y);
        EXPECT_NEAR(got.r, p.r, 3) << p.x << "," << p.y;
        EXPECT_NEAR(got.b, p.b, 3) << p.x << "," << p.y;
        EXPECT_EQ(got.g, 0) << p.x << "," << p.y;
    }
}

TEST_F(OverlayDrawing, LogoJumpsOnTheBeatAndTheMainCopyFades)
{
    scene.logo_texture = texture_from_png(128, 128, two_colour_logo());
    scene.beat = 0.0f;
    scene.scene_time = (float)(pi / 2);  // main copy fully transparent
    draw_logo();
    finish_overlay(panel);
    // First trailing copy centred at 0.024 (rows 13 to 140), the second at
    // -0.074 (rows 6 to 133); the main copy at 0.15 shows nothing.
    struct Probe {
        int y;
        double r, b;
    } probes[] = {
        {8, 0, 110},                              // second copy's blue only
        {100, over(over(0, 255, 110), 255, 130), 0},  // both red halves
        {137, 130, 0},                            // first copy's red only
        {145, 0, 0},                              // where only the main copy is
    };
    for (const Probe &p : probes) {
        Pixel got = pixel_at(panel, 150, p.y);
        EXPECT_NEAR(got.r, p.r, 3) << p.y;
        EXPECT_NEAR(got.b, p.b, 3) << p.y;
    }
}

TEST_F(OverlayDrawing, LogoTurnsTheLightsOffAfterItsTrailingCopies)
{
    scene.logo_texture = texture_from_png(128, 128, two_colour_logo());
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    const GLfloat dim[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    glLightfv(GL_LIGHT0, GL_DIFFUSE, dim);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, dim);
    scene.beat = 0.0f;
    scene.scene_time = (float)(pi / 2);  // main copy transparent
    draw_logo();
    finish_overlay(panel);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    // Row 137: the first trailing copy alone, dimmed by the lights (0.2
    // ambient, two 0.2 diffuse lights: 0.6 of its 130 alpha of red).
    EXPECT_NEAR(pixel_at(panel, 150, 137).r, 0.6 * 130, 4);

    // The main copy (centre 0.15, rows 22 to 150) is drawn unlit, even
    // when the frame left the lights on.
    start_overlay(panel);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    scene.scene_time = 0.0f;
    draw_logo();
    finish_overlay(panel);
    EXPECT_NEAR(pixel_at(panel, 150, 148).r, 242, 3);
}

TEST_F(OverlayDrawing, LogoWithoutItsTextureDrawsNothing)
{
    scene.logo_texture = 0;
    glEnable(GL_LIGHTING);
    draw_logo();
    finish_overlay(panel);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    for (int y = 0; y < panel_height; y += 3)
        for (int x = 0; x < panel_width; x += 3)
            ASSERT_TRUE(is_black(pixel_at(panel, x, y))) << x << "," << y;
}

// --- scroller ------------------------------------------------------------

// A strip whose glyph area (columns 0 to 909) is solid white: every glyph
// is then a full 9 x 32 box, and the blank stays empty.
Bytes solid_strip()
{
    Bytes rgba;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 1024; ++x) {
            unsigned char a = x < 910 ? 255 : 0;
            unsigned char texel[4] = {255, 255, 255, a};
            rgba.insert(rgba.end(), texel, texel + 4);
        }
    return rgba;
}

bool is_blank(uint32_t j)
{
    return glyph_u_offset((unsigned char)scroller_text[j]) >= 910.0f / 1024.0f;
}

// Glyph j's box on screen: centre and half sizes in pixels.
struct Box {
    double x, y, half_width, half_height;
};

Box glyph_box(uint32_t j)
{
    return {panel_width + 9.0 * ((double)j - scene.scroll),
            panel_height / 4.0 + 16.0 * glyph_wave(j, scene.scroll), 4.5,
            16.0 * glyph_stretch(j, scene.scroll, scene.beat.load())};
}

// How far the pixel's centre lies inside the box (negative: outside).
// Within half a texel of the top and bottom edges the clamped texture
// blends with its border: `inked` leaves that band out.
double depth_in(const Box &box, int x, int y, bool inked = false)
{
    double half_texel = inked ? box.half_height / 32.0 : 0.0;
    double dx = box.half_width - std::fabs(x + 0.5 - box.x);
    double dy = box.half_height - half_texel - std::fabs(y + 0.5 - box.y);
    return dx < dy ? dx : dy;
}

TEST_F(OverlayDrawing, GlyphFillsTheUnitSquareTopUp)
{
    // The strip's upper 16 rows inked in the first cell only.
    Bytes rgba;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 1024; ++x) {
            unsigned char texel[4] = {255, 255, 255, (unsigned char)(y < 16 && x < 9 ? 255 : 0)};
            rgba.insert(rgba.end(), texel, texel + 4);
        }
    scene.font_texture = texture_from_png(1024, 32, rgba);
    // As the scroller calls it: texturing and blending on.
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    draw_glyph(0.0f);
    finish_overlay(panel);
    // Clamped edges and linear filtering soften a texel's width at borders.
    for (int y = 0; y < panel_height; y += 2)
        for (int x = 0; x < panel_width; x += 2) {
            Pixel p = pixel_at(panel, x, y);
            if (y > panel_height / 2 + 8 && y < panel_height - 8 && x > 20 && x < panel_width - 20) {
                ASSERT_GE(p.r, 250) << x << "," << y;
            }
            if (y < panel_height / 2 - 8) {
                ASSERT_TRUE(is_black(p)) << x << "," << y;
            }
        }
    start_overlay(panel);
    draw_glyph(9.0f / 1024.0f);  // the next cell: empty
    finish_overlay(panel);
    for (int y = 0; y < panel_height; y += 2)
        for (int x = 40; x < panel_width - 40; x += 2)
            ASSERT_TRUE(is_black(pixel_at(panel, x, y))) << x << "," << y;
}

TEST_F(OverlayDrawing, ScrollerGlyphsRideTheSineCurve)
{
    scene.font_texture = texture_from_png(1024, 32, solid_strip());
    ASSERT_NE(scene.font_texture, 0u);
    build_glyph_table();
    struct Case {
        float scroll, beat;
    } cases[] = {{100.5f, 5.0f}, {100.5f, 0.0f}, {420.0f, 0.3f}, {12.25f, 5.0f}, {250.8f, 0.45f}};
    for (const Case &c : cases) {
        scene.scroll = c.scroll;
        scene.beat = c.beat;
        start_overlay(panel);
        draw_scroller();
        finish_overlay(panel);
        GlyphWindow window = visible_glyphs(c.scroll, panel_width);
        int inked = 0;
        for (int y = 0; y < panel_height; ++y) {
            for (int x = 0; x < panel_width; ++x) {
                // Ink where a letter's box is, none where no box is.
                bool ink_expected = false, no_box = true;
                for (int32_t j = window.first < 0 ? 0 : window.first; j <= window.last && j < 406; ++j) {
                    Box box = glyph_box((uint32_t)j);
                    if (!is_blank((uint32_t)j) && depth_in(box, x, y, true) > 1.0)
                        ink_expected = true;
                    if (depth_in(box, x, y) > -1.0 && !is_blank((uint32_t)j))
                        no_box = false;
                }
                Pixel p = pixel_at(panel, x, y);
                if (ink_expected) {
                    ASSERT_GE(p.r, 250) << "scroll " << c.scroll << " at " << x << "," << y;
                    ++inked;
                } else if (no_box) {
                    ASSERT_TRUE(is_black(p)) << "scroll " << c.scroll << " at " << x << "," << y;
                }
            }
        }
        EXPECT_GT(inked, 1000) << "scroll " << c.scroll;
    }
}

TEST_F(OverlayDrawing, ScrollerStartsWithItsFirstGlyphOnTheRightEdge)
{
    scene.font_texture = texture_from_png(1024, 32, solid_strip());
    build_glyph_table();
    scene.scroll = 0.0f;
    draw_scroller();
    finish_overlay(panel);
    // Glyph 0, 'Z', centred on the right edge: its left half only.
    for (int y = 0; y < panel_height; ++y)
        for (int x = 0; x < panel_width; ++x) {
            bool inside = x >= 296 && y >= 22 && y <= 52;
            bool outside = x < 295 || y < 20 || y > 55;
            if (inside) {
                ASSERT_GE(pixel_at(panel, x, y).r, 250) << x << "," << y;
            }
            if (outside) {
                ASSERT_TRUE(is_black(pixel_at(panel, x, y))) << x << "," << y;
            }
        }
}

TEST_F(OverlayDrawing, ScrollerWithoutItsTextureDrawsNothing)
{
    scene.font_texture = 0;
    build_glyph_table();
    scene.scroll = 100.5f;
    draw_scroller();
    finish_overlay(panel);
    for (int y = 0; y < panel_height; y += 2)
        for (int x = 0; x < panel_width; x += 2)
            ASSERT_TRUE(is_black(pixel_at(panel, x, y))) << x << "," << y;
}

// The real font strip: white ink only inside the boxes of the letters on
// screen, every letter inked, the spaces and the final blank empty.
TEST_F(OverlayDrawing, ScrollerDrawsTheEmbeddedStripsGlyphs)
{
    load_overlay_textures();
    ASSERT_NE(scene.font_texture, 0u);
    build_glyph_table();
    for (float scroll : {40.0f, 180.6f, 415.0f}) {
        scene.scroll = scroll;
        start_overlay(panel);
        draw_scroller();
        finish_overlay(panel);
        GlyphWindow window = visible_glyphs(scroll, panel_width);
        for (int32_t j = window.first < 0 ? 0 : window.first; j <= window.last && j < 406; ++j) {
            Box box = glyph_box((uint32_t)j);
            if (box.x - box.half_width < 0 || box.x + box.half_width > panel_width)
                continue;
            int ink = 0;
            for (int y = (int)(box.y - box.half_height) + 1; y < box.y + box.half_height - 1; ++y)
                for (int x = (int)(box.x - box.half_width) + 1; x < box.x + box.half_width - 1; ++x)
                    ink += !is_black(pixel_at(panel, x, y));
            if (is_blank((uint32_t)j))
                EXPECT_EQ(ink, 0) << "glyph " << j << " at scroll " << scroll;
            else
                EXPECT_GT(ink, 8) << "glyph " << j << " at scroll " << scroll;
        }
        // Nothing far from the text's band.
        for (int y = 0; y < panel_height; ++y)
            for (int x = 0; x < panel_width; ++x) {
                double deepest = -1e9;
                for (int32_t j = window.first < 0 ? 0 : window.first; j <= window.last && j < 406; ++j) {
                    double d = depth_in(glyph_box((uint32_t)j), x, y);
                    deepest = d > deepest ? d : deepest;
                }
                if (deepest < -1.5) {
                    ASSERT_TRUE(is_black(pixel_at(panel, x, y))) << x << "," << y;
                }
            }
    }
}

}  // namespace
