// The generated tooth against what it must be: the involute's polar form,
// the nominal thickness, the radii, undercut where the rack's tip cuts the
// flank, and a brute-force simulation of the rack rolling past the gear.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "geometry_support.h"

namespace {

struct Polar {
    double r, theta;
};

// Tooth 0's upper flank from the outline: from the tooth's middle to the
// middle of the next space, as polar points with falling radius.
std::vector<Polar> upper_flank(const GearBlank *g, const GearOutline *o)
{
    std::vector<Polar> flank;
    for (int i = 0; i < o->count; i++) {
        double theta = std::atan2(o->y[i], o->x[i]);
        if (theta >= -1e-12 && theta <= M_PI / g->teeth + 1e-12)
            flank.push_back({std::hypot(o->x[i], o->y[i]), theta});
    }
    return flank;
}

// The flank's polar angle at radius r, read off the polyline.
double flank_angle_at(const std::vector<Polar> &flank, double r)
{
    for (size_t i = 0; i + 1 < flank.size(); i++) {
        const Polar &a = flank[i], &b = flank[i + 1];
        if ((a.r - r) * (b.r - r) <= 0 && a.r != b.r)
            return a.theta + (b.theta - a.theta) * (r - a.r) / (b.r - a.r);
    }
    return NAN;
}

// The half-width of the tooth at radius r from the involute's polar form.
double involute_half_angle(const GearBlank *g, double alpha, double r)
{
    double phi = std::acos(g->base_radius / r);
    return M_PI / (2 * g->teeth) + (std::tan(alpha) - alpha) - (std::tan(phi) - phi);
}

TEST(GeometryTooth, RadiiFollowTheRackAndTheBaseCircle)
{
    for (const GearCase &c : gear_cases) {
        GearBlank g;
        describe_gear(c.teeth, c.module, c.degrees, &g);
        double alpha = std::fabs(std::remainder(c.degrees, 360.0)) * M_PI / 180;
        double r0 = c.module * c.teeth / 2;
        EXPECT_NEAR(g.pitch_radius, r0, 1e-12 * r0);
        EXPECT_NEAR(g.base_radius, r0 * std::cos(alpha), 1e-12 * r0) << c.teeth << " " << c.degrees;
        EXPECT_NEAR(g.tip_radius, r0 + c.module, 1e-12 * r0);
        // The rack's tooth tip, pi m / 2 - 2.5 m tan(alpha) wide, comes to a
        // point above the dedendum past 32.1 degrees.
        double tip_width = M_PI * c.module / 2 - 2.5 * c.module * std::tan(alpha);
        if (tip_width > 0) {
            EXPECT_NEAR(g.root_radius, r0 - 1.25 * c.module, 1e-12 * r0);
            double widest = tip_width / 2 * std::cos(alpha) / (1 - std::sin(alpha));
            EXPECT_NEAR(g.fillet_radius, std::fmin(0.38 * c.module, widest), 1e-12 * c.module);
        } else {
            EXPECT_EQ(g.fillet_radius, 0.0);
            EXPECT_NEAR(g.root_radius, r0 - M_PI * c.module / 4 / std::tan(alpha), 1e-12 * r0);
        }
        GearOutline o;
        ASSERT_TRUE(trace_gear_outline(&g, outline_tolerance, &o));
        double low = INFINITY, high = 0;
        for (int i = 0; i < o.count; i++) {
            double r = std::hypot(o.x[i], o.y[i]);
            low = std::fmin(low, r);
            high = std::fmax(high, r);
        }
        EXPECT_NEAR(low, g.root_radius, 1e-9 * r0) << c.teeth << " teeth " << c.degrees;
        EXPECT_NEAR(high, g.flank_top_radius, 1e-9 * r0) << c.teeth << " teeth " << c.degrees;
        EXPECT_LE(g.flank_top_radius, g.tip_radius * (1 + 1e-15));
        free_gear_outline(&o);
    }
}

TEST(GeometryTooth, FlankPointsLieOnTheInvoluteAndThePitchThicknessIsHalfThePitch)
{
    for (const GearCase &c : gear_cases) {
        GearBlank g;
        describe_gear(c.teeth, c.module, c.degrees, &g);
        double alpha = std::fabs(std::remainder(c.degrees, 360.0)) * M_PI / 180;
        GearOutline o;
        ASSERT_TRUE(trace_gear_outline(&g, outline_tolerance, &o));
        std::vector<Polar> flank = upper_flank(&g, &o);
        int checked = 0;
        for (const Polar &p : flank) {
            // Not the root side of the involute's start, nor the tip land.
            if (p.r < g.involute_start_radius * (1 - 1e-12) || p.theta < g.tip_half_angle - 1e-12)
                continue;
            double want = involute_half_angle(&g, alpha, p.r);
            EXPECT_NEAR(p.r * p.theta, p.r * want, 0.001) << c.teeth << " teeth " << c.degrees << " at r " << p.r;
            checked++;
        }
        EXPECT_GE(checked, 2) << c.teeth << " teeth " << c.degrees;
        // The chord across the pitch circle is half a pitch as an arc,
        // within what the chords' tolerance can take off the flank.
        if (g.involute_start_radius < g.pitch_radius) {
            double half = flank_angle_at(flank, g.pitch_radius);
            EXPECT_NEAR(2 * half * g.pitch_radius, M_PI * c.module / 2, 2 * outline_tolerance)
                << c.teeth << " teeth " << c.degrees;
        }
        free_gear_outline(&o);
    }
}

// The rack tooth's outline near its tip, densely: the tip line, the
// rounding, the straight flank up to the gear's tip depth.
std::vector<std::pair<double, double>> rack_points(const GearBlank *g, int samples)
{
    double m = g->module, alpha = g->pressure_angle;
    std::vector<std::pair<double, double>> points;
    double bottom = g->pitch_radius - g->root_radius;
    for (int k = 0; k <= samples; k++)
        points.push_back({g->rounding_centre_u * k / samples, bottom});
    for (int k = 0; k <= samples; k++) {
        double psi = (M_PI / 2 - alpha) * k / samples;
        points.push_back({g->rounding_centre_u + g->fillet_radius * std::sin(psi),
                          g->rounding_centre_depth + g->fillet_radius * std::cos(psi)});
    }
    double joint = g->rounding_centre_depth + g->fillet_radius * std::sin(alpha);
    for (int k = 0; k <= 8 * samples; k++) {
        double h = joint + (-m - joint) * k / (8 * samples);
        points.push_back({M_PI * m / 4 - h * std::tan(alpha), h});
    }
    return points;
}

// How far toward tooth 0 the rack reaches at radius r, as the polar angle
// of the material's edge: each rack point passes radius r twice.
double rack_edge_angle(const GearBlank *g, const std::vector<std::pair<double, double>> &rack, double r)
{
    double r0 = g->pitch_radius, reach = -INFINITY;
    for (const auto &p : rack) {
        double along = r0 - p.second;
        if (along > r * (1 + 1e-14))
            continue;
        double across = std::sqrt(std::fmax(0.0, r * r - along * along));
        for (double a : {across, -across}) {
            double turn = (p.first - a) / r0;
            reach = std::fmax(reach, turn + std::atan2(a, along));
        }
    }
    return M_PI / g->teeth - reach;
}

TEST(GeometryTooth, ProfileMatchesTheRackRolledPastTheGear)
{
    const GearCase cases[] = {{15, 3, 20}, {40, 1, 20}, {13, 1, 20}, {17, 1, 20}, {18, 2, 25},
                              {13, 2, 33}, {13, 1, 0},  {30, 1, 14.5}, {200, 1, 20}};
    for (const GearCase &c : cases) {
        GearBlank g;
        describe_gear(c.teeth, c.module, c.degrees, &g);
        std::vector<std::pair<double, double>> rack = rack_points(&g, 6000);
        for (const DensePiece &piece : dense_profile(&g, 30)) {
            // The lands are circles, the rack's reach at their radius a range.
            if (piece.piece == profile_tip || piece.piece == profile_root)
                continue;
            for (size_t k = 0; k < piece.x.size(); k++) {
                double r = std::hypot(piece.x[k], piece.y[k]);
                double theta = std::atan2(piece.y[k], piece.x[k]);
                double edge = rack_edge_angle(&g, rack, r);
                EXPECT_NEAR(r * theta, r * edge, 1e-5 * c.module)
                    << c.teeth << " teeth " << c.degrees << " piece " << piece.piece << " r " << r;
            }
        }
    }
}

TEST(GeometryTooth, SmallCountsAreUndercutBelowTheBaseCircle)
{
    const struct {
        GearCase gear;
        bool undercut;
    } cases[] = {
        {{15, 3, 20}, true}, {{13, 1, 20}, true}, {{13, 1, 0}, true}, {{40, 1, 20}, false},
        {{18, 1, 20}, false}, {{60, 2, 14.5}, false}, {{24, 2, 14.5}, true},
    };
    for (const auto &c : cases) {
        GearBlank g;
        describe_gear(c.gear.teeth, c.gear.module, c.gear.degrees, &g);
        EXPECT_EQ(g.undercut, c.undercut) << c.gear.teeth << " teeth " << c.gear.degrees;
        GearOutline o;
        ASSERT_TRUE(trace_gear_outline(&g, 1e-4, &o));
        std::vector<Polar> flank = upper_flank(&g, &o);
        // Undercut: somewhere below where the involute stops, the tooth is
        // narrower than there; else it only widens toward the root.
        double at_start = flank_angle_at(flank, g.involute_start_radius);
        double narrowest = at_start;
        for (const Polar &p : flank)
            if (p.r < g.involute_start_radius)
                narrowest = std::fmin(narrowest, p.theta);
        double thinning = (at_start - narrowest) * g.involute_start_radius;
        if (c.undercut)
            EXPECT_GT(thinning, 0.001 * c.gear.module) << c.gear.teeth << " teeth " << c.gear.degrees;
        else
            EXPECT_LT(thinning, 1e-9) << c.gear.teeth << " teeth " << c.gear.degrees;
        free_gear_outline(&o);
    }
}

}  // namespace
