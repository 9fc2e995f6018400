// The 3D pass's gear pair over OpenGL: each gear's mesh placed as the
// frame plan says (frame_plan.h).
#ifndef DENTOPLEX_GEAR_PASS_H
#define DENTOPLEX_GEAR_PASS_H

#include "display/frame_plan.h"

// One gear under the current modelview; leaves it as it was.
void draw_placed_gear(const GearPlacement *gear);
// Both gears of scene.gears at scene.scene_time. Needs the camera and
// lights set.
void draw_gears(void);

#endif
