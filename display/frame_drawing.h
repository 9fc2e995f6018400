// What a frame draws, without its pacing, presentation and clocks: the lit
// 3D pass with the gears, then the flat overlay. Needs a current context.
#ifndef DENTOPLEX_FRAME_DRAWING_H
#define DENTOPLEX_FRAME_DRAWING_H

// Scroller step, 3D pass and overlay, in the frame's order.
void draw_frame(void);
// Clear, projection, lights, camera and the gear pass.
void draw_scene_3d(void);
// Flat projection, logo and scroller.
void draw_scene_overlay(void);

#endif
