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
    double root_radius;      // pitch_radius - 1.25 m, or higher for a pointed rack tooth
    double fillet_radius;    // the rack tip's rounding
    // Lowest radius of the involute flank: where the rack's straight flank
    // stops generating it, or, when undercut, where the fillet cuts it.
    double involute_start_radius;
    bool undercut;

    // The profile's pieces, for tracing: the flank of tooth 0 that faces
    // the first space counter-clockwise, from the tooth's middle down to
    // the space's middle at angle pi / z. Points come from profile_point.
    double tip_half_angle;        // the tip land, 0 for a pointed tooth
    double flank_top_radius;      // tip_radius, or where the two flanks meet
    double involute_top_roll;     // roll angle sqrt(r^2 - rb^2) / rb at the top
    double involute_start_roll;   // and at involute_start_radius
    double fillet_top_angle;      // rack rounding's normal from the radial, at the involute
    double root_half_angle;       // the root land on one side of the space's middle
    // The rack tooth in its own frame (u along the pitch line from the
    // tooth's middle, h depth below the pitch line): centre of the rounding.
    double rounding_centre_u;
    double rounding_centre_depth;
    double flank_base_angle;      // polar angle of the flank's involute at the base circle
};

// teeth >= 1, module > 0; the pressure angle as typed, in degrees: its
// sign and whole turns are dropped (only its cosine matters to the
// calculator), and angles from 0 (the base circle is then the pitch
// circle) up to below 90 degrees give a profile.
void describe_gear(int teeth, double module, double pressure_angle_degrees, GearBlank *gear);

enum ProfilePiece {
    profile_tip,        // parameter: polar angle, 0 .. tip_half_angle
    profile_involute,   // roll angle, involute_start_roll .. involute_top_roll
    profile_fillet,     // rounding normal angle, 0 (root) .. fillet_top_angle
    profile_root,       // polar angle, pi / z - root_half_angle .. pi / z
};

// A point of that piece of tooth 0's upper flank, mm from the gear's centre.
// The other flank is its mirror image in the x axis.
void profile_point(const GearBlank *gear, ProfilePiece piece, double parameter, double *x, double *y);

#endif
