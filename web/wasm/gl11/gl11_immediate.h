// OpenGL 1.1's immediate mode (glBegin, glColor4ub, glTexCoord2f with
// glVertex3f, glEnd) as the Windows frame calls it, gathered into one
// list of triangles that a single WebGL draw call takes.
#ifndef DENTOPLEX_GL11_IMMEDIATE_H
#define DENTOPLEX_GL11_IMMEDIATE_H

#include <cstdint>

#include "display/gear_mesh.h"

struct Vertex {
    float position[3];
    float uv[2];
    float colour[4];
};

// kind: MESH_TRIANGLES or MESH_QUADS (OpenGL's values).
void immediate_begin(uint32_t kind);
void immediate_colour(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
void immediate_vertex(float x, float y, float z, float u, float v);
void immediate_end(void);

// The gear mesh's way in: untextured vertices.
extern const MeshSink immediate_mesh_sink;

// What was gathered since the last clear, as triangles.
const Vertex *gathered_vertices(uint32_t *count);
void clear_gathered_vertices(void);

#endif
