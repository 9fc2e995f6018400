#include "drawing/gear_pair.h"

#include <cmath>

#include "calc/gear_formulas.h"
#include "drawing/exact_maths.h"

// The bore may take at most this share of the root diameter.
static const double bore_share_of_root = 0.6;

// The table's modules are decimals of a few figures; their floats are not.
static double module_value(float module)
{
    return std::floor((double)module * 1e6 + 0.5) / 1e6;
}

// The smallest whole millimetre that carries the torque in shear, held to
// the largest whole millimetre within 0.6 of the root diameter.
static void size_bore(double torque, double shear, double root_radius, double *bore, bool *capped)
{
    double least = exact_cbrt(16.0 * torque * 1000.0 / (exact_pi * shear));
    double whole = std::ceil(least);
    double cap = std::floor(bore_share_of_root * 2.0 * root_radius);
    *capped = whole > cap;
    *bore = *capped ? cap : whole;
}

void describe_pair(const DesignRun *run, GearPair *pair)
{
    double m = module_value(run->module);
    int teeth[2] = {(int)run->input_teeth, (int)run->output_teeth};
    double degrees = run->inputs[4];
    for (int k = 0; k < 2; k++)
        describe_gear(teeth[k], m, degrees, &pair->gear[k]);
    double a = m * (teeth[0] + teeth[1]) / 2.0;
    pair->centre_distance = a;
    // Gear 2 faces gear 1 across the pitch point: a space of it on its -x
    // axis, at pi (1 - 1/z2), which is 0 or pi / z2 modulo its pitch.
    pair->turn[0] = 0.0;
    pair->turn[1] = teeth[1] % 2 ? 0.0 : exact_pi / teeth[1];

    double alpha = pair->gear[0].pressure_angle;
    double sine, cosine;
    exact_sin_cos(alpha, &sine, &cosine);
    double approach = 0.0;
    for (int k = 0; k < 2; k++) {
        const GearBlank *g = &pair->gear[k];
        approach += exact_sqrt(g->tip_radius * g->tip_radius - g->base_radius * g->base_radius);
    }
    pair->contact_ratio = (approach - a * sine) / (exact_pi * m * cosine);
    pair->face_width = module_factor * m;

    float power = run->inputs[2];
    pair->torque[0] = shaft_torque(run->input_speed, power);
    pair->torque[1] = shaft_torque(run->output_speed, power);
    pair->allowable_shear = (double)run->inputs[5] / (2.0 * (double)run->inputs[6]);
    for (int k = 0; k < 2; k++)
        size_bore(pair->torque[k], pair->allowable_shear, pair->gear[k].root_radius,
                  &pair->bore[k], &pair->bore_capped[k]);
}
