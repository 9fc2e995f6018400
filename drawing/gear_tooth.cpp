// The rack tooth that cuts a space of the gear, in the rack's frame: u
// along the pitch line from the tooth's middle, h depth below the pitch
// line toward the gear's centre. Its flank is u = pi m / 4 - h tan(alpha),
// its tip line h = 1.25 m, the rounding between them of radius rho
// centred at (uc, hc). Rolling: with the pitch line tangent to the pitch
// circle at angle t from the space's middle, the rack point (u, h) lies at
// R = r0 - h along that radius and a = u - r0 t across it.
#include "drawing/gear_tooth.h"

#include <cmath>

#include "drawing/exact_maths.h"

// The rack's tip rounding at 20 degrees, in modules.
static const double rack_rounding = 0.38;
static const double rack_dedendum = 1.25;
static const int bisection_steps = 64;

// Polar angle of the upper flank's involute at roll angle e.
static double involute_angle(const GearBlank *gear, double roll)
{
    return gear->flank_base_angle - roll + exact_atan(roll);
}

static double roll_at_radius(const GearBlank *gear, double radius)
{
    double rb = gear->base_radius;
    if (!(radius > rb))
        return 0.0;
    return exact_sqrt((radius - rb) * (radius + rb)) / rb;
}

// The rounding's envelope: the point of the rounding whose normal, at
// angle psi from the depth direction, passes through the pitch point.
static void fillet_polar(const GearBlank *gear, double psi, double *along, double *across, double *turn)
{
    double s, c;
    exact_sin_cos(psi, &s, &c);
    double hc = gear->rounding_centre_depth;
    double rho = gear->fillet_radius;
    double r0 = gear->pitch_radius;
    double lever = hc * s / c;
    *turn = exact_pi / gear->teeth - (gear->rounding_centre_u - lever) / r0;
    *along = r0 - hc - rho * c;
    *across = lever + rho * s;
}

static void fillet_radius_angle(const GearBlank *gear, double psi, double *radius, double *angle)
{
    double along, across, turn;
    fillet_polar(gear, psi, &along, &across, &turn);
    *radius = exact_sqrt(along * along + across * across);
    *angle = turn - exact_atan2(across, along);
}

// How far the fillet point at psi lies inside the involute flank, as an
// angle (negative: in the space); the fillet must reach the base circle.
static double fillet_inside_involute(const GearBlank *gear, double psi)
{
    double radius, angle;
    fillet_radius_angle(gear, psi, &radius, &angle);
    return involute_angle(gear, roll_at_radius(gear, radius)) - angle;
}

void profile_point(const GearBlank *gear, ProfilePiece piece, double parameter, double *x, double *y)
{
    double s, c;
    if (piece == profile_involute) {
        double rb = gear->base_radius;
        exact_sin_cos(gear->flank_base_angle - parameter, &s, &c);
        *x = rb * (c - parameter * s);
        *y = rb * (s + parameter * c);
        return;
    }
    if (piece == profile_fillet) {
        double along, across, turn;
        fillet_polar(gear, parameter, &along, &across, &turn);
        exact_sin_cos(turn, &s, &c);
        *x = along * c + across * s;
        *y = along * s - across * c;
        return;
    }
    double radius = piece == profile_tip ? gear->flank_top_radius : gear->root_radius;
    exact_sin_cos(parameter, &s, &c);
    *x = radius * c;
    *y = radius * s;
}

// The rack tooth's rounding: 0.38 m, or the largest circle tangent to both
// flanks and the tip line when the tip is narrower. Past about 32.1
// degrees the flanks meet above the 1.25 m depth: the rack tooth is then
// pointed (no rounding), its point cuts the root, and the root circle is
// the point's depth, above 1.25 m.
static void shape_rack(GearBlank *gear, double sine, double cosine)
{
    double m = gear->module;
    double quarter_pitch = exact_pi * m / 4.0;
    if (cosine <= 0.0) {
        gear->fillet_radius = 0.0;
        gear->rounding_centre_u = 0.0;
        gear->rounding_centre_depth = 0.0;
        return;
    }
    double tangent = sine / cosine;
    double tip_half = quarter_pitch - rack_dedendum * m * tangent;
    if (tip_half > 0.0) {
        double widest = tip_half * cosine / (1.0 - sine);
        double rho = rack_rounding * m < widest ? rack_rounding * m : widest;
        double hc = rack_dedendum * m - rho;
        double uc = quarter_pitch - hc * tangent - rho / cosine;
        gear->fillet_radius = rho;
        gear->rounding_centre_depth = hc;
        gear->rounding_centre_u = uc > 0.0 ? uc : 0.0;
    } else {
        gear->fillet_radius = 0.0;
        gear->rounding_centre_depth = quarter_pitch / tangent;
        gear->rounding_centre_u = 0.0;
    }
}

