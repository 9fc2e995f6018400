// One spur gear as a hob cuts it: the standard basic rack (addendum m,
// dedendum 1.25 m, tip rounding 0.38 m or the largest the rack's tooth
// allows) rolling without slip on the pitch circle, no profile shift, the
// nominal tooth thickness pi m / 2 on the pitch circle. The flanks are
// involutes of the base circle; a root fillet traced by the rack's rounded
// tip, which cuts into the involute of small tooth counts (undercut).
// Portable: plain numbers in, millimetres and radians.
#ifndef DENTOPLEX_GEAR_TOOTH_H
#define DENTOPLEX_GEAR_TOOTH_H

struct GearBlank {
    int teeth;
    double module;           // mm
    double pressure_angle;   // rad
    double pitch_radius;     // m z / 2
    double base_radius;      // pitch_radius cos(pressure_angle)
    double tip_radius;       // pitch_radius + m
    double root_radius;      // pitch_radius - 1.25 m
    double fillet_radius;    // the rack tip's rounding
    // Lowest radius of the involute flank: where the rack's straight flank
    // stops generating it, or, when undercut, where the fillet cuts it.
    double involute_start_radius;
    bool undercut;
};

// teeth >= 1, module > 0, 0 < pressure angle < 90 degrees (as typed).
void describe_gear(int teeth, double module, double pressure_angle_degrees, GearBlank *gear);

#endif
