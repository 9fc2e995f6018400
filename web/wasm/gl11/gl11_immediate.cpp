/*
 * Collects immediate-mode calls into one growing vertex array in the file's single batch.
 * immediate_colour sets the current colour, each immediate_vertex appends a vertex stamped with
 * it, and immediate_begin and immediate_end bracket a primitive; immediate_end rewrites quads in
 * place as triangles. The gear mesh enters the same path through immediate_mesh_sink, with zero
 * texture coordinates. A drawer reads the array with gathered_vertices and empties it with
 * clear_gathered_vertices, which keeps the allocation.
 */
#include "web/wasm/gl11/gl11_immediate.h"

#include <cstdlib>
#include <cstring>

// The vertices gathered so far and the primitive being built.
struct ImmediateBatch {
    Vertex *vertices;
    uint32_t count, capacity;
    uint32_t primitive_start;
    uint32_t primitive_kind;
    float colour[4];
};

static ImmediateBatch batch;

static bool reserve_vertices(uint32_t count)
{
    if (count <= batch.capacity)
        return true;
    // Capacity starts at 1024 and doubles until it fits, so asking for 1500 from empty gives 2048.
    // A failed realloc leaves the old block and capacity in place.
    uint32_t capacity = batch.capacity ? batch.capacity : 1024;
    while (capacity < count)
        capacity *= 2;
    Vertex *grown = (Vertex *)realloc(batch.vertices, capacity * sizeof *grown);
    if (!grown)
        return false;
    batch.vertices = grown;
    batch.capacity = capacity;
    return true;
}

void immediate_vertex(float x, float y, float z, float u, float v)
{
    if (!reserve_vertices(batch.count + 1))
        return;
    Vertex &out = batch.vertices[batch.count++];
    out.position[0] = x;
    out.position[1] = y;
    out.position[2] = z;
    out.uv[0] = u;
    out.uv[1] = v;
    memcpy(out.colour, batch.colour, sizeof out.colour);
}

void immediate_begin(uint32_t kind)
{
    batch.primitive_kind = kind;
    batch.primitive_start = batch.count;
}

void immediate_colour(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    batch.colour[0] = red / 255.0f;
    batch.colour[1] = green / 255.0f;
    batch.colour[2] = blue / 255.0f;
    batch.colour[3] = alpha / 255.0f;
}

// Quads become two triangles each, as OpenGL splits them (0 1 2, 0 2 3).
void immediate_end(void)
{
    if (batch.primitive_kind != MESH_QUADS)
        return;
    uint32_t first = batch.primitive_start;
    // Leftover vertices that make no whole quad are dropped: 10 vertices give 2 quads and 12
    // triangle vertices.
    uint32_t quads = (batch.count - first) / 4;
    uint32_t triangles_end = first + quads * 6;
    if (!reserve_vertices(triangles_end)) {
        batch.count = first;  // no memory: this primitive is left out
        return;
    }
    // Runs from the last quad down because quad q's six outputs at first + 6q overwrite the inputs
    // of higher quads, which are already done. Copying into quad first guards the overlap with the
    // quad's own inputs.
    for (uint32_t q = quads; q-- > 0;) {
        Vertex quad[4];
        memcpy(quad, &batch.vertices[first + q * 4], sizeof quad);
        Vertex *out = &batch.vertices[first + q * 6];
        out[0] = quad[0];
        out[1] = quad[1];
        out[2] = quad[2];
        out[3] = quad[0];
        out[4] = quad[2];
        out[5] = quad[3];
    }
    batch.count = triangles_end;
}

static void mesh_vertex(float x, float y, float z)
{
    immediate_vertex(x, y, z, 0.0f, 0.0f);
}

const MeshSink immediate_mesh_sink = {immediate_begin, immediate_colour, mesh_vertex, immediate_end};

const Vertex *gathered_vertices(uint32_t *count)
{
    *count = batch.count;
    return batch.vertices;
}

void clear_gathered_vertices(void)
{
    batch.count = 0;
}
