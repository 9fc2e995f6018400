// The frame's numbers: beat pulse, field of view, pacing, scroller, clocks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>

#include "display/scene_maths.h"
#include "display/scene_state.h"

namespace {

// Every test starts from the process's initial all-zero scene.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene.beat.store(0.0f);
        scene.scroll = 0.0f;
        scene.last_interval = 0.0f;
        scene.glyph_count = 0;
        scene.panel_width = 0;
        scene.panel_height = 0;
        scene.scene_time = 0.0f;
        scene.gears = GearDisplay();
        scene.last_ticks = 0;
    }
};

struct BeatCase {
    float before;
    float after;
};

TEST_F(SceneTest, BeatSyncRestartsOrPullsBackThePulse)
{
    const BeatCase cases[] = {
        {0.3f, 0.1f},     // inside (0.2, 0.5): pulled back by 0.2
        {0.45f, 0.25f},
        {0.2001f, 0.0001f},
        {0.2f, 0.0f},     // bounds are strict: a full restart
        {0.5f, 0.0f},
        {0.6f, 0.0f},
        {0.1f, 0.0f},
        {0.0f, 0.0f},
        {12.0f, 0.0f},
    };
    for (const BeatCase &c : cases) {
        scene.beat.store(c.before);
        beat_sync(0, 0, 0);
        EXPECT_NEAR(scene.beat.load(), c.after, 1e-6f) << "beat was " << c.before;
        EXPECT_GE(scene.beat.load(), 0.0f);
    }
}

TEST_F(SceneTest, BeatSyncIgnoresItsArguments)
{
    scene.beat.store(0.3f);
    beat_sync(0xFFFFFFFFu, 0x12345678u, 7u);
    EXPECT_NEAR(scene.beat.load(), 0.1f, 1e-6f);
}

// The frame pushes the beat on while the music thread may do the same kind
// of read-modify-write: no update may get lost.
TEST_F(SceneTest, ConcurrentBeatUpdatesLoseNothing)
{
    const int steps = 1000000;
    auto push = [] {
        for (int i = 0; i < steps; ++i)
            advance_beat(1.0f);
    };
    std::thread other(push);
    push();
    other.join();
    EXPECT_EQ(scene.beat.load(), 2.0f * steps);
}

struct FovCase {
    float t;
    float beat;
    float widening;  // degrees added to 65 + 5 sin t
};

TEST_F(SceneTest, FieldOfViewBreathesAndWidensOnTheBeat)
{
    const FovCase cases[] = {
        {0.0f, 0.0f, 7.5f},        // at a hit
        {1.3f, 0.0f, 7.5f},
        {2.0f, 0.25f, 1.875f},     // 30 * 0.25^2
        {2.0f, 0.49f, 0.003f},     // fading out
        {0.7f, 0.5f, 0.0f},        // pulse over
        {0.7f, 3.0f, 0.0f},
        {0.7f, -0.5f, 0.0f},       // outside the pulse on the other side too
    };
    for (const FovCase &c : cases) {
        float expected = 65.0f + 5.0f * std::sin(c.t) + c.widening;
        EXPECT_NEAR(field_of_view(c.t, c.beat), expected, 1e-4f) << "t " << c.t << " beat " << c.beat;
    }
}

void expect_vec(const float *got, std::initializer_list<float> want, const char *what)
{
    int i = 0;
    for (float w : want) {
        EXPECT_NEAR(got[i], w, 1e-5f) << what << "[" << i << "]";
        ++i;
    }
}

