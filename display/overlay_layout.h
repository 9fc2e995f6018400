// Where the overlay puts things: the logo copies' heights and alpha, the
// scroller's visible glyphs, their wave and stretch. Plain maths, shared by
// the drawing passes and their tests.
#ifndef DENTOPLEX_OVERLAY_LAYOUT_H
#define DENTOPLEX_OVERLAY_LAYOUT_H

#include <cstdint>

// The scroller's font strip is FONT_STRIP_WIDTH pixels across, its glyphs
// in cells GLYPH_WIDTH pixels wide; the panel draws each glyph that wide.
enum { FONT_STRIP_WIDTH = 1024, GLYPH_WIDTH = 9 };

// True while a beat pulse acts (-0.5 < beat < 0.5).
bool beat_pulse_on(float beat);

// Height of a logo copy's centre in the overlay's units (1 = half the
// panel): copy 0 is the main copy, 1 and 2 the trailing ones. It jumps up
// on a beat pulse and falls back to -0.2 within half a second.
float logo_height(float beat, int copy);

// The main copy's alpha, 0 to 242, swinging with |cos t|.
int logo_alpha(float time);

// Trailing copies keep a fixed alpha: 130 for the first, 110 for the second.
int trailing_logo_alpha(int copy);

// The glyphs of the scroller on screen: first to last, both included, as
// signed indices (first may be negative; nothing past glyph_count is drawn).
struct GlyphWindow {
    int32_t first;
    int32_t last;
};
GlyphWindow visible_glyphs(float scroll, int32_t panel_width);

// Glyph j's vertical offset (in its own frame, 1 = 16 pixels) and its
// vertical stretch, both set by its place on screen and the beat pulse.
float glyph_wave(uint32_t j, float scroll);
float glyph_stretch(uint32_t j, float scroll, float beat);

#endif
