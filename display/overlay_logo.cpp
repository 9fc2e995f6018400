// The pulsing logo's copies over OpenGL, placed by the frame plan.
#include "display/overlay.h"

#include "display/gl_api.h"

void draw_logo_copy(const LogoCopy *copy)
{
    if (!copy->lit) {
        glDisable(GL_LIGHTING);
        glDisable(GL_LIGHT0);
        glDisable(GL_LIGHT1);
    }
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, copy->texture);

    glPushMatrix();
    glTranslatef(copy->offset_x, copy->offset_y, 0.0f);
    glScalef(copy->scale_x, copy->scale_y, 1.0f);
    glColor4ub(copy->colour[0], copy->colour[1], copy->colour[2], copy->colour[3]);
    // Without its image the logo is left out rather than drawn as a blank
    // square.
    if (copy->texture) {
        glBegin(GL_QUADS);
        for (const QuadCorner &c : logo_quad.corner) {
            glTexCoord2f(c.u, c.v);
            glVertex2f(c.x, c.y);
        }
        glEnd();
    }
    glPopMatrix();
}

void draw_logo(void)
{
    static const FramePainter logo_only = {nullptr, nullptr, nullptr, draw_logo_copy, nullptr};
    paint_logo(&logo_only);
}
