// One tooth is traced once, from the middle of the space below it to the
// middle of the root land above it, and turned into place for every
// tooth. The flanks are sampled greedily: each chord as long as its
// distance to the curve allows, so that nearly every chord uses most of
// the tolerance; the tip and root lands, circular arcs, are split evenly.
#include "drawing/gear_outline.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "drawing/exact_maths.h"

// Chords aim below the tolerance by this factor: their distance is
// measured at a few points only.
static const double tolerance_use = 0.9;
static const int chord_probes = 7;
static const int step_bisections = 30;

struct PointList {
    double *x;
    double *y;
    int count;
    int capacity;
    bool failed;
};

static void add_point(PointList *list, double x, double y)
{
    if (list->failed)
        return;
    if (list->count == list->capacity) {
        int capacity = list->capacity ? list->capacity * 2 : 64;
        double *nx = (double *)std::realloc(list->x, sizeof(double) * capacity);
        if (nx)
            list->x = nx;
        double *ny = nx ? (double *)std::realloc(list->y, sizeof(double) * capacity) : nullptr;
        if (ny)
            list->y = ny;
        if (!nx || !ny) {
            list->failed = true;
            return;
        }
        list->capacity = capacity;
    }
    list->x[list->count] = x;
    list->y[list->count] = y;
    list->count++;
}

static void free_list(PointList *list)
{
    std::free(list->x);
    std::free(list->y);
    list->x = list->y = nullptr;
    list->count = list->capacity = 0;
}

static double distance_to_chord(double px, double py, double ax, double ay, double bx, double by)
{
    double dx = bx - ax, dy = by - ay;
    double length2 = dx * dx + dy * dy;
    double along = length2 > 0.0 ? ((px - ax) * dx + (py - ay) * dy) / length2 : 0.0;
    if (along < 0.0)
        along = 0.0;
    if (along > 1.0)
        along = 1.0;
    double ex = px - (ax + along * dx), ey = py - (ay + along * dy);
    return exact_sqrt(ex * ex + ey * ey);
}

static double chord_error(const GearBlank *gear, ProfilePiece piece, double from, double to)
{
    double ax, ay, bx, by;
    profile_point(gear, piece, from, &ax, &ay);
    profile_point(gear, piece, to, &bx, &by);
    double worst = 0.0;
    for (int probe = 1; probe <= chord_probes; probe++) {
        double px, py;
        profile_point(gear, piece, from + (to - from) * probe / (chord_probes + 1), &px, &py);
        double d = distance_to_chord(px, py, ax, ay, bx, by);
        if (d > worst)
            worst = d;
    }
    return worst;
}

// Points of a flank piece from parameter `from` to `to`, both included.
static void trace_piece(const GearBlank *gear, ProfilePiece piece, double from, double to,
                        double target, PointList *list)
{
    double x, y;
    profile_point(gear, piece, from, &x, &y);
    add_point(list, x, y);
    double at = from;
    while (at != to && !list->failed) {
        double next = to;
        if (chord_error(gear, piece, at, to) > target) {
            double good = 0.0, bad = 1.0;
            for (int step = 0; step < step_bisections; step++) {
                double middle = 0.5 * (good + bad);
                if (chord_error(gear, piece, at, at + (to - at) * middle) <= target)
                    good = middle;
                else
                    bad = middle;
            }
            // Always some progress, however curved the piece.
            if (good < 1e-6)
                good = 1e-6;
            next = at + (to - at) * good;
        }
        profile_point(gear, piece, next, &x, &y);
        add_point(list, x, y);
        at = next;
    }
}

// Segments for an arc of this radius and angle: each chord's sagitta
// 2 r sin^2(step / 4) within the target.
static int arc_segments(double radius, double angle, double target)
{
    if (!(angle > 0.0))
        return 0;
    double ratio = target / (2.0 * radius);
    if (ratio >= 1.0)
        return 1;
    double step = 4.0 * exact_asin(exact_sqrt(ratio));
    double segments = std::ceil(angle / step);
    return segments < 1.0 ? 1 : segments > 1e7 ? 10000000 : (int)segments;
}

