// The frame plan as a renderer receives it: the order of the pieces, and
// where they land (gears meshing at the scene's ratio, the logo's 128
// pixels, glyphs tiling the scroller across the panel).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "display/frame_plan.h"
#include "display/overlay.h"
#include "display/scene_state.h"

namespace {

// What a painter was handed, in order.
struct Received {
    std::vector<std::string> pieces;
    std::vector<GearPlacement> gears;
    std::vector<LogoCopy> logo;
    std::vector<ScrollerFrame> scrollers;
};
Received received;

const FramePainter recorder = {
    [](const SceneSetUp *) { received.pieces.push_back("scene"); },
    [](const GearPlacement *g) {
        received.pieces.push_back(g->index == 0 ? "input gear" : "output gear");
        received.gears.push_back(*g);
    },
    [](const OverlaySetUp *) { received.pieces.push_back("overlay"); },
    [](const LogoCopy *c) {
        received.pieces.push_back(c->lit ? "lit logo" : "unlit logo");
        received.logo.push_back(*c);
    },
    [](const ScrollerFrame *f) {
        received.pieces.push_back("scroller");
        received.scrollers.push_back(*f);
    },
};

class FramePlan : public ::testing::Test {
protected:
    void SetUp() override
    {
        received = Received{};
        if (!scene.glyph_u)
            build_glyph_table();
        ASSERT_NE(scene.glyph_u, nullptr);
        scene.panel_width = 330;
        scene.panel_height = 150;
        scene.beat.store(1.0f);
        scene.scene_time = 2.0f;
        scene.scroll = 100.5f;
        scene.gears = default_gears;
        scene.logo_texture = 1;  // names only: nothing is drawn
        scene.font_texture = 2;
    }
};

TEST_F(FramePlan, PiecesComeInTheFramesOrder)
{
    // The overlay lies over the gears; the main copy of the logo, the one
    // that turns the lights off, over its two trailing copies; the
    // scroller over the logo, unlit.
    paint_frame(&recorder);
    const std::vector<std::string> frame = {"scene",    "input gear", "output gear", "overlay",   "lit logo",
                                            "lit logo", "unlit logo", "scroller"};
    EXPECT_EQ(received.pieces, frame);

    // The passes alone are the same pieces.
    received = Received{};
    paint_scene_3d(&recorder);
    paint_overlay(&recorder);
    EXPECT_EQ(received.pieces, frame);
}

TEST_F(FramePlan, NextFrameMovesTheScrollerFirst)
{
    scene.last_interval = 0.5f;
    paint_next_frame(&recorder);
    ASSERT_EQ(received.scrollers.size(), 1u);
    EXPECT_FLOAT_EQ(received.scrollers[0].scroll, 105.5f);
    EXPECT_FLOAT_EQ(scene.scroll, 105.5f);
    scene.last_interval = 0.0f;
}

TEST_F(FramePlan, GearsWithoutAScaleAreLeftOutAndTheRestStays)
{
    scene.gears.centre_distance = 0.0f;
    paint_frame(&recorder);
    const std::vector<std::string> frame = {"scene", "overlay", "lit logo", "lit logo", "unlit logo", "scroller"};
    EXPECT_EQ(received.pieces, frame);
}

struct PairCase {
    int32_t input_teeth, output_teeth;
    float input_diameter, output_diameter, ratio;
};

// Centre distances of half the diameters' sum, as the calculator gives.
TEST_F(FramePlan, GearsMeshAtTheScenesRatio)
{
    const PairCase pairs[] = {
        {15, 36, 45.0f, 108.0f, 2.4f},
        {20, 20, 60.0f, 60.0f, 1.0f},
        {12, 60, 24.0f, 120.0f, 5.0f},
        {40, 17, 160.0f, 68.0f, 0.425f},
    };
    for (const PairCase &p : pairs) {
        SCOPED_TRACE(p.ratio);
        scene.gears = GearDisplay{p.input_teeth, p.output_teeth, p.input_diameter, p.output_diameter,
                                  (p.input_diameter + p.output_diameter) / 2.0f, p.ratio};
        double turned[2] = {0, 0};
        for (float t : {3.0f, 4.0f}) {
            received = Received{};
            scene.scene_time = t;
            paint_gears(&recorder);
            ASSERT_EQ(received.gears.size(), 2u);
            for (int i = 0; i < 2; ++i)
                turned[i] += (t == 3.0f ? -1.0 : 1.0) * received.gears[i].angle;
        }
        // In the panel's units: both radii reach past the pitch circles
        // into the other's teeth, the roots stay clear of each other.
        const GearPlacement &in = received.gears[0], &out = received.gears[1];
        double apart = (out.offset_x - in.offset_x) * in.scale;
        EXPECT_GT((in.tip_radius + out.tip_radius) * in.scale, apart);
        EXPECT_LT((in.root_radius + out.root_radius) * in.scale, apart);
        EXPECT_LT(in.offset_x, 0.0f);  // the input gear on the left
        EXPECT_EQ(in.teeth, p.input_teeth);
        EXPECT_EQ(out.teeth, p.output_teeth);
        // Meshing teeth: the turns go opposite ways, in the ratio's
        // proportion.
        EXPECT_NEAR(turned[0], -p.ratio * turned[1], 1e-3 * std::fabs(turned[0]));
        EXPECT_NE(turned[1], 0.0);
    }
}

TEST_F(FramePlan, OnlyGearsReachingPastTheCameraKeepTheirBackFaces)
{
    // The camera stands at least 0.8 in front of the pair's plane; a gear
    // as wide as 20 centre distances has its front face 3.7 out.
    paint_gears(&recorder);
    ASSERT_EQ(received.gears.size(), 2u);
    EXPECT_FALSE(received.gears[0].back_faces);
    EXPECT_FALSE(received.gears[1].back_faces);
    received = Received{};
    scene.gears.output_diameter = 20.0f * scene.gears.centre_distance;
    paint_gears(&recorder);
    EXPECT_FALSE(received.gears[0].back_faces);
    EXPECT_TRUE(received.gears[1].back_faces);
}

// A point of the overlay's units (-1 to 1) in the panel's pixels from its
// left or bottom edge.
double pixels(double unit, int32_t size)
{
    return (unit + 1.0) / 2.0 * size;
}

TEST_F(FramePlan, LogoCopiesAre128PixelsSquareWhateverThePanel)
{
    for (auto [width, height] : {std::pair{330, 150}, {1000, 120}, {128, 128}}) {
        received = Received{};
        scene.panel_width = width;
        scene.panel_height = height;
        paint_logo(&recorder);
        ASSERT_EQ(received.logo.size(), 3u);
        for (const LogoCopy &c : received.logo) {
            const QuadCorner &top_left = logo_quad.corner[0], &bottom_right = logo_quad.corner[2];
            double left = pixels(c.offset_x + c.scale_x * top_left.x, width);
            double right = pixels(c.offset_x + c.scale_x * bottom_right.x, width);
            double top = pixels(c.offset_y + c.scale_y * top_left.y, height);
            double bottom = pixels(c.offset_y + c.scale_y * bottom_right.y, height);
            EXPECT_NEAR(right - left, 128.0, 1e-3) << width;
            EXPECT_NEAR(top - bottom, 128.0, 1e-3) << height;
            EXPECT_NEAR(left + right, width, 1e-3);  // centred across
            // The image upright: its top row (v = 1) at the top.
            EXPECT_EQ(top_left.v, 1.0f);
            EXPECT_EQ(bottom_right.v, 0.0f);
        }
    }
}

// Glyph j's quad corners in the panel's pixels across.
std::pair<double, double> glyph_span(const ScrollerFrame &f, int32_t j, int32_t width)
{
    TexturedQuad q;
    scroller_glyph_quad(&f, j, &q);
    auto x = [&](float glyph_x) { return pixels(f.offset_x + f.scale_x * (glyph_x + f.scroll_x), width); };
    return {x(q.corner[0].x), x(q.corner[1].x)};
}

struct ScrollCase {
    float scroll;
    int32_t width;
};

// Glyphs enter on the right once their centre reaches the panel's edge.
TEST_F(FramePlan, GlyphsTileThePanelAndThoseLeftOutAreOffIt)
{
    const ScrollCase cases[] = {{100.5f, 330}, {100.0f, 297}, {250.25f, 1000}, {60.9f, 9}};
    for (const ScrollCase &c : cases) {
        SCOPED_TRACE(c.scroll);
        received = Received{};
        scene.scroll = c.scroll;
        scene.panel_width = c.width;
        paint_scroller(&recorder);
        ASSERT_EQ(received.scrollers.size(), 1u);
        const ScrollerFrame &f = received.scrollers[0];
        // Within the text, with glyphs left out on both sides.
        ASSERT_GT(f.first_glyph, 0);
        ASSERT_LT(f.end_glyph, (int32_t)scene.glyph_count);
        ASSERT_LT(f.first_glyph, f.end_glyph);
        for (int32_t j = f.first_glyph; j < f.end_glyph; ++j) {
            auto [left, right] = glyph_span(f, j, c.width);
            EXPECT_NEAR(right - left, 9.0, 1e-3) << j;
            if (j + 1 < f.end_glyph) {
                EXPECT_NEAR(glyph_span(f, j + 1, c.width).first, right, 1e-3) << j;
            }
            TexturedQuad q;
            scroller_glyph_quad(&f, j, &q);
            EXPECT_EQ(q.corner[0].u, scene.glyph_u[j]);
            EXPECT_NEAR(q.corner[1].u - q.corner[0].u, 9.0 / 1024.0, 1e-6);  // one cell of the strip
        }
        EXPECT_LE(glyph_span(f, f.first_glyph - 1, c.width).second, 1e-3);
        auto [left, right] = glyph_span(f, f.end_glyph, c.width);
        EXPECT_GE((left + right) / 2, c.width - 1e-3);
        auto [last_left, last_right] = glyph_span(f, f.end_glyph - 1, c.width);
        EXPECT_LT((last_left + last_right) / 2, c.width + 1e-3);
    }
}

TEST_F(FramePlan, ScrollerStopsAtTheTextsEndsAndWithoutItsStrip)
{
    scene.scroll = 2.0f;
    paint_scroller(&recorder);
    EXPECT_EQ(received.scrollers[0].first_glyph, 0);
    EXPECT_EQ(received.scrollers[0].end_glyph, 3);

    received = Received{};
    scene.scroll = (float)scene.glyph_count + 5.0f;
    paint_scroller(&recorder);
    EXPECT_EQ(received.scrollers[0].end_glyph, (int32_t)scene.glyph_count);

    received = Received{};
    scene.scroll = 100.5f;
    scene.font_texture = 0;
    paint_scroller(&recorder);
    EXPECT_EQ(received.scrollers[0].first_glyph, received.scrollers[0].end_glyph);
}

}  // namespace
