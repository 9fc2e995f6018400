// Frames drawn natively with Mesa's software renderer, checked by pixels,
// and the gear pass's geometry read back through OpenGL's feedback mode.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <string>
#include <vector>

#include "display/frame_drawing.h"
#include "display/gear_mesh.h"
#include "display/gear_pass.h"
#include "display/scene_state.h"
#include "osmesa_panel.h"

namespace {

const int panel_width = 330, panel_height = 150;
const float front_view_time = 7.854f;

class FrameRendering : public ::testing::Test {
protected:
    static OsMesaPanel panel;

    static void SetUpTestSuite() { ASSERT_TRUE(open_osmesa_panel(panel, panel_width, panel_height)); }
    static void TearDownTestSuite() { close_osmesa_panel(panel); }

    void SetUp() override
    {
        ASSERT_NE(panel.context, nullptr);
        scene.beat.store(1.0f);  // no pulse
        // The camera is then in front of the pair (1.4 cos 0.2t = 0).
        scene.scene_time = front_view_time;
        scene.scroll = 0.0f;
        scene.last_interval = 0.0f;
        scene.gears = default_gears;
    }

    void draw_3d()
    {
        draw_scene_3d();
        glFinish();
        ASSERT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    }

    // Where points of a gear's front face ring land on the panel, with the
    // matrices the 3D pass left (the camera's).
    std::vector<std::pair<int, int>> face_ring_pixels(double centre_x, float diameter)
    {
        GLdouble modelview[16], projection[16];
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        double cd = default_gears.centre_distance;
        double root = 0.92 * diameter / cd;
        double radius = (0.4 * root + root) / 2;  // halfway from bore to root circle
        double front = 0.2 * root;
        std::vector<std::pair<int, int>> pixels;
        for (int k = 0; k < 8; ++k) {
            double phi = k * M_PI / 4 + 0.2;
            GLdouble wx, wy, wz;
            gluProject(centre_x + radius * std::cos(phi), radius * std::sin(phi), front, modelview,
                       projection, viewport, &wx, &wy, &wz);
            pixels.push_back({(int)std::lround(wx), (int)std::lround(wy)});
        }
        return pixels;
    }

    int covered(const std::vector<std::pair<int, int>> &pixels)
    {
        int n = 0;
        for (auto [x, y] : pixels) {
            EXPECT_TRUE(x >= 0 && x < panel.width && y >= 0 && y < panel.height) << x << "," << y;
            if (x >= 0 && x < panel.width && y >= 0 && y < panel.height && !is_background(panel_pixel(panel, x, y)))
                ++n;
        }
        return n;
    }

