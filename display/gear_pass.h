// The 3D pass's gear pair, drawn from scene.gears at scene.scene_time.
#ifndef DENTOPLEX_GEAR_PASS_H
#define DENTOPLEX_GEAR_PASS_H

#include <cstdint>

// Needs the camera and lights set; leaves the modelview matrix as it was.
void draw_gears(void);
// One gear mesh around the current origin, its axis along z; its back
// faces too, or not (emit_gear_mesh).
void draw_gear(int32_t teeth, float root_radius, float tip_radius, bool back_faces);

#endif
