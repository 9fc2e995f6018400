// Placeholder until the overlay lands.
#include "display/overlay.h"

void load_overlay_textures(void) {}
void build_glyph_table(void) {}
float glyph_u_offset(unsigned char) { return 0.919921875f; }
void draw_glyph(float) {}
void draw_logo(void) {}
void draw_scroller(void) {}
