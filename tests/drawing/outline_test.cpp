// The traced outline: within the tolerance of the exact profile, not
// oversampled, closed, counter-clockwise, simple, its size known first.
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "geometry_support.h"

namespace {

// Tooth 0's points from its middle to the middle of the next space.
std::vector<int> upper_flank_points(const GearBlank *g, const GearOutline *o)
{
    // Keeps the indices whose polar angle lies in [0, π/teeth], with 1e-12 of slack; for 15 teeth
    // that runs from 0 to 12 degrees, tooth 0's middle on +x to half a pitch on.
    std::vector<int> points;
    for (int i = 0; i < o->count; i++) {
        double theta = std::atan2(o->y[i], o->x[i]);
        if (theta >= -1e-12 && theta <= M_PI / g->teeth + 1e-12)
            points.push_back(i);
    }
    return points;
}

TEST(Outline, EveryExactPointIsWithinTheToleranceAndChordsUseIt)
{
    for (const GearCase &c : gear_cases) {
        GearBlank g;
        describe_gear(c.teeth, c.module, c.degrees, &g);
        GearOutline o;
        ASSERT_TRUE(trace_gear_outline(&g, outline_tolerance, &o));
        std::vector<int> flank = upper_flank_points(&g, &o);
        ASSERT_GE(flank.size(), 2u);
        // Segments of the flank, plus the one on each side of it.
        std::vector<int> chain;
        // The segment ending at the first flank point; adding count before subtracting keeps the
        // index non-negative when the flank starts at point 0.
        chain.push_back((flank.front() + o.count - 1) % o.count);
        chain.insert(chain.end(), flank.begin(), flank.end());
        // The segment leaving the last flank point, wrapping to point 0 when the flank ends the
        // outline.
        chain.push_back((flank.back() + 1) % o.count);
        // One entry per chain segment: the largest distance of any dense sample that found that
        // segment nearest, and the piece the sample came from; a segment no sample picks keeps
        // error 0 and profile_tip, so it counts for neither flank piece below.
        std::vector<double> chord_error(chain.size() - 1, 0.0);
        std::vector<ProfilePiece> chord_piece(chain.size() - 1, profile_tip);
        for (const DensePiece &piece : dense_profile(&g, 4000)) {
            for (size_t k = 0; k < piece.x.size(); k++) {
                double best = INFINITY;
                size_t nearest = 0;
                // Linear search of the chain for the segment closest to this sample; the assertion
                // then requires every sample to lie within the tolerance of some chain segment.
                for (size_t s = 0; s + 1 < chain.size(); s++) {
                    int a = chain[s], b = chain[s + 1];
                    double d = segment_distance(piece.x[k], piece.y[k], o.x[a], o.y[a], o.x[b], o.y[b]);
                    if (d < best) {
                        best = d;
                        nearest = s;
                    }
                }
                ASSERT_LE(best, outline_tolerance) << c.teeth << " teeth m " << c.module << " " << c.degrees
                                                   << " piece " << piece.piece << " sample " << k;
                // Each sample counts toward its nearest segment only, so a chord's error is the
                // worst gap over the samples it serves.
                if (best > chord_error[nearest]) {
                    chord_error[nearest] = best;
                    chord_piece[nearest] = piece.piece;
                }
            }
        }
        // Each flank piece of several chords has one that uses at least
        // half the tolerance: sampled twice as finely, none would pass a
        // quarter of it.
        for (ProfilePiece piece : {profile_involute, profile_fillet}) {
            int chords = 0;
            double worst = 0;
            for (size_t s = 0; s < chord_error.size(); s++)
                if (chord_piece[s] == piece) {
                    chords++;
                    worst = std::fmax(worst, chord_error[s]);
                }
            // Only pieces spanned by two chords or more are held to the half-tolerance floor.
            if (chords >= 2) {
                EXPECT_GE(worst, 0.5 * outline_tolerance)
                    << c.teeth << " teeth m " << c.module << " " << c.degrees << " piece " << piece;
            }
        }
        // The outline's points lie on the profile.
        for (int i : flank) {
            double best = INFINITY;
            for (const DensePiece &piece : dense_profile(&g, 4000))
                for (size_t k = 0; k + 1 < piece.x.size(); k++)
                    best = std::fmin(best, segment_distance(o.x[i], o.y[i], piece.x[k], piece.y[k],
                                                            piece.x[k + 1], piece.y[k + 1]));
            EXPECT_LE(best, 1e-6 * c.module) << c.teeth << " teeth " << c.degrees << " point " << i;
        }
        free_gear_outline(&o);
    }
}

// Whether segment i (point i to i + 1) and segment j properly cross, with indices wrapping at
// count.
bool segments_cross(const GearOutline *o, int i, int j)
{
    int i2 = (i + 1) % o->count, j2 = (j + 1) % o->count;
    // Equal or adjacent segments share an endpoint, so they are never counted as crossing.
    if (i == j || i2 == j || j2 == i)
        return false;
    // Twice the signed area of triangle a, b, p: positive when p is left of a→b, zero when the
    // three are collinear.
    auto side = [&](int a, int b, int p) {
        return (o->x[b] - o->x[a]) * (o->y[p] - o->y[a]) - (o->y[b] - o->y[a]) * (o->x[p] - o->x[a]);
    };
    // Example: (0,0)-(2,0) against (1,-1)-(1,1) gives d1 −2, d2 2, d3 2 and d4 −2; both pairs
    // differ in sign, so the segments cross.
    double d1 = side(i, i2, j), d2 = side(i, i2, j2), d3 = side(j, j2, i), d4 = side(j, j2, i2);
    // Any zero side, a touching or collinear endpoint, makes the result false, so only strict
    // crossings count.
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

TEST(Outline, ClosedCounterClockwiseAndSimpleForEveryDesign)
{
    for (const GearCase &c : gear_cases) {
        GearBlank g;
        describe_gear(c.teeth, c.module, c.degrees, &g);
        GearOutline o;
        ASSERT_TRUE(trace_gear_outline(&g, outline_tolerance, &o));
        // Every tooth contributes the same number of points.
        ASSERT_EQ(o.count % c.teeth, 0);
        // Counter-clockwise, and its area between the root and tip discs.
        double area = 0, longest = 0;
        for (int i = 0; i < o.count; i++) {
            int n = (i + 1) % o.count;
            // Shoelace terms: the sum is positive only for a counter-clockwise loop, and its size
            // must lie between the root and tip disc areas.
            area += 0.5 * (o.x[i] * o.y[n] - o.x[n] * o.y[i]);
            // longest becomes the grid cell width below.
            longest = std::fmax(longest, std::hypot(o.x[n] - o.x[i], o.y[n] - o.y[i]));
            // A zero-length segment means a point repeated at consecutive indices.
            ASSERT_GT(std::hypot(o.x[n] - o.x[i], o.y[n] - o.y[i]), 0.0) << "repeated point " << i;
        }
        EXPECT_GT(area, M_PI * g.root_radius * g.root_radius) << c.teeth << " teeth " << c.degrees;
        EXPECT_LT(area, M_PI * g.tip_radius * g.tip_radius) << c.teeth << " teeth " << c.degrees;
        // Tooth 0 centred on +x: its points mirror about the x axis.
        int per_tooth = o.count / c.teeth;
        for (int i = 0; i < per_tooth; i++) {
            // Points within a relative 1e-9 of ±half a pitch are skipped, since their mirror can
            // fall among the next tooth's indices.
            if (std::fabs(std::atan2(o.y[i], o.x[i])) >= M_PI / c.teeth * (1 - 1e-9))
                continue;
            double nearest = INFINITY;
            for (int j = 0; j < per_tooth; j++)
                nearest = std::fmin(nearest, std::hypot(o.x[j] - o.x[i], o.y[j] + o.y[i]));
            EXPECT_LT(nearest, 1e-9 * g.tip_radius) << c.teeth << " teeth " << c.degrees << " point " << i;
        }
        // No two segments cross: segments bucketed in a grid of cells as
        // wide as the longest.
        std::map<std::pair<long, long>, std::vector<int>> cells;
        for (int i = 0; i < o.count; i++) {
            int n = (i + 1) % o.count;
            // Cell range of the segment's bounding box; with cells as wide as the longest segment,
            // each box spans at most two cells per axis.
            long x0 = std::floor(std::fmin(o.x[i], o.x[n]) / longest), x1 = std::floor(std::fmax(o.x[i], o.x[n]) / longest);
            long y0 = std::floor(std::fmin(o.y[i], o.y[n]) / longest), y1 = std::floor(std::fmax(o.y[i], o.y[n]) / longest);
            for (long cx = x0; cx <= x1; cx++)
                for (long cy = y0; cy <= y1; cy++)
                    cells[{cx, cy}].push_back(i);
        }
        // Two crossing segments share a point and therefore that point's cell, so testing pairs
        // within cells finds every crossing; a pair sharing several cells is counted more than
        // once, which matters only when the count is nonzero.
        int crossings = 0;
        for (const auto &cell : cells)
            for (size_t a = 0; a < cell.second.size(); a++)
                for (size_t b = a + 1; b < cell.second.size(); b++)
                    crossings += segments_cross(&o, cell.second[a], cell.second[b]);
        EXPECT_EQ(crossings, 0) << c.teeth << " teeth m " << c.module << " " << c.degrees;
        free_gear_outline(&o);
    }
}

// The drawing refuses a design from its point count before tracing it
// (its speed: benchmarks/drawing_benchmark.cpp).
TEST(Outline, PointCountIsKnownBeforeTracing)
{
    // 3000 and 2999 teeth at module 50 give very large outlines, one with an odd tooth count; 15
    // and 36 are the pair the title block tests design.
    for (auto [teeth, module] : {std::pair{3000, 50.0}, {2999, 50.0}, {15, 3.0}, {36, 3.0}}) {
        GearBlank g;
        describe_gear(teeth, module, 20, &g);
        GearOutline o;
        ASSERT_TRUE(trace_gear_outline(&g, outline_tolerance, &o));
        // The count predicted from the blank and tolerance alone must equal the count tracing
        // produces.
        EXPECT_EQ(gear_outline_point_count(&g, outline_tolerance), o.count) << teeth << " teeth";
        EXPECT_EQ(o.count % teeth, 0) << teeth << " teeth";
        free_gear_outline(&o);
    }
}

}  // namespace
