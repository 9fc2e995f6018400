#include "display/gear_pass.h"

#include "display/gear_mesh.h"
#include "display/gl_api.h"

static void gl_begin(uint32_t kind) { glBegin(kind); }
static void gl_colour(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { glColor4ub(r, g, b, a); }
static void gl_vertex(float x, float y, float z) { glVertex3f(x, y, z); }
static void gl_end(void) { glEnd(); }

static const MeshSink immediate_mode = {gl_begin, gl_colour, gl_vertex, gl_end};

static void draw_gear_mesh(const GearPlacement *gear)
{
    emit_gear_mesh(gear->teeth, gear->root_radius, gear->tip_radius, gear->back_faces, &immediate_mode);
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

static void draw_listed_gear(const GearPlacement *gear)
{
    GearList *listed = &gear_lists[gear->index];
    // A list belongs to its context: another context (tests open several)
    // gets a list of its own.
    bool current = listed->list && glIsList(listed->list) && listed->teeth == gear->teeth &&
                   listed->root_radius == gear->root_radius && listed->tip_radius == gear->tip_radius &&
                   listed->back_faces == gear->back_faces;
    if (!current) {
        if (!listed->list || !glIsList(listed->list))
            listed->list = glGenLists(1);
        if (!listed->list) {
            draw_gear_mesh(gear);
            return;
        }
        glNewList(listed->list, GL_COMPILE);
        draw_gear_mesh(gear);
        glEndList();
        listed->teeth = gear->teeth;
        listed->root_radius = gear->root_radius;
        listed->tip_radius = gear->tip_radius;
        listed->back_faces = gear->back_faces;
    }
    glCallList(listed->list);
}

void draw_placed_gear(const GearPlacement *gear)
{
    glPushMatrix();
    glScalef(gear->scale, gear->scale, gear->scale);
    glTranslatef(gear->offset_x, 0.0f, 0.0f);
    glRotatef(gear->angle, 0.0f, 0.0f, 1.0f);
    draw_listed_gear(gear);
    glPopMatrix();
}

void draw_gears(void)
{
    static const FramePainter gears_only = {nullptr, draw_placed_gear, nullptr, nullptr, nullptr};
    paint_gears(&gears_only);
}