    int background_count()
    {
        int n = 0;
        for (int y = 0; y < panel.height; ++y)
            for (int x = 0; x < panel.width; ++x)
                n += is_background(panel_pixel(panel, x, y));
        return n;
    }
};

OsMesaPanel FrameRendering::panel;

TEST_F(FrameRendering, DefaultPairCoversItsPlacesOnTheBackground)
{
    draw_3d();
    save_ppm(panel, "display_rendering_default.ppm");
    // The corners stay the clear colour, 42, 42, 42.
    for (auto [x, y] : {std::pair{0, 0}, {panel_width - 1, 0}, {0, panel_height - 1}})
        EXPECT_TRUE(is_background(panel_pixel(panel, x, y))) << x << "," << y;
    EXPECT_EQ(covered(face_ring_pixels(-1.02, default_gears.input_diameter)), 8);
    EXPECT_EQ(covered(face_ring_pixels(+1.02, default_gears.output_diameter)), 8);
    // The pair fills a good part of the panel, not all of it.
    int total = panel_width * panel_height;
    EXPECT_GT(background_count(), total / 10);
    EXPECT_LT(background_count(), total * 9 / 10);
}

struct Vanishing {
    const char *why;
    int32_t input_teeth, output_teeth;
    float centre_distance;
};

// Nothing to draw: the 3D pass leaves the plain background.
TEST_F(FrameRendering, NoGearLeavesThePlainBackground)
{
    const Vanishing cases[] = {
        {"a run that found no pair", 0, 0, 76.5f},
        {"negative counts", -1, -5, 76.5f},
        {"centre distance 0", 15, 36, 0.0f},
        {"centre distance not a number", 15, 36, NAN},
        {"infinite centre distance", 15, 36, INFINITY},
    };
    for (const Vanishing &c : cases) {
        scene.gears = default_gears;
        scene.gears.input_teeth = c.input_teeth;
        scene.gears.output_teeth = c.output_teeth;
        scene.gears.centre_distance = c.centre_distance;
        draw_3d();
        EXPECT_EQ(background_count(), panel_width * panel_height) << c.why;
    }
}

TEST_F(FrameRendering, OneGearWithoutTeethLeavesTheOtherDrawn)
{
    scene.gears.input_teeth = 0;
    draw_3d();
    EXPECT_EQ(covered(face_ring_pixels(+1.02, default_gears.output_diameter)), 8);
    int without_input = background_count();
    scene.gears.input_teeth = 15;
    draw_3d();
    EXPECT_LT(background_count(), without_input);
}

TEST_F(FrameRendering, PictureMovesWithTime)
{
    draw_3d();
    std::vector<unsigned char> before = panel.rgba;
    scene.scene_time = front_view_time + 1.0f;
    draw_3d();
    EXPECT_NE(before, panel.rgba);
    scene.scene_time = front_view_time;
    draw_3d();
    EXPECT_EQ(before, panel.rgba);  // the same time gives the same picture
}

// The gear pass in feedback mode, straight down the z axis with scene units
// mapped to the window: where the vertices of the meshes land.
struct Fed {
    std::vector<float> x, y;  // scene units
    int polygons = 0;
};

Fed feed_gears(int width, int height)
{
    std::vector<GLfloat> buffer(200000);
    glFeedbackBuffer((GLsizei)buffer.size(), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-4, 4, -4, 4, -4, 4);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    draw_gears();
    GLint used = glRenderMode(GL_RENDER);
    Fed fed;
    for (GLint i = 0; i < used;) {
        GLfloat token = buffer[i++];
        EXPECT_EQ(token, (GLfloat)GL_POLYGON_TOKEN);
        if (token != GL_POLYGON_TOKEN)
            break;
        int n = (int)buffer[i++];
        ++fed.polygons;
        for (int k = 0; k < n; ++k, i += 3) {
            fed.x.push_back(buffer[i] / width * 8.0f - 4.0f);
            fed.y.push_back(buffer[i + 1] / height * 8.0f - 4.0f);
        }
    }
    return fed;
}

// One gear of the pair alone (the other has no teeth).
Fed feed_one_gear(bool input, int width, int height)
{
    GearDisplay both = scene.gears;
    (input ? scene.gears.output_teeth : scene.gears.input_teeth) = 0;
    Fed fed = feed_gears(width, height);
    scene.gears = both;
    return fed;
}

struct GearSeen {
    double centre_x = 0, centre_y = 0;  // mean of the tips
    double reach = 0;                   // farthest vertex from the centre
    std::vector<double> tip_angles;     // degrees
};

// Tips are the vertices farthest from the gear's centre.
GearSeen look_at(const Fed &fed, double expected_centre_x)
{
    GearSeen seen;
    for (size_t v = 0; v < fed.x.size(); ++v)
        seen.reach = std::max(seen.reach, std::hypot(fed.x[v] - expected_centre_x, (double)fed.y[v]));
    int tips = 0;
    for (size_t v = 0; v < fed.x.size(); ++v) {
        double dx = fed.x[v] - expected_centre_x, dy = fed.y[v];
        if (std::hypot(dx, dy) > seen.reach - 0.01) {
            seen.centre_x += fed.x[v];
            seen.centre_y += fed.y[v];
            ++tips;
            seen.tip_angles.push_back(std::atan2(dy, dx) * 180.0 / M_PI);
        }
    }
    if (tips) {
        seen.centre_x /= tips;
        seen.centre_y /= tips;
    }
    return seen;
}

bool on_pitch(double angle, double offset, double pitch)
{
    double r = std::fmod(angle - offset + 3600.0, pitch);
    return r < 0.3 || r > pitch - 0.3;
}

TEST_F(FrameRendering, DefaultGearsSitAndTurnWhereTheyShould)
{
    scene.scene_time = 0.5f;
    Fed input = feed_one_gear(true, panel_width, panel_height);
    Fed output = feed_one_gear(false, panel_width, panel_height);
    ASSERT_GT(input.polygons, 0);
    ASSERT_GT(output.polygons, 0);

    // Centres 2.04 scene units apart; tip radii 48.6 and 116.64 over 76.5,
    // so the tip circles overlap by 0.12.
    GearSeen in = look_at(input, -1.02), out = look_at(output, 1.02);
    EXPECT_NEAR(in.centre_x, -1.02, 0.03);
    EXPECT_NEAR(in.centre_y, 0.0, 0.03);
    EXPECT_NEAR(out.centre_x, 1.02, 0.03);
    EXPECT_NEAR(out.centre_y, 0.0, 0.03);
    EXPECT_NEAR(in.reach, 48.6 / 76.5, 0.01);
    EXPECT_NEAR(out.reach, 116.64 / 76.5, 0.01);
    EXPECT_NEAR(in.reach + out.reach - 2.04, 0.12, 0.02);

    // At t = 0.5: input turned 42 + 10 * 0.5 * 2.4 = 54 degrees (a tooth
    // every 24), output -5 degrees (a tooth every 10).
    EXPECT_EQ(in.tip_angles.size() % 15, 0u);
    for (double a : in.tip_angles)
        EXPECT_TRUE(on_pitch(a, 54.0, 24.0)) << a;
    for (double a : out.tip_angles)
        EXPECT_TRUE(on_pitch(a, -5.0, 10.0)) << a;
}

TEST_F(FrameRendering, AtTimeZeroOnlyTheInputGearIsTurned)
{
    scene.scene_time = 0.0f;
    GearSeen in = look_at(feed_one_gear(true, panel_width, panel_height), -1.02);
    GearSeen out = look_at(feed_one_gear(false, panel_width, panel_height), 1.02);
    bool input_at_42 = false, output_at_0 = false;
    for (double a : in.tip_angles)
        input_at_42 |= std::fabs(a - 42.0) < 0.3;
    for (double a : out.tip_angles)
        output_at_0 |= std::fabs(a) < 0.3;
    EXPECT_TRUE(input_at_42);
    EXPECT_TRUE(output_at_0);
}

// A calculation may hand over any count: a huge one is drawn with the
// limit's teeth, like a gear of the limit's count, in bounded time.
TEST_F(FrameRendering, HugeToothCountIsDrawnWithBoundedWork)
{
    scene.gears.output_teeth = 0;
    scene.gears.input_teeth = MAX_DRAWN_TEETH;
    Fed limit = feed_gears(panel_width, panel_height);
    scene.gears.input_teeth = 2000000000;
    Fed huge = feed_gears(panel_width, panel_height);
    EXPECT_GT(limit.polygons, 0);
    EXPECT_EQ(huge.polygons, limit.polygons);
}

TEST_F(FrameRendering, ZeroCentreDistanceFeedsNothing)
{
    scene.gears.centre_distance = 0.0f;
    EXPECT_EQ(feed_gears(panel_width, panel_height).polygons, 0);
}

}  // namespace
