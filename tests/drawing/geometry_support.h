// Shared by the geometry tests: the designs they try and plain polygon
// sums over outlines.
#ifndef DENTOPLEX_GEOMETRY_SUPPORT_H
#define DENTOPLEX_GEOMETRY_SUPPORT_H

#include <cmath>
#include <vector>

#include "drawing/gear_outline.h"
#include "drawing/gear_tooth.h"

struct GearCase {
    int teeth;
    double module;
    double degrees;
};

// Small and large counts, the module's extremes, the usual angles, the
// pointed rack beyond 32 degrees, and 0 or nearly 0 (base = pitch circle).
const GearCase gear_cases[] = {
    {15, 3, 20}, {36, 3, 20}, {13, 1, 20}, {17, 2, 20}, {40, 1, 20}, {200, 1, 20},
    {3000, 0.5, 20}, {13, 0.5, 20}, {40, 50, 20}, {3000, 50, 14.5}, {30, 2, 14.5},
    {18, 4, 25}, {13, 2, 33}, {13, 2, 36}, {50, 2, 33}, {13, 1, 0}, {60, 1, 0},
    {13, 1, 1e-4}, {14, 1, -20}, {14, 1, 380},
};

inline double wrap_angle(double a)
{
    while (a > M_PI)
        a -= 2 * M_PI;
    while (a < -M_PI)
        a += 2 * M_PI;
    return a;
}

inline double segment_distance(double px, double py, double ax, double ay, double bx, double by)
{
    double dx = bx - ax, dy = by - ay;
    double l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / l2 : 0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// The exact profile of tooth 0's upper flank, densely: each piece in order.
struct DensePiece {
    ProfilePiece piece;
    std::vector<double> x, y;
};

inline std::vector<DensePiece> dense_profile(const GearBlank *g, int samples)
{
    struct Range {
        ProfilePiece piece;
        double from, to;
    } ranges[] = {
        {profile_tip, 0, g->tip_half_angle},
        {profile_involute, g->involute_top_roll, g->involute_start_roll},
        {profile_fillet, g->fillet_top_angle, 0},
        {profile_root, M_PI / g->teeth - g->root_half_angle, M_PI / g->teeth},
    };
    std::vector<DensePiece> pieces;
    for (const Range &r : ranges) {
        DensePiece p{r.piece, {}, {}};
        for (int k = 0; k <= samples; k++) {
            double x, y;
            profile_point(g, r.piece, r.from + (r.to - r.from) * k / samples, &x, &y);
            p.x.push_back(x);
            p.y.push_back(y);
        }
        pieces.push_back(p);
    }
    return pieces;
}

#endif
