/*
 * Draws a frame through the fixed-function OpenGL pipeline by filling the FramePainter table that
 * the frame plan calls. set_up_scene and set_up_overlay are defined here, while the gear,
 * logo-copy and scroller procedures come from other files. The plan runs scene set-up before the
 * gears and overlay set-up before the logo and scroller. Each of those drawing procedures
 * therefore works under the projection, modelview and depth state that its set-up leaves behind.
 */
#include "display/frame_drawing.h"

#include "display/gear_pass.h"
#include "display/gl_api.h"
#include "display/overlay.h"

// Entry i of each SceneLights array goes to the light named here at index i.
static const GLenum light_names[2] = {GL_LIGHT0, GL_LIGHT1};

static void set_up_scene(const SceneSetUp *set_up)
{
    const float grey = set_up->clear_grey;
    glClearColor(grey, grey, grey, 0.0f);
    glEnable(GL_DEPTH_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_TEXTURE_2D);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(set_up->field_of_view, set_up->aspect, set_up->near_z, set_up->far_z);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const SceneLights &lights = set_up->lights;
    for (int i = 0; i < 2; ++i) {
        glLightfv(light_names[i], GL_AMBIENT, lights.ambient[i]);
        glLightfv(light_names[i], GL_DIFFUSE, lights.diffuse[i]);
        glLightfv(light_names[i], GL_POSITION, lights.position[i]);
        glLightf(light_names[i], GL_CONSTANT_ATTENUATION, lights.constant_attenuation[i]);
        glLightf(light_names[i], GL_LINEAR_ATTENUATION, lights.linear_attenuation[i]);
        glLightf(light_names[i], GL_QUADRATIC_ATTENUATION, lights.quadratic_attenuation[i]);
    }
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glEnable(GL_COLOR_MATERIAL);
    // With colour material on, each vertex colour sets the ambient and diffuse of front faces, so
    // the gear mesh's greys are lit.
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);

    const float *eye = set_up->eye, *centre = set_up->centre, *up = set_up->up;
    gluLookAt(eye[0], eye[1], eye[2], centre[0], centre[1], centre[2], up[0], up[1], up[2]);
    // Again under the camera, so the lights sit in scene space.
    for (int i = 0; i < 2; ++i)
        glLightfv(light_names[i], GL_POSITION, lights.position[i]);
}

static void set_up_overlay(const OverlaySetUp *set_up)
{
    // With depth testing off, each overlay quad simply covers whatever was drawn before it.
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(set_up->left, set_up->right, set_up->bottom, set_up->top);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// The fields follow FramePainter's order: scene set-up, gear, overlay set-up, logo copy, scroller.
const FramePainter opengl_painter = {set_up_scene, draw_placed_gear, set_up_overlay, draw_logo_copy,
                                     draw_scroller_frame};

void draw_scene_3d(void)
{
    paint_scene_3d(&opengl_painter);
}

void draw_scene_overlay(void)
{
    paint_overlay(&opengl_painter);
}

void draw_frame(void)
{
    paint_next_frame(&opengl_painter);
}
