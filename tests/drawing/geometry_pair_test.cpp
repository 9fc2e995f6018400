// The pair as the drawing shows it: in mesh (turned through more than a
// pitch, the outlines touch along the lines of action and never overlap),
// the contact ratio of the standards' formula, the bores.
#include <array>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "calc/design_procedure.h"
#include "calc/gear_formulas.h"
#include "drawing/gear_pair.h"
#include "geometry_support.h"

namespace {

// The seven input texts in the order run_design reads them; this run must yield 15 and 36 teeth of
// module 3.
const char *const default_design[design_input_count] = {"2.4", "76.5", "3", "1500", "20", "300", "2"};

// A found run as describe_pair reads it, without the module search.
DesignRun made_run(int z1, int z2, float module, float degrees, float power, float rpm, float re, float s)
{
    // Value-initialising zeroes every field this helper does not set.
    DesignRun run = {};
    run.outcome = design_found;
    run.module = module;
    run.input_teeth = (float)z1;
    run.output_teeth = (float)z2;
    // Slots are ratio z2/z1, centre distance m(z1 + z2)/2, power, rpm, degrees, re, s; for 15/36
    // at module 3 this gives 2.4 and 76.5, the default design's first two texts.
    float inputs[design_input_count] = {(float)z2 / z1, module * (z1 + z2) / 2, power, rpm, degrees, re, s};
    for (int k = 0; k < design_input_count; k++)
        run.inputs[k] = inputs[k];
    // The speeds come from the same helpers the program uses, so the torques can be compared with
    // EXPECT_EQ below.
    run.input_speed = rpm_to_rad_per_s(rpm);
    run.output_speed = output_speed(run.input_speed, inputs[0]);
    return run;
}

TEST(GeometryPair, DefaultDesignGivesTheKnownPair)
{
    DesignRun run;
    run_design(default_design, &run);
    ASSERT_EQ(run.outcome, design_found);
    GearPair pair;
    describe_pair(&run, &pair);
    // Teeth, module, centre distance, face width and bores are checked exactly; contact ratio and
    // torques only to the shown precision.
    EXPECT_EQ(pair.gear[0].teeth, 15);
    EXPECT_EQ(pair.gear[1].teeth, 36);
    EXPECT_EQ(pair.gear[0].module, 3.0);
    EXPECT_EQ(pair.centre_distance, 76.5);
    EXPECT_EQ(pair.face_width, 48.0);
    EXPECT_NEAR(pair.contact_ratio, 1.59, 0.01);
    EXPECT_NEAR(pair.torque[0], 19.1, 0.05);
    EXPECT_NEAR(pair.torque[1], 45.8, 0.05);
    EXPECT_EQ(pair.allowable_shear, 75.0);
    EXPECT_EQ(pair.bore[0], 11.0);
    EXPECT_EQ(pair.bore[1], 15.0);
    EXPECT_FALSE(pair.bore_capped[0]);
    EXPECT_FALSE(pair.bore_capped[1]);
}

TEST(GeometryPair, ContactRatioAndBoresFollowTheirFormulas)
{
    // The runs span modules 0.7 to 50, angles 0 to 25 degrees and powers 0.1 to 5000, including a
    // 0-degree pair.
    const DesignRun runs[] = {
        made_run(15, 36, 3, 20, 3, 1500, 300, 2),     made_run(13, 31, 1, 25, 40, 300, 250, 3),
        made_run(17, 23, 0.7f, 14.5f, 0.1f, 3000, 400, 1.5f), made_run(40, 80, 50, 20, 5000, 100, 600, 2),
        made_run(13, 39, 2, 0, 2, 1000, 300, 2),
    };
    for (const DesignRun &run : runs) {
        GearPair pair;
        describe_pair(&run, &pair);
        // alpha comes from the input degrees, so the formula is checked independently of the
        // blank's stored angle.
        double m = pair.gear[0].module, alpha = run.inputs[4] * M_PI / 180;
        EXPECT_NEAR(m, run.module, 1e-7);
        // Each term is the length from the base circle's tangent point out to the tip circle of
        // radius r + m. For 15/36 at module 3 and 20 degrees the terms are 14.256 and 25.963;
        // subtracting 76.5 sin 20° = 26.165 and dividing by the base pitch 8.856 gives 1.587.
        double approach = 0;
        for (const GearBlank &g : pair.gear)
            approach += std::sqrt(std::pow(g.pitch_radius + m, 2) - std::pow(g.pitch_radius * std::cos(alpha), 2));
        EXPECT_NEAR(pair.contact_ratio, (approach - pair.centre_distance * std::sin(alpha)) / (M_PI * m * std::cos(alpha)), 1e-9);
        // Allowed shear is re / (2 s): 300 and 2 give 75, the value expected for the default
        // design.
        double shear = run.inputs[5] / (2.0 * run.inputs[6]);
        for (int k = 0; k < 2; k++) {
            // k = 1 is the output shaft, which turns at the output speed.
            double torque = shaft_torque(k ? run.output_speed : run.input_speed, run.inputs[2]);
            EXPECT_EQ(pair.torque[k], torque);
            // The solid shaft torsion diameter cbrt(16 T / (pi tau)), with T scaled by 1000: 19.1
            // and 75 give about 10.9, rounded up to the bore 11. The cap is 0.6 of the root
            // diameter, rounded down.
            double least = std::cbrt(16 * torque * 1000 / (M_PI * shear));
            double cap = std::floor(0.6 * 2 * pair.gear[k].root_radius);
            EXPECT_EQ(pair.bore_capped[k], std::ceil(least) > cap) << run.inputs[2] << " kW shaft " << k;
            EXPECT_EQ(pair.bore[k], std::fmin(std::ceil(least), cap)) << run.inputs[2] << " kW shaft " << k;
        }
    }
    // The big power's shafts do not fit in small gears: held to the root.
    GearPair pair;
    // At 40 kW and 300 rpm the required diameter is far above the cap floor(0.6 × 2 × 5.25) = 6 on
    // a 13-tooth module 1 pinion, so the bore is capped.
    DesignRun strong = made_run(13, 31, 1, 25, 40, 300, 250, 3);
    describe_pair(&strong, &pair);
    EXPECT_TRUE(pair.bore_capped[0]);
}

// An outline's vertices after place has rotated and shifted them.
struct Placed {
    std::vector<double> x, y;
};

Placed place(const GearOutline *o, double turn, double cx)
{
    Placed p;
    // Each point is rotated by turn about the origin and then shifted by cx along x: the pinion
    // sits at 0, the wheel at the centre distance.
    double c = std::cos(turn), s = std::sin(turn);
    for (int i = 0; i < o->count; i++) {
        p.x.push_back(cx + c * o->x[i] - s * o->y[i]);
        p.y.push_back(s * o->x[i] + c * o->y[i]);
    }
    return p;
}

bool inside(const Placed &p, double x, double y)
{
    // Even-odd ray casting: each edge that straddles height y and crosses to the right of x flips
    // the result.
    bool in = false;
    size_t n = p.x.size();
    // Starting j at n - 1 makes the first edge the closing one, from the last vertex back to the
    // first.
    for (size_t i = 0, j = n - 1; i < n; j = i++)
        if ((p.y[i] > y) != (p.y[j] > y) && x < p.x[j] + (p.x[i] - p.x[j]) * (y - p.y[j]) / (p.y[i] - p.y[j]))
            in = !in;
    return in;
}

// Vertices of `a` near the pitch point: their distance to `b`'s outline,
// negative inside it.
void near_vertices(const Placed &a, const Placed &b, double px, double reach, std::vector<std::array<double, 3>> *out)
{
    // Only b's vertices within 1.5 × reach of the pitch point (px, 0) are searched; the margin
    // lets a's vertices at the edge of reach still find b's segments beside them.
    std::vector<size_t> near_b;
    for (size_t i = 0; i < b.x.size(); i++)
        if (std::hypot(b.x[i] - px, b.y[i]) < reach * 1.5)
            near_b.push_back(i);
    for (size_t i = 0; i < a.x.size(); i++) {
        if (std::hypot(a.x[i] - px, a.y[i]) > reach)
            continue;
        double best = INFINITY;
        for (size_t j : near_b) {
            // The segment runs from j to the next vertex, wrapping to 0 so the closing segment is
            // included.
            size_t n = (j + 1) % b.x.size();
            best = std::fmin(best, segment_distance(a.x[i], a.y[i], b.x[j], b.y[j], b.x[n], b.y[n]));
        }
        // Each entry is x, y and a signed distance: negative when the vertex lies inside b.
        out->push_back({a.x[i], a.y[i], inside(b, a.x[i], a.y[i]) ? -best : best});
    }
}

TEST(GeometryPair, OutlinesTurnedInMeshTouchOnTheLinesOfActionWithoutOverlap)
{
    // The runs include a nearly equal 40/41 pair beside small pinions and angles of 14.5 to 25
    // degrees.
    const DesignRun runs[] = {
        made_run(15, 36, 3, 20, 3, 1500, 300, 2), made_run(13, 31, 1, 25, 1, 300, 250, 3),
        made_run(17, 23, 0.7f, 14.5f, 0.1f, 3000, 400, 1.5f), made_run(40, 41, 2, 20, 1, 1000, 300, 2),
    };
    // The chord tolerance passed to the tracer; the touching bound near and the final gap bound
    // are multiples of it.
    const double fine = 1e-4;
    for (const DesignRun &run : runs) {
        GearPair pair;
        describe_pair(&run, &pair);
        GearOutline o1, o2;
        ASSERT_TRUE(trace_gear_outline(&pair.gear[0], fine, &o1));
        ASSERT_TRUE(trace_gear_outline(&pair.gear[1], fine, &o2));
        double m = pair.gear[0].module, alpha = pair.gear[0].pressure_angle;
        double px = pair.gear[0].pitch_radius;
        int z1 = pair.gear[0].teeth, z2 = pair.gear[1].teeth;
        // A vertex this near the other outline is at most this far from
        // the contact point along the flank: gap = s^2 / (2 rho), rho at
        // most the pinion's involute's radius of curvature at its tip.
        const double near = 3 * fine;
        double rb = pair.gear[0].base_radius, ra = pair.gear[0].tip_radius;
        // Solving s²/(2 rho) = near gives s = sqrt(2 rho near), with 0.001 m of slack: 15 teeth at
        // module 3 give rho = 14.26 and s = 0.0925 mm, so along is 0.0955 mm.
        double along = std::sqrt(2 * std::sqrt(ra * ra - rb * rb) * near) + 0.001 * m;
        const int steps = 160;
        for (int step = 0; step <= steps; step++) {
            // The pinion turns from 0 to 1.3 tooth pitches in 161 positions, so every phase of the
            // mesh is sampled.
            double turn = 1.3 * 2 * M_PI / z1 * step / steps;
            Placed g1 = place(&o1, turn, 0);
            // The wheel starts at the meshing phase describe_pair gives in turn[1] and turns the
            // other way by z1/z2 of the pinion's angle.
            Placed g2 = place(&o2, pair.turn[1] - turn * z1 / z2, pair.centre_distance);
            std::vector<std::array<double, 3>> vertices;
            // The check runs both ways, vertices of each outline against the other, within 2.5
            // modules of the pitch point.
            near_vertices(g2, g1, px, 2.5 * m, &vertices);
            near_vertices(g1, g2, px, 2.5 * m, &vertices);
            double gap = INFINITY;
            for (const auto &v : vertices) {
                // Up to 1e-6 mm inside is allowed for rounding; anything deeper is overlap.
                ASSERT_GT(v[2], -1e-6) << z1 << "/" << z2 << " step " << step << ": a vertex " << -v[2]
                                       << " mm inside the other gear at " << v[0] << ", " << v[1];
                gap = std::fmin(gap, v[2]);
                // Touching points lie on one of the lines of action through
                // the pitch point, at +-alpha from the common tangent.
                if (v[2] < near) {
                    // off is the perpendicular distance from the vertex to the nearer of the two
                    // lines through (px, 0) at ±alpha from the common tangent, which is the
                    // vertical line.
                    double dx = v[0] - px, dy = v[1];
                    double off = std::fmin(std::fabs(dx * std::cos(alpha) - dy * std::sin(alpha)),
                                           std::fabs(dx * std::cos(alpha) + dy * std::sin(alpha)));
                    EXPECT_LT(off, along) << z1 << "/" << z2 << " step " << step << " at " << v[0] << ", " << v[1];
                }
            }
            // At every step some vertex must be within 5 × fine of the other outline, so the
            // flanks actually touch rather than merely stay apart.
            EXPECT_LT(gap, 5 * fine) << z1 << "/" << z2 << " step " << step << ": the flanks do not touch";
        }
        // Both outlines are freed after each run's sweep of positions.
        free_gear_outline(&o1);
        free_gear_outline(&o2);
    }
}

}  // namespace
