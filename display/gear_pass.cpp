#include "display/gear_pass.h"

#include "display/gear_mesh.h"
#include "display/gl_api.h"
#include "display/scene_maths.h"
#include "display/scene_state.h"

static void gl_begin(uint32_t kind) { glBegin(kind); }
static void gl_colour(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { glColor4ub(r, g, b, a); }
static void gl_vertex(float x, float y, float z) { glVertex3f(x, y, z); }
static void gl_end(void) { glEnd(); }

static const MeshSink immediate_mode = {gl_begin, gl_colour, gl_vertex, gl_end};

void draw_gear(int32_t teeth, float root_radius, float tip_radius, bool back_faces)
{
    emit_gear_mesh(drawn_teeth(teeth), root_radius, tip_radius, back_faces, &immediate_mode);
}

// Each gear's mesh in a display list of its own while its shape stays the
// same: the frame then hands the renderer stored vertices instead of some
// 1,500 calls, the same vertices in the same order.
struct GearList {
    uint32_t list;  // 0: none yet
    int32_t teeth;
    float root_radius, tip_radius;
    bool back_faces;
};

static GearList gear_lists[2];

// The camera always looks from in front of the gears: their back faces,
// hidden, are left out. They cover as many pixels as the front faces, all
// drawn and then covered, which a software renderer pays for; the picture
// stays the same.
static void draw_listed_gear(GearList *gear, int32_t teeth, float root_radius, float tip_radius,
                             float scale)
{
    float eye[3];
    camera_eye(scene.scene_time, eye);
    bool back_faces = !gear_back_faces_hidden(eye[2], root_radius, scale);
    // A list belongs to its context: another context (tests open several)
    // gets a list of its own.
    bool current = gear->list && glIsList(gear->list) && gear->teeth == teeth &&
                   gear->root_radius == root_radius && gear->tip_radius == tip_radius &&
                   gear->back_faces == back_faces;
    if (!current) {
        if (!gear->list || !glIsList(gear->list))
            gear->list = glGenLists(1);
        if (!gear->list) {
            draw_gear(teeth, root_radius, tip_radius, back_faces);
            return;
        }
        glNewList(gear->list, GL_COMPILE);
        draw_gear(teeth, root_radius, tip_radius, back_faces);
        glEndList();
        gear->teeth = teeth;
        gear->root_radius = root_radius;
        gear->tip_radius = tip_radius;
        gear->back_faces = back_faces;
    }
    glCallList(gear->list);
}

void draw_gears(void)
{
    const GearDisplay &g = scene.gears;
    float t = scene.scene_time;
    float scale;
    // Without a usable centre distance the scale would be infinite: this
    // frame shows no gear rather than garbage.
    if (!gear_pass_scale(g.centre_distance, &scale))
        return;

    glPushMatrix();
    glScalef(scale, scale, scale);

    glPushMatrix();
    glTranslatef(-1.02f * g.centre_distance, 0.0f, 0.0f);
    glRotatef(10.0f * t * g.ratio + 42.0f, 0.0f, 0.0f, 1.0f);
    draw_listed_gear(&gear_lists[0], g.input_teeth, g.input_diameter - 0.08f * g.input_diameter,
                     g.input_diameter + 0.08f * g.input_diameter, scale);
    glPopMatrix();

    glPushMatrix();
    glTranslatef(1.02f * g.centre_distance, 0.0f, 0.0f);
    glRotatef(-10.0f * t, 0.0f, 0.0f, 1.0f);
    draw_listed_gear(&gear_lists[1], g.output_teeth, g.output_diameter - 0.08f * g.output_diameter,
                     g.output_diameter + 0.08f * g.output_diameter, scale);
    glPopMatrix();

    glPopMatrix();
}