// The roll angle where the upper flank's involute reaches the tooth's
// middle (both flanks meet), between 0 and top.
static double pointed_roll(const GearBlank *gear, double top)
{
    double low = 0.0, high = top;
    for (int step = 0; step < bisection_steps; step++) {
        double middle = 0.5 * (low + high);
        if (involute_angle(gear, middle) > 0.0)
            low = middle;
        else
            high = middle;
    }
    return low;
}

// Where the fillet, followed up from the root, crosses the base circle.
static double fillet_at_base(const GearBlank *gear, double top)
{
    double radius, angle;
    fillet_radius_angle(gear, 0.0, &radius, &angle);
    if (radius >= gear->base_radius)
        return 0.0;
    double low = 0.0, high = top;
    for (int step = 0; step < bisection_steps; step++) {
        double middle = 0.5 * (low + high);
        fillet_radius_angle(gear, middle, &radius, &angle);
        if (radius < gear->base_radius)
            low = middle;
        else
            high = middle;
    }
    return high;
}

// The fillet and the involute: the involute runs down to where the rack's
// straight flank stops generating it (its tangent point with the rounding)
// unless the rounding's trace crosses the base circle inside the tooth.
// Then it cuts the flank (undercut): the involute stops where the trace
// comes out of it, found between the base circle and the flank's end.
static void join_fillet(GearBlank *gear, double sine)
{
    double end = exact_pi / 2.0 - gear->pressure_angle;
    // At 0 degrees the rounding meets the flank at the pitch line's level
    // only infinitely far: the fillet's range stops short of it.
    double reach = sine > 0.0 ? end : end * (1.0 - 1e-9);
    double at_base = fillet_at_base(gear, reach);
    double inside = fillet_inside_involute(gear, at_base);
    gear->undercut = inside > 1e-12;
    if (!gear->undercut) {
        double r0 = gear->pitch_radius;
        double depth = gear->rounding_centre_depth + gear->fillet_radius * sine;
        double from_base = (r0 * sine * sine - depth) / sine;
        gear->fillet_top_angle = end;
        gear->involute_start_roll = from_base > 0.0 ? from_base / gear->base_radius : 0.0;
        return;
    }
    // The fillet out of the flank above: at the flank's end when that
    // point is in the space, else further toward the unreachable end.
    double high = reach;
    if (fillet_inside_involute(gear, high) > 0.0) {
        double low = at_base;
        for (int step = 0; step < bisection_steps; step++) {
            high = low + 0.5 * (reach - low);
            if (fillet_inside_involute(gear, high) <= 0.0)
                break;
            low = high;
        }
    }
    double low = at_base;
    for (int step = 0; step < bisection_steps; step++) {
        double middle = 0.5 * (low + high);
        if (fillet_inside_involute(gear, middle) > 0.0)
            low = middle;
        else
            high = middle;
    }
    double radius, angle;
    fillet_radius_angle(gear, low, &radius, &angle);
    gear->fillet_top_angle = low;
    gear->involute_start_roll = roll_at_radius(gear, radius);
}

void describe_gear(int teeth, double module, double pressure_angle_degrees, GearBlank *gear)
{
    // fmod is exact in every C library.
    double degrees = std::fmod(std::fabs(pressure_angle_degrees), 360.0);
    if (degrees > 180.0)
        degrees = 360.0 - degrees;
    double alpha = degrees * (exact_pi / 180.0);
    double sine, cosine;
    exact_sin_cos(alpha, &sine, &cosine);

    double r0 = module * teeth / 2.0;
    gear->teeth = teeth;
    gear->module = module;
    gear->pressure_angle = alpha;
    gear->pitch_radius = r0;
    gear->base_radius = r0 * cosine;
    gear->tip_radius = r0 + module;
    shape_rack(gear, sine, cosine);
    gear->root_radius = r0 - gear->rounding_centre_depth - gear->fillet_radius;
    gear->root_half_angle = gear->rounding_centre_u / r0;
    // Half the tooth's angle at the pitch circle, pi / (2 z), plus inv alpha.
    gear->flank_base_angle = exact_pi / (2.0 * teeth) + (cosine > 0.0 ? sine / cosine : 0.0) - alpha;

    // Few teeth at a large angle: the flanks meet below the tip circle.
    double top = roll_at_radius(gear, gear->tip_radius);
    bool pointed = involute_angle(gear, top) <= 0.0;
    if (pointed)
        top = pointed_roll(gear, top);
    gear->involute_top_roll = top;
    gear->tip_half_angle = pointed ? 0.0 : involute_angle(gear, top);
    gear->flank_top_radius = pointed ? gear->base_radius * exact_sqrt(1.0 + top * top) : gear->tip_radius;

    join_fillet(gear, sine);
    if (gear->involute_start_roll > top)
        gear->involute_start_roll = top;
    double start = gear->involute_start_roll;
    gear->involute_start_radius = gear->base_radius * exact_sqrt(1.0 + start * start);
}
