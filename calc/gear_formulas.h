// The fourteen formulas of the reducer calculator. Arguments and results
// are single precision; each expression is evaluated in double and rounded
// to single precision once, on return. The design procedure depends on
// that rounding to see whole tooth counts (76.5 mm, ratio 2.4, module 3
// gives 14.99999958 and 36.0000014 in double, exactly 15 and 36 here).
// Portable: no windows.h.
#ifndef DENTOPLEX_GEAR_FORMULAS_H
#define DENTOPLEX_GEAR_FORMULAS_H

// Seven figures of pi, as the calculator always used.
const double calc_pi = 3.141592;

float deg_to_rad(float degrees);
float rpm_to_rad_per_s(float rpm);
float output_speed(float input_speed, float ratio);
float input_pitch_diameter(float centre_distance, float ratio);
float output_pitch_diameter(float input_diameter, float centre_distance);
float shaft_torque(float speed, float power);
float tooth_normal_force(float torque, float diameter, float pressure_angle);
float tangential_force(float force, float pressure_angle);
float allowable_stress(float elastic_limit, float safety_factor);
float minimum_module(float tangential, float factor, float allowable);
float base_diameter(float diameter, float pressure_angle);
float root_diameter(float diameter, float module);
float input_tooth_count(float centre_distance, float module, float ratio);
float output_tooth_count(float input_teeth, float ratio);

#endif
