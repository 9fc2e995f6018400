// The sine scroller over OpenGL: the glyph quads of the frame plan, one
// 9 x 32-pixel cell of the font strip per character.
#include "display/overlay.h"

#include "display/gl_api.h"
#include "display/scene_state.h"

// Quads drawn from an array in one call rather than four calls a corner
// (each OpenGL call crosses into Wine's Unix side).
static void draw_glyph_quads(const TexturedQuad *quads, int count)
{
    const QuadCorner *corners = quads[0].corner;
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, sizeof(QuadCorner), &corners[0].u);
    glVertexPointer(2, GL_FLOAT, sizeof(QuadCorner), &corners[0].x);
    glDrawArrays(GL_QUADS, 0, 4 * count);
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
    TexturedQuad quad;
    glyph_quad(u, 0.0f, 0.0f, 1.0f, &quad);
    draw_glyph_quads(&quad, 1);
}

void draw_scroller_frame(const ScrollerFrame *frame)
{
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    glPushMatrix();
    glTranslatef(frame->offset_x, frame->offset_y, 0.0f);
    glScalef(frame->scale_x, frame->scale_y, 1.0f);
    glTranslatef(frame->scroll_x, 0.0f, 0.0f);
    glColor4ub(frame->colour[0], frame->colour[1], frame->colour[2], frame->colour[3]);

    // All the glyphs in one matrix: a matrix per glyph would cost the
    // software renderer a draw call each.
    if (frame->first_glyph < frame->end_glyph) {
        glBindTexture(GL_TEXTURE_2D, frame->texture);
        // In batches of a panel's width of glyphs or so (a wider panel
        // takes several).
        enum { BATCH = 64 };
        static TexturedQuad quads[BATCH];
        int count = 0;
        for (int32_t j = frame->first_glyph; j < frame->end_glyph; ++j) {
            scroller_glyph_quad(frame, j, &quads[count]);
            if (++count == BATCH) {
                draw_glyph_quads(quads, count);
                count = 0;
            }
        }
        if (count)
            draw_glyph_quads(quads, count);
    }
    glPopMatrix();
}

void draw_scroller(void)
{
    static const FramePainter scroller_only = {nullptr, nullptr, nullptr, nullptr, draw_scroller_frame};
    paint_scroller(&scroller_only);
}
