// Characters to glyphs of the font strip: u offsets of each glyph's left
// edge, and the table of them for the scroller text.
#include "display/overlay.h"

#include <cstdlib>
#include <cstring>

#include "display/overlay_layout.h"
#include "display/scene_state.h"
#include "display/scroller_text.h"

// A pixel column of the strip as a texture offset (exact).
static float strip_u(int column)
{
    return (float)column / (float)FONT_STRIP_WIDTH;
}

// Past the last glyph the strip is empty: any column there draws nothing.
static const int blank_column = 942;

float glyph_u_offset(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return strip_u(234 + GLYPH_WIDTH * (c - 'A'));
    if (c >= 'a' && c <= 'z')
        return strip_u(GLYPH_WIDTH * (c - 'a'));
    if (c >= '0' && c <= '9')
        return strip_u(810 + GLYPH_WIDTH * (c - '0'));
    // Some columns sit one pixel into their cell; the 9-pixel window still
    // takes the whole glyph.
    switch (c) {
    case '(': return strip_u(469);
    case ')': return strip_u(478);
    case '/': return strip_u(557);
    case '\'': return strip_u(602);
    case ':': return strip_u(612);
    case ',': return strip_u(630);
    case '?': return strip_u(639);
    case '.': return strip_u(656);
    case '!': return strip_u(648);
    case 0xE9: return strip_u(666);  // é
    case 0xE0: return strip_u(675);  // à
    case 0xE8: return strip_u(684);  // è
    case 0xF9: return strip_u(693);  // ù
    case 0xEA: return strip_u(701);  // ê
    case '%': return strip_u(738);
    case '&': return strip_u(764);
    case 0x99: return strip_u(901);  // ™
    default: return strip_u(blank_column);
    }
}

void build_glyph_table(void)
{
    char text[SCROLLER_TEXT_LENGTH + 1];
    memcpy(text, scroller_text, sizeof text);
    uint32_t count = SCROLLER_TEXT_LENGTH + 1;
    float *u = (float *)malloc(count * sizeof *u);
    if (!u)
        return;  // no table: the scroller draws nothing
    for (uint32_t j = 0; j < count; ++j)
        u[j] = glyph_u_offset((unsigned char)text[j]);
    free(scene.glyph_u);
    scene.glyph_u = u;
    scene.glyph_count = count;
}