// Interior points of an arc from angle `from` to `to`, split evenly.
static void add_arc(double radius, double from, double to, int segments, PointList *list)
{
    for (int k = 1; k < segments; k++) {
        double s, c;
        exact_sin_cos(from + (to - from) * k / segments, &s, &c);
        add_point(list, radius * c, radius * s);
    }
}

// Tooth 0 from the root land's end below it to the one above it; the
// next tooth starts where this one's last point leaves off.
static void trace_tooth(const GearBlank *gear, double tolerance, PointList *tooth)
{
    double target = tolerance * tolerance_use;
    PointList flank = {};
    trace_piece(gear, profile_involute, gear->involute_top_roll, gear->involute_start_roll, target, &flank);
    PointList fillet = {};
    trace_piece(gear, profile_fillet, gear->fillet_top_angle, 0.0, target, &fillet);
    for (int k = 1; k < fillet.count; k++)
        add_point(&flank, fillet.x[k], fillet.y[k]);
    free_list(&fillet);
    flank.failed = flank.failed || fillet.failed;

    double land = gear->root_half_angle;
    double space_middle = exact_pi / gear->teeth;
    // A pointed rack leaves no root land: the fillets meet at one point,
    // which the tooth before gives.
    int first = land > 0.0 ? flank.count - 1 : flank.count - 2;
    for (int k = first; k >= 0; k--)
        add_point(tooth, flank.x[k], -flank.y[k]);
    double tip = gear->tip_half_angle;
    int tip_segments = arc_segments(gear->flank_top_radius, 2.0 * tip, target);
    add_arc(gear->flank_top_radius, -tip, tip, tip_segments, tooth);
    for (int k = tip > 0.0 ? 0 : 1; k < flank.count; k++)
        add_point(tooth, flank.x[k], flank.y[k]);
    int root_segments = arc_segments(gear->root_radius, 2.0 * land, target);
    add_arc(gear->root_radius, space_middle - land, space_middle + land, root_segments, tooth);
    tooth->failed = tooth->failed || flank.failed;
    free_list(&flank);
}

bool trace_gear_outline(const GearBlank *gear, double tolerance, GearOutline *outline)
{
    outline->x = outline->y = nullptr;
    outline->count = 0;
    PointList tooth = {};
    trace_tooth(gear, tolerance, &tooth);
    int z = gear->teeth;
    if (tooth.failed || tooth.count == 0 || tooth.count > INT_MAX / z) {
        free_list(&tooth);
        return false;
    }
    int count = tooth.count * z;
    outline->x = (double *)std::malloc(sizeof(double) * count);
    outline->y = (double *)std::malloc(sizeof(double) * count);
    if (!outline->x || !outline->y) {
        free_gear_outline(outline);
        free_list(&tooth);
        return false;
    }
    for (int k = 0; k < z; k++) {
        double s = 0.0, c = 1.0;
        if (k > 0)
            exact_sin_cos(2.0 * exact_pi * k / z, &s, &c);
        double *x = outline->x + k * tooth.count;
        double *y = outline->y + k * tooth.count;
        for (int i = 0; i < tooth.count; i++) {
            x[i] = c * tooth.x[i] - s * tooth.y[i];
            y[i] = s * tooth.x[i] + c * tooth.y[i];
        }
    }
    outline->count = count;
    free_list(&tooth);
    return true;
}

long long gear_outline_point_count(const GearBlank *gear, double tolerance)
{
    PointList tooth = {};
    trace_tooth(gear, tolerance, &tooth);
    long long count = tooth.failed ? -1 : (long long)tooth.count * gear->teeth;
    free_list(&tooth);
    return count;
}

void free_gear_outline(GearOutline *outline)
{
    std::free(outline->x);
    std::free(outline->y);
    outline->x = outline->y = nullptr;
    outline->count = 0;
}
