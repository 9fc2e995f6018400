// Logo heights and alpha, the scroller's visible glyphs, wave and stretch.
#include <gtest/gtest.h>

#include <cmath>

#include "display/overlay_layout.h"

namespace {

const double pi = 3.14159265358979323846;

// Expected heights of logos 0, 1 and 2 at one beat value.
struct LogoCase {
    float beat;
    float main, first, second;
};

TEST(LogoHeight, FollowsTheBeatPulse)
{
    // The rows agree with logo i at beat b taking the main logo's height at b + 0.1 × i: at beat 0
    // logo 1 gives 0.024, the main height at beat 0.1. All three heights settle at -0.2 from beat
    // 0.5 on, and a negative beat gives the same as its absolute value.
    const LogoCase cases[] = {
        {0.0f, 0.15f, 0.024f, -0.074f},
        {0.3f, -0.144f, -0.186f, -0.2f},
        {0.1f, 0.024f, -0.074f, -0.144f},
        {0.5f, -0.2f, -0.2f, -0.2f},
        {0.7f, -0.2f, -0.2f, -0.2f},
        {40.0f, -0.2f, -0.2f, -0.2f},
        {-0.3f, -0.144f, -0.186f, -0.2f},  // |beat|
        {-0.5f, -0.2f, -0.2f, -0.2f},
    };
    for (const LogoCase &c : cases) {
        EXPECT_NEAR(logo_height(c.beat, 0), c.main, 1e-5) << c.beat;
        EXPECT_NEAR(logo_height(c.beat, 1), c.first, 1e-5) << c.beat;
        EXPECT_NEAR(logo_height(c.beat, 2), c.second, 1e-5) << c.beat;
    }
}

TEST(LogoAlpha, SwingsWithCosineAndCutsToAnInteger)
{
    EXPECT_EQ(logo_alpha(0.0f), 242);
    EXPECT_EQ(logo_alpha((float)(pi / 2)), 0);
    EXPECT_EQ(logo_alpha((float)pi), 241);  // float pi lies a little past pi
    EXPECT_EQ(logo_alpha(1.0f), 130);         // 242 x 0.5403 = 130.75, cut
    EXPECT_EQ(logo_alpha(-1.0f), 130);
    EXPECT_EQ(trailing_logo_alpha(1), 130);
    EXPECT_EQ(trailing_logo_alpha(2), 110);
}

struct WindowCase {
    float scroll;
    int32_t width;
    int32_t first, last;
};

TEST(VisibleGlyphs, CoverThePanelWidth)
{
    // The cases agree with last being the whole part of scroll and first = last − (width / 9 + 1)
    // in integer division: 300 / 9 = 33, so 100 − 34 = 66, and width 9 gives 7 − 2 = 5; first may
    // go below zero.
    const WindowCase cases[] = {
        {0.0f, 300, -34, 0},    // only glyph 0 can be drawn
        {100.5f, 300, 66, 100},
        {100.0f, 297, 66, 100},  // a width of whole glyphs
        {439.9f, 300, 405, 439},
        {7.99f, 9, 5, 7},
    };
    for (const WindowCase &c : cases) {
        GlyphWindow window = visible_glyphs(c.scroll, c.width);
        EXPECT_EQ(window.first, c.first) << c.scroll << " " << c.width;
        EXPECT_EQ(window.last, c.last) << c.scroll << " " << c.width;
    }
}

TEST(GlyphWave, IsZeroOnTheRightEdgeWithAmplitudeOne)
{
    // These cases depend only on glyph index minus scroll: a difference of 0 gives 0, +5π gives 1
    // and −5π gives −1.
    EXPECT_NEAR(glyph_wave(100, 100.0f), 0.0f, 1e-6);
    EXPECT_NEAR(glyph_wave(100, 100.0f - 5 * pi), 1.0f, 1e-5);
    EXPECT_NEAR(glyph_wave(0, 5 * pi), -1.0f, 1e-5);
    // The wave stands still while the text runs through it.
    EXPECT_NEAR(glyph_wave(50, 30.25f), glyph_wave(60, 40.25f), 1e-6);
}

TEST(GlyphStretch, AddsTheBeatPulseToThePlaceStretch)
{
    for (float scroll : {0.0f, 3.7f, 100.5f}) {
        for (uint32_t j : {0u, 1u, 5u, 66u, 100u}) {
            // The place term depends only on j − scroll; the beat term adds 1.125 at beat 0, 0.18
            // at beat 0.3 and nothing from beat 0.5 on.
            double place = 0.4 * std::sin((double)j - scroll);
            EXPECT_NEAR(glyph_stretch(j, scroll, 0.0f), 2.125 + place, 1e-5);
            EXPECT_NEAR(glyph_stretch(j, scroll, 0.3f), 1.18 + place, 1e-5);
            EXPECT_NEAR(glyph_stretch(j, scroll, 0.5f), 1.0 + place, 1e-5);
            EXPECT_NEAR(glyph_stretch(j, scroll, 2.0f), 1.0 + place, 1e-5);
            // At beat 1 the beat term is gone, so only the ±0.4 place term moves the stretch away
            // from 1.
            EXPECT_GE(glyph_stretch(j, scroll, 1.0f), 0.6f - 1e-6);
            EXPECT_LE(glyph_stretch(j, scroll, 1.0f), 1.4f + 1e-6);
        }
    }
}

}  // namespace
