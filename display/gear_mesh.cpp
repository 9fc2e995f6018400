/*
 * Builds a gear's triangles and quads and hands each colour and vertex to a MeshSink, which keeps
 * the geometry free of any drawing API. tooth_points gives one tooth's outline in the xy-plane at
 * tooth i's angle: a tip on its centre line, with root and bore points half a pitch to either
 * side. emit_gear_mesh calls it twice per tooth: once for the dark-grey tooth triangles, and once
 * for the light-grey face quads and the dark-grey bore walls. The outline is extruded along z
 * between back_z and front_z.
 */
#include "display/gear_mesh.h"

#include <cmath>

static const uint8_t dark_grey[4] = {126, 126, 126, 255};
static const uint8_t light_grey[4] = {188, 188, 188, 255};

void tooth_points(int32_t teeth, float root_radius, float tip_radius, int32_t i, ToothPoints *points)
{
    // A full turn is divided by the tooth count, so 20 teeth give about 0.314 radians. Tooth 1 is
    // then centred at 0.314, with its roots at 0.157 and 0.471.
    float pitch = 6.2831855f / (float)teeth;
    double centre = (double)i * pitch;
    double left = ((double)i - 0.5) * pitch;
    double right = ((double)i + 0.5) * pitch;
    // The bore is 40 % of the root radius, and the gear is 0.4 root radii thick, centred on z = 0.
    double bore_radius = 0.4f * root_radius;
    double cos_left = std::cos(left), sin_left = std::sin(left);
    double cos_right = std::cos(right), sin_right = std::sin(right);
    points->tip[0] = (float)(tip_radius * std::cos(centre));
    points->tip[1] = (float)(tip_radius * std::sin(centre));
    points->root_left[0] = (float)(root_radius * cos_left);
    points->root_left[1] = (float)(root_radius * sin_left);
    points->root_right[0] = (float)(root_radius * cos_right);
    points->root_right[1] = (float)(root_radius * sin_right);
    points->bore_left[0] = (float)(bore_radius * cos_left);
    points->bore_left[1] = (float)(bore_radius * sin_left);
    points->bore_right[0] = (float)(bore_radius * cos_right);
    points->bore_right[1] = (float)(bore_radius * sin_right);
    points->back_z = -0.2f * root_radius;
    points->front_z = 0.2f * root_radius;
}

static void set_colour(const MeshSink *sink, const uint8_t c[4])
{
    sink->colour(c[0], c[1], c[2], c[3]);
}

static void put(const MeshSink *sink, const float p[2], float z)
{
    sink->vertex(p[0], p[1], z);
}

void emit_gear_mesh(int32_t teeth, float root_radius, float tip_radius, bool back_faces,
                    const MeshSink *sink)
{
    // A count of 0 or less runs no tooth: the primitives stay empty.
    ToothPoints p;

    set_colour(sink, dark_grey);
    sink->begin(MESH_TRIANGLES);
    // Each tooth gives 15 vertices (five triangles) with back faces, or 12 without. Only the back
    // triangle is skipped; the flanks always join the front to the back.
    for (int32_t i = 0; i < teeth; ++i) {
        tooth_points(teeth, root_radius, tip_radius, i, &p);
        float b = p.back_z, f = p.front_z;
        // back face, front face, then the two flanks as two triangles each
        if (back_faces) {
            put(sink, p.tip, b); put(sink, p.root_left, b); put(sink, p.root_right, b);
        }
        put(sink, p.tip, f); put(sink, p.root_left, f); put(sink, p.root_right, f);
        put(sink, p.tip, f); put(sink, p.root_left, f); put(sink, p.root_left, b);
        put(sink, p.tip, b); put(sink, p.root_left, b); put(sink, p.tip, f);
        put(sink, p.tip, f); put(sink, p.root_right, f); put(sink, p.root_right, b);
        put(sink, p.tip, b); put(sink, p.root_right, b); put(sink, p.tip, f);
    }
    sink->end();

    // Each tooth's quad spans its sector from root to bore, so neighbouring quads share edge
    // points and together fill the ring.
    sink->begin(MESH_QUADS);
    for (int32_t i = 0; i < teeth; ++i) {
        tooth_points(teeth, root_radius, tip_radius, i, &p);
        float b = p.back_z, f = p.front_z;
        set_colour(sink, light_grey);
        if (back_faces) {
            put(sink, p.root_left, b); put(sink, p.root_right, b); put(sink, p.bore_right, b); put(sink, p.bore_left, b);
        }
        put(sink, p.root_left, f); put(sink, p.root_right, f); put(sink, p.bore_right, f); put(sink, p.bore_left, f);
        // The colour changes inside one begin/end: the face quads are light grey and each bore
        // wall is dark grey.
        set_colour(sink, dark_grey);
        put(sink, p.bore_right, f); put(sink, p.bore_left, f); put(sink, p.bore_left, b); put(sink, p.bore_right, b);
    }
    sink->end();
}

int32_t drawn_teeth(int32_t teeth)
{
    // Counts at or below the cap pass through unchanged, including zero or negative counts, which
    // draw nothing.
    return teeth > MAX_DRAWN_TEETH ? MAX_DRAWN_TEETH : teeth;
}