// Light 0 white, light 1 slowly changing colour; both positional, no
// ambient of their own, attenuated 1 + 14d + 8d^2 and 1 + 6d + 4d^2.
TEST(SceneLightsAndCamera, AtTimeZeroAndHalfATurn)
{
    SceneLights l;
    scene_lights(0.0f, &l);
    for (int i = 0; i < 2; ++i) {
        expect_vec(l.ambient[i], {0, 0, 0, 0}, "ambient");
        EXPECT_EQ(l.constant_attenuation[i], 1.0f);
    }
    EXPECT_EQ(l.linear_attenuation[0], 14.0f);
    EXPECT_EQ(l.quadratic_attenuation[0], 8.0f);
    EXPECT_EQ(l.linear_attenuation[1], 6.0f);
    EXPECT_EQ(l.quadratic_attenuation[1], 4.0f);
    expect_vec(l.diffuse[0], {1, 1, 1, 1}, "diffuse 0 at 0");
    expect_vec(l.diffuse[1], {1, 0.5f, 0.5f, 1}, "diffuse 1 at 0");
    expect_vec(l.position[0], {1, 1, 2.1f, 1}, "position 0 at 0");
    expect_vec(l.position[1], {0, 2, 0.1f, 1}, "position 1 at 0");

    const float pi = 3.14159265f;
    scene_lights(pi, &l);
    expect_vec(l.diffuse[0], {1, 1, 1, 1}, "diffuse 0 at pi");
    expect_vec(l.diffuse[1], {0, 0.5f + 0.5f * std::sin(0.3f * pi), 0.5f + 0.5f * std::sin(0.124f * pi), 1},
               "diffuse 1 at pi");
    expect_vec(l.position[0], {-1, -1, 2.1f, 1}, "position 0 at pi");
    expect_vec(l.position[1], {0, 2, 0.1f, 1}, "position 1 at pi");

    float eye[3];
    camera_eye(0.0f, eye);
    expect_vec(eye, {1.4f, 0.6f, 0.8f}, "eye at 0");
    // A quarter of the slow orbit: straight in front, highest.
    camera_eye(pi / 0.4f, eye);
    expect_vec(eye, {0, 0.6f + 0.3f * std::sin(pi / 0.4f), 1.8f}, "eye at 2.5 pi");
    // The height term is an absolute value: never below 0.8.
    camera_eye(3 * pi / 0.4f, eye);
    EXPECT_NEAR(eye[2], 1.8f, 1e-5f);
}

TEST(ScenePacing, SleepsTheRestOfSixteenMillisecondsElseTen)
{
    const struct {
        int32_t elapsed;
        int32_t sleep;
    } cases[] = {{0, 16}, {5, 11}, {15, 1}, {16, 10}, {17, 10}, {250, 10}, {2000000, 10}};
    for (const auto &c : cases)
        EXPECT_EQ(pacing_sleep_ms(c.elapsed), c.sleep) << "elapsed " << c.elapsed;
}

TEST_F(SceneTest, ScrollerMovesTenGlyphsASecond)
{
    scene.glyph_count = 406;
    scene.panel_width = 300;
    scene.scroll = 12.0f;
    scene.last_interval = 0.25f;
    advance_scroll();
    EXPECT_FLOAT_EQ(scene.scroll, 14.5f);
}

// 406 glyphs and a 300-pixel panel: the text has run out past 439.33.
TEST_F(SceneTest, ScrollerStartsAgainPastTheTextAndThePanel)
{
    scene.glyph_count = 406;
    scene.panel_width = 300;
    const struct {
        float from;
        float interval;
        float to;
    } cases[] = {
        {439.0f, 0.03f, 439.3f},   // not yet past 439.33
        {439.0f, 0.04f, 0.0f},     // 439.4: back to the start, not 0.07
        {430.0f, 2.0f, 0.0f},      // a long stall: still 0, not the excess
    };
    for (const auto &c : cases) {
        scene.scroll = c.from;
        scene.last_interval = c.interval;
        advance_scroll();
        EXPECT_NEAR(scene.scroll, c.to, 1e-4f) << "from " << c.from << " by " << c.interval;
    }
}

TEST_F(SceneTest, ClocksAdvanceByTheMeasuredInterval)
{
    scene.beat.store(0.1f);
    scene.scene_time = 3.0f;
    scene.last_ticks = 1000;
    advance_clocks(1016);
    EXPECT_FLOAT_EQ(scene.last_interval, 0.016f);
    EXPECT_FLOAT_EQ(scene.beat.load(), 0.116f);
    EXPECT_FLOAT_EQ(scene.scene_time, 3.016f);
    EXPECT_EQ(scene.last_ticks, 1016);
}

