// The flat overlay of each frame over OpenGL: the pulsing logo and the
// sine scroller, with their textures and glyph table.
//
// A texture that failed to load is name 0: its pass then leaves its quads
// out (no logo, or no glyphs) and changes the GL state as usual, so the
// frame still shows the gears.
#ifndef DENTOPLEX_OVERLAY_H
#define DENTOPLEX_OVERLAY_H

#include <cstdint>

#include "display/frame_plan.h"

void load_overlay_textures(void);        // needs the current GL context
void build_glyph_table(void);            // sets scene.glyph_count and glyph_u
float glyph_u_offset(unsigned char c);   // u of the glyph's left edge
void draw_glyph(float u);                // one glyph at the origin, 2 x 2 units
// The pieces as the frame plan gives them (frame_plan.h).
void draw_logo_copy(const LogoCopy *copy);
void draw_scroller_frame(const ScrollerFrame *frame);
// The scene record's logo and scroller, with the current projection.
void draw_logo(void);
void draw_scroller(void);

#endif
