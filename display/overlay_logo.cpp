// The pulsing logo: two trailing copies still lit by the gear pass, then
// the main copy with its fading alpha, all thrown up by the beat.
#include "display/overlay.h"

#include "display/gl_api.h"
#include "display/overlay_layout.h"
#include "display/scene_state.h"

// One 128 x 128-pixel copy centred across the panel at height y.
static void draw_logo_copy(float y, int alpha)
{
    glPushMatrix();
    glTranslatef(0.0f, y, 0.0f);
    glScalef(128.0f / (float)scene.panel_width, 128.0f / (float)scene.panel_height, 1.0f);
    glColor4ub(255, 255, 255, (GLubyte)alpha);
    // Without its image the logo is left out rather than drawn as a blank
    // square.
    if (scene.logo_texture) {
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 1.0f); glVertex2f(-1.0f, 1.0f);
        glTexCoord2f(1.0f, 1.0f); glVertex2f(1.0f, 1.0f);
        glTexCoord2f(1.0f, 0.0f); glVertex2f(1.0f, -1.0f);
        glTexCoord2f(0.0f, 0.0f); glVertex2f(-1.0f, -1.0f);
        glEnd();
    }
    glPopMatrix();
}

void draw_logo(void)
{
    float beat = scene.beat.load();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, scene.logo_texture);
    for (int copy = 1; copy <= 2; ++copy)
        draw_logo_copy(logo_height(beat, copy), trailing_logo_alpha(copy));

    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHT1);

    glBindTexture(GL_TEXTURE_2D, scene.logo_texture);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    draw_logo_copy(logo_height(beat, 0), logo_alpha(scene.scene_time));
}
