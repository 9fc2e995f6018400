// Each body widens its arguments to double, keeps the written order of
// operations, and lets the return convert to float exactly once.
#include "calc/gear_formulas.h"

#include <cmath>

float deg_to_rad(float degrees)
{
    return (float)(calc_pi * (double)degrees / 180.0);
}

float rpm_to_rad_per_s(float rpm)
{
    // 1500 rev/min gives 1500 * 2 * 3.141592 / 60 = 157.0796 rad/s.
    return (float)((double)rpm * 2.0 * calc_pi / 60.0);
}

float output_speed(float input_speed, float ratio)
{
    return (float)((double)input_speed / (double)ratio);
}

float input_pitch_diameter(float centre_distance, float ratio)
{
    // From d1 + d2 = 2a and d2 = i * d1 comes d1 = 2a / (1 + i); 76.5 and 2.4 give 45.
    return (float)(2.0 * (double)centre_distance / (1.0 + (double)ratio));
}

float output_pitch_diameter(float input_diameter, float centre_distance)
{
    // d2 = 2a - d1, written as (a - d1 / 2) * 2; 76.5 and 45 give 108.
    return (float)(((double)centre_distance - 0.5 * (double)input_diameter) * 2.0);
}

float shaft_torque(float speed, float power)
{
    return (float)(1000.0 * (double)power / (double)speed);
}

float tooth_normal_force(float torque, float diameter, float pressure_angle)
{
    // Torque is scaled by 1000 and divided by the lever arm d / 2 times the cosine of the pressure
    // angle.
    return (float)(1000.0 * (double)torque /
                   (std::cos((double)pressure_angle) * (0.5 * (double)diameter)));
}

float tangential_force(float force, float pressure_angle)
{
    return (float)(std::cos((double)pressure_angle) * (double)force);
}

float allowable_stress(float elastic_limit, float safety_factor)
{
    return (float)((double)elastic_limit / (double)safety_factor);
}

float minimum_module(float tangential, float factor, float allowable)
{
    double quotient = (double)tangential / ((double)allowable * (double)factor);
    // A negative quotient makes the square root a NaN, which search_module's negated comparison
    // then skips for every module.
    return (float)(2.34 * std::sqrt(quotient));
}

float base_diameter(float diameter, float pressure_angle)
{
    return (float)(std::cos((double)pressure_angle) * (double)diameter);
}

float root_diameter(float diameter, float module)
{
    // Takes 1.25 modules off each side of the pitch diameter.
    return (float)((double)diameter - 2.5 * (double)module);
}

float input_tooth_count(float centre_distance, float module, float ratio)
{
    // Same as d1 / m with d1 expanded: 76.5, 2.4 and module 3 give 153 / (3.4 * 3) = 15.
    return (float)(2.0 * (double)centre_distance / ((1.0 + (double)ratio) * (double)module));
}

float output_tooth_count(float input_teeth, float ratio)
{
    return (float)((double)ratio * (double)input_teeth);
}
