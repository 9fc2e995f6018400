// The flat overlay of each frame: the pulsing logo and the sine scroller,
// with their textures and glyph table.
//
// A texture that failed to load is name 0: its pass then leaves its quads
// out (no logo, or no glyphs) and changes the GL state as usual, so the
// frame still shows the gears.
#ifndef DENTOPLEX_OVERLAY_H
#define DENTOPLEX_OVERLAY_H

#include <cstdint>

void load_overlay_textures(void);        // needs the current GL context
void build_glyph_table(void);            // sets scene.glyph_count and glyph_u
float glyph_u_offset(unsigned char c);   // u of the glyph's left edge
void draw_glyph(float u);
void draw_logo(void);
void draw_scroller(void);

#endif