// Before the first frame last_ticks is 0: the first interval reaches back
// to the clock's start, and the first scroll step is nothing.
TEST_F(SceneTest, FirstFrameMeasuresFromTheClocksStart)
{
    scene.glyph_count = 406;
    scene.panel_width = 300;
    advance_scroll();
    EXPECT_EQ(scene.scroll, 0.0f);
    advance_clocks(250);
    EXPECT_FLOAT_EQ(scene.last_interval, 0.25f);
    EXPECT_FLOAT_EQ(scene.scene_time, 0.25f);
}

TEST_F(SceneTest, ZeroMillisecondFrameChangesNothingAndNextScrollStandsStill)
{
    scene.glyph_count = 406;
    scene.panel_width = 300;
    scene.beat.store(0.3f);
    scene.scene_time = 5.0f;
    scene.scroll = 7.0f;
    scene.last_interval = 0.016f;
    scene.last_ticks = 4000;
    advance_clocks(4000);
    EXPECT_EQ(scene.beat.load(), 0.3f);
    EXPECT_EQ(scene.scene_time, 5.0f);
    EXPECT_EQ(scene.last_interval, 0.0f);
    advance_scroll();
    EXPECT_EQ(scene.scroll, 7.0f);
}

TEST_F(SceneTest, SetGearDisplayCopiesEveryValueUntested)
{
    set_gear_display(-3, 0, -1.0f, INFINITY, 0.0f, NAN);
    EXPECT_EQ(scene.gears.input_teeth, -3);
    EXPECT_EQ(scene.gears.output_teeth, 0);
    EXPECT_EQ(scene.gears.input_diameter, -1.0f);
    EXPECT_TRUE(std::isinf(scene.gears.output_diameter));
    EXPECT_EQ(scene.gears.centre_distance, 0.0f);
    EXPECT_TRUE(std::isnan(scene.gears.ratio));

    set_gear_display(15, 36, 45.0f, 108.0f, 76.5f, 2.4f);
    EXPECT_EQ(0, std::memcmp(&scene.gears, &default_gears, sizeof(GearDisplay)));
}

TEST(GearPassScale, NoScaleWithoutAUsableCentreDistance)
{
    const float unusable[] = {0.0f, -0.0f, INFINITY, -INFINITY, NAN, 1e-45f};
    for (float d : unusable) {
        float scale = 123.0f;
        EXPECT_FALSE(gear_pass_scale(d, &scale)) << d;
    }
    float scale = 0.0f;
    ASSERT_TRUE(gear_pass_scale(76.5f, &scale));
    EXPECT_FLOAT_EQ(scale, 1.0f / 76.5f);
}

// The default output gear (root radius 99.36, scale 1 / 76.5) has its
// front faces at z = 0.26; the camera's eye never comes lower than 0.8.
TEST(GearBackFaces, HiddenOnlyForAnEyeInFrontOfTheFrontFaces)
{
    const float s = 1.0f / 76.5f;
    const struct {
        float eye_z, root_radius, scale;
        bool hidden;
    } cases[] = {
        {0.8f, 99.36f, s, true},      // the camera's lowest eye, default output gear
        {1.8f, 41.4f, s, true},       // its highest, default input gear
        {0.2f, 99.36f, s, false},     // between the faces: inside the gear's slab
        {0.2f * 99.36f * s, 99.36f, s, false},  // level with the front faces
        {-5.0f, 99.36f, s, false},    // behind the gear
        {0.8f, -99.36f, s, false},    // a negative radius turns the faces over
        {0.8f, 99.36f, -s, false},    // so does a negative centre distance
        {0.8f, 0.0f, s, false},       // flat: no back to hide
        {0.8f, NAN, s, false},
        {0.8f, INFINITY, s, false},
        {NAN, 99.36f, s, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(gear_back_faces_hidden(c.eye_z, c.root_radius, c.scale), c.hidden)
            << "eye " << c.eye_z << ", radius " << c.root_radius << ", scale " << c.scale;
    // Every eye of the camera's path lies in front of any gear of a
    // consistent pair (pitch diameters adding up to twice the centre
    // distance): root radius at most 0.92 * 2 centre distances.
    for (float t = 0.0f; t < 100.0f; t += 0.01f) {
        float eye[3];
        camera_eye(t, eye);
        ASSERT_TRUE(gear_back_faces_hidden(eye[2], 0.92f * 2.0f * 76.5f, s)) << "t = " << t;
    }
}

}  // namespace
