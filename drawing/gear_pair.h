// The pair a found design gives: both gears, placed in mesh, the contact
// ratio, the shafts' bores. Portable.
#ifndef DENTOPLEX_GEAR_PAIR_H
#define DENTOPLEX_GEAR_PAIR_H

#include "calc/design_procedure.h"
#include "drawing/gear_tooth.h"

struct GearPair {
    GearBlank gear[2];          // input (pinion), output
    double centre_distance;     // m (z1 + z2) / 2, mm: gear 1 at the origin, gear 2 at (centre_distance, 0)
    double turn[2];             // each gear's rotation in mesh, rad: a space of gear 2 faces tooth 0 of gear 1
    double contact_ratio;       // transverse
    double face_width;          // 16 m, the factor of the module rule
    double torque[2];           // each shaft's torque, N m
    double allowable_shear;     // Re / (2 s), MPa
    double bore[2];             // whole millimetres
    bool bore_capped[2];        // held to 0.6 of the root diameter
};

// run->outcome must be design_found.
void describe_pair(const DesignRun *run, GearPair *pair);

#endif
