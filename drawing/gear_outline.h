// A gear's outline as one closed polyline: centred on the origin, tooth k
// centred on the angle 2 pi k / z (tooth 0 on the +x axis), points in
// counter-clockwise order, the last not repeating the first. Every point
// lies on the generated profile, and no point of the exact profile lies
// further than the tolerance from the polyline, with as few points as that
// allows.
#ifndef DENTOPLEX_GEAR_OUTLINE_H
#define DENTOPLEX_GEAR_OUTLINE_H

#include "drawing/gear_tooth.h"

struct GearOutline {
    double *x;   // mm, malloc'd
    double *y;
    int count;
};

// The tolerance the files are drawn with, mm.
const double outline_tolerance = 0.005;

// False for want of memory (the outline is then empty).
bool trace_gear_outline(const GearBlank *gear, double tolerance, GearOutline *outline);
void free_gear_outline(GearOutline *outline);

// The number of points trace_gear_outline would give, found from one
// tooth; -1 for want of memory.
long long gear_outline_point_count(const GearBlank *gear, double tolerance);

#endif
