// The sine scroller: the scroller text, one 9 x 32-pixel glyph of the font
// strip per character, running right to left along a sine curve.
#include "display/overlay.h"

#include "display/gl_api.h"
#include "display/overlay_layout.h"
#include "display/scene_state.h"

// One cell of the 1024-pixel strip.
static const float glyph_width_u = 9.0f / 1024.0f;

// The glyph at u as a quad centred at (x, y), 2 wide and 2 x stretch tall,
// top of the strip at the top: four corners, each u, v, x, y.
static void glyph_quad(float u, float x, float y, float stretch, float corners[16])
{
    const float quad[16] = {u, 1.0f, x - 1.0f, y + stretch,
                            u + glyph_width_u, 1.0f, x + 1.0f, y + stretch,
                            u + glyph_width_u, 0.0f, x + 1.0f, y - stretch,
                            u, 0.0f, x - 1.0f, y - stretch};
    for (int i = 0; i < 16; ++i)
        corners[i] = quad[i];
}

// Quads of corners from glyph_quad, drawn from an array in one call rather
// than four calls a corner (each OpenGL call crosses into Wine's Unix side).
static void draw_glyph_quads(const float *corners, int quads)
{
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), corners);
    glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), corners + 2);
    glDrawArrays(GL_QUADS, 0, 4 * quads);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void draw_glyph(float u)
{
    // Without the font strip the scroller is left out rather than drawn as
    // blank bars.
    if (!scene.font_texture)
        return;
    glBindTexture(GL_TEXTURE_2D, scene.font_texture);
    float corners[16];
    glyph_quad(u, 0.0f, 0.0f, 1.0f, corners);
    draw_glyph_quads(corners, 1);
}

void draw_scroller(void)
{
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    float scroll = scene.scroll;
    float beat = scene.beat.load();
    glPushMatrix();
    // Glyph frame: one unit is half a glyph across (4.5 pixels) and 16
    // pixels up; glyph j sits at x = 2j, its centre on the right edge when
    // scroll = j, a quarter of the panel above the bottom.
    glTranslatef(1.0f, -0.5f, 0.0f);
    glScalef(9.0f / (float)scene.panel_width, 32.0f / (float)scene.panel_height, 1.0f);
    glTranslatef(-2.0f * scroll, 0.0f, 0.0f);
    glColor4ub(255, 255, 255, 255);

    // Only the glyphs on screen are drawn, all in one batch: a matrix per
    // glyph would cost the software renderer a draw call each.
    GlyphWindow window = visible_glyphs(scroll, scene.panel_width);
    int32_t first = window.first < 0 ? 0 : window.first;
    if (scene.font_texture && first <= window.last) {
        glBindTexture(GL_TEXTURE_2D, scene.font_texture);
        // In batches of a panel's width of glyphs or so (a wider panel
        // takes several).
        enum { BATCH = 64 };
        static float corners[BATCH * 16];
        int quads = 0;
        for (int32_t j = first; j <= window.last && (uint32_t)j < scene.glyph_count; ++j) {
            glyph_quad(scene.glyph_u[j], 2.0f * (float)j, glyph_wave((uint32_t)j, scroll),
                       glyph_stretch((uint32_t)j, scroll, beat), corners + 16 * quads);
            if (++quads == BATCH) {
                draw_glyph_quads(corners, quads);
                quads = 0;
            }
        }
        if (quads)
            draw_glyph_quads(corners, quads);
    }
    glPopMatrix();
}
