// What a frame draws over OpenGL, without its pacing, presentation and
// clocks: the frame plan's pieces (frame_plan.h) with the fixed pipeline.
// Needs a current context.
#ifndef DENTOPLEX_FRAME_DRAWING_H
#define DENTOPLEX_FRAME_DRAWING_H

#include "display/frame_plan.h"

// Every piece of the plan, over OpenGL 1.1.
extern const FramePainter opengl_painter;

// Scroller step, 3D pass and overlay, in the frame's order.
void draw_frame(void);
// Clear, projection, lights, camera and the gear pass.
void draw_scene_3d(void);
// Flat projection, logo and scroller.
void draw_scene_overlay(void);

#endif
