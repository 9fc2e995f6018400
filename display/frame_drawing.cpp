#include "display/frame_drawing.h"

#include "display/gear_pass.h"
#include "display/gl_api.h"
#include "display/overlay.h"
#include "display/scene_maths.h"
#include "display/scene_state.h"

static const GLenum light_names[2] = {GL_LIGHT0, GL_LIGHT1};

void draw_scene_3d(void)
{
    float t = scene.scene_time;

    const float grey = 42.0f / 255.0f;
    glClearColor(grey, grey, grey, 0.0f);
    glEnable(GL_DEPTH_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_TEXTURE_2D);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(field_of_view(t, scene.beat.load()),
                   (double)scene.panel_width / (double)scene.panel_height, 0.1, 1000.0);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    SceneLights lights;
    scene_lights(t, &lights);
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
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);

    float eye[3];
    camera_eye(t, eye);
    gluLookAt(eye[0], eye[1], eye[2], 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    // Again under the camera, so the lights sit in scene space.
    for (int i = 0; i < 2; ++i)
        glLightfv(light_names[i], GL_POSITION, lights.position[i]);

    draw_gears();
}

void draw_scene_overlay(void)
{
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(-1.0, 1.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Lighting stays on: the logo turns it off after its first copies.
    draw_logo();
    draw_scroller();
}

void draw_frame(void)
{
    advance_scroll();
    draw_scene_3d();
    draw_scene_overlay();
}
