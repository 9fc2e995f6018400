// The mesh of one gear: a flat extruded star of n pointed teeth on a root
// circle, a face ring down to the bore and the bore wall. Portable: the
// vertices go to a sink, which is OpenGL's immediate mode in the gear pass.
#ifndef DENTOPLEX_GEAR_MESH_H
#define DENTOPLEX_GEAR_MESH_H

#include <cstdint>

// Primitive kinds, with OpenGL's values.
enum { MESH_TRIANGLES = 0x0004, MESH_QUADS = 0x0007 };

struct MeshSink {
    void (*begin)(uint32_t kind);
    void (*colour)(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
    void (*vertex)(float x, float y, float z);
    void (*end)(void);
};

// The five points of tooth i in the gear's plane (x, y), and the faces' z.
struct ToothPoints {
    float tip[2];
    float root_left[2];
    float root_right[2];
    float bore_left[2];
    float bore_right[2];
    float back_z;
    float front_z;
};
void tooth_points(int32_t teeth, float root_radius, float tip_radius, int32_t i, ToothPoints *points);

// Emits the mesh, 30 vertices a tooth: dark teeth and bore wall, light face
// ring. A tooth count of 0 or less gives no vertex. Without its back faces
// (the back of each tooth and the back face ring), 23 vertices a tooth:
// for an eye in front of the front faces, which then hide them whole.
void emit_gear_mesh(int32_t teeth, float root_radius, float tip_radius, bool back_faces,
                    const MeshSink *sink);

// Teeth a drawn gear gets: its own count, up to a limit past which the
// teeth are far below a pixel on the panel anyway. It keeps a frame's
// work bounded whatever count a calculation gives (a billion teeth would
// otherwise take minutes a frame and freeze the program).
enum { MAX_DRAWN_TEETH = 1000 };
int32_t drawn_teeth(int32_t teeth);

#endif
