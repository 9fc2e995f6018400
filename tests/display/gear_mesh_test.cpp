// The gear mesh: vertex count, order, colours and the tooth points.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "display/gear_mesh.h"

namespace {

// Records what the mesh emits, as a script of calls and the vertices.
struct Recording {
    // Each sink call appends one letter, so a whole mesh can be compared with a string pattern;
    // '?' marks a begin kind or colour the recorder does not know.
    std::string script;  // 'T'/'Q' begin, 'd'/'l' colour, 'v' vertex, 'e' end
    std::vector<float> xyz;
};
// The callbacks take no context argument, so they write to this global; record_gear resets it
// before each mesh.
Recording recording;

void record_begin(uint32_t kind) { recording.script += kind == MESH_TRIANGLES ? 'T' : kind == MESH_QUADS ? 'Q' : '?'; }
void record_colour(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    // Only these two exact RGBA greys get names, dark 'd' and light 'l'; any other colour becomes
    // '?' and fails every expected script.
    if (r == 126 && g == 126 && b == 126 && a == 255)
        recording.script += 'd';
    else if (r == 188 && g == 188 && b == 188 && a == 255)
        recording.script += 'l';
    else
        recording.script += '?';
}
void record_vertex(float x, float y, float z)
{
    recording.script += 'v';
    // Three floats per vertex, so xyz.size() / 3 is the vertex count.
    recording.xyz.insert(recording.xyz.end(), {x, y, z});
}
void record_end(void) { recording.script += 'e'; }

// The initializer order has to follow MeshSink's fields: begin, colour, vertex, end.
const MeshSink recorder = {record_begin, record_colour, record_vertex, record_end};

Recording record_gear(int32_t teeth, float root, float tip, bool back_faces = true)
{
    // Resetting here keeps each recording separate; the caller gets a copy that outlives the next
    // call.
    recording = Recording();
    emit_gear_mesh(teeth, root, tip, back_faces, &recorder);
    return recording;
}

std::string repeat(const std::string &s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

TEST(GearMesh, ThirtyVerticesATooth_TwentyThreeWithoutTheBackFaces)
{
    for (int32_t n : {1, 2, 15, 36, 200}) {
        // 30 is 18 triangle vertices (6 triangles) plus 12 quad vertices (3 quads); dropping one
        // triangle and one quad leaves 23. For 15 teeth that is 3 * 30 * 15 = 1350 floats.
        EXPECT_EQ(record_gear(n, 10.0f, 12.0f).xyz.size(), 3u * 30u * n) << n << " teeth";
        EXPECT_EQ(record_gear(n, 10.0f, 12.0f, false).xyz.size(), 3u * 23u * n) << n << " teeth";
    }
}

TEST(GearMesh, DarkTeethThenLightRingAndDarkBorePerTooth)
{
    const int n = 3;
    Recording r = record_gear(n, 10.0f, 12.0f);
    // For n = 3: one dark colour, one triangle batch of 54 vertices, then one quad batch where
    // each tooth sets light for its 8 face-ring vertices and dark for its 4 bore-wall vertices.
    std::string expected = "dT" + repeat(std::string(18, 'v'), n) + "e" + "Q" +
                           repeat("l" + std::string(8, 'v') + "d" + std::string(4, 'v'), n) + "e";
    EXPECT_EQ(r.script, expected);
}

TEST(GearMesh, DrawnTeethAreTheCountUpToTheLimit)
{
    const struct {
        int32_t teeth, drawn;
    } cases[] = {{-5, -5}, {0, 0}, {1, 1}, {36, 36}, {MAX_DRAWN_TEETH, MAX_DRAWN_TEETH},
                 {MAX_DRAWN_TEETH + 1, MAX_DRAWN_TEETH}, {2000000000, MAX_DRAWN_TEETH}};
    for (const auto &c : cases)
        EXPECT_EQ(drawn_teeth(c.teeth), c.drawn) << c.teeth;
}

TEST(GearMesh, NoToothNoVertex)
{
    // Only the vertices are checked here: zero and negative counts must emit none.
    for (int32_t n : {0, -1, -36})
        for (bool back_faces : {true, false})
            EXPECT_TRUE(record_gear(n, 10.0f, 12.0f, back_faces).xyz.empty()) << n;
}

// Tooth i of the mesh, vertex by vertex, named after its points.
enum Point { P, L, R, HL, HR };
struct Corner {
    Point point;
    char plane;  // 'b' back, 'f' front
};

// The tip triangle on the back, then on the front, then two triangles for each flank wall joining
// the front and back edges of P-L and P-R.
const Corner triangle_order[18] = {
    {P, 'b'}, {L, 'b'}, {R, 'b'},   {P, 'f'}, {L, 'f'}, {R, 'f'},
    {P, 'f'}, {L, 'f'}, {L, 'b'},   {P, 'b'}, {L, 'b'}, {P, 'f'},
    {P, 'f'}, {R, 'f'}, {R, 'b'},   {P, 'b'}, {R, 'b'}, {P, 'f'},
};
// The back ring quad between the root and bore points, the front ring quad, then the bore wall
// between the front and back bore points.
const Corner quad_order[12] = {
    {L, 'b'}, {R, 'b'}, {HR, 'b'}, {HL, 'b'},
    {L, 'f'}, {R, 'f'}, {HR, 'f'}, {HL, 'f'},
    {HR, 'f'}, {HL, 'f'}, {HL, 'b'}, {HR, 'b'},
};

// The points straight from their definition: angles i*s and (i -+ 0.5)*s,
// bore radius 0.4 a, faces at -+0.2 a.
void expected_vertex(int n, float a, float b, int i, Corner c, float out[3])
{
    // One tooth's angle, taken from 2π as a float; for n = 5 it is about 1.2566 rad (72 degrees).
    double s = 6.2831855f / (float)n;
    // The tip lies on the tooth's centre angle, L and HL half a pitch before it and R and HR half
    // a pitch after; for tooth 0 of 5 that puts L at -36 degrees and R at +36.
    double angle = (c.point == P) ? i * s : (c.point == L || c.point == HL) ? (i - 0.5) * s : (i + 0.5) * s;
    // Tip on radius b, roots on a, bore on 0.4 a; for a = 41.4 the bore radius is 16.56.
    double radius = c.point == P ? b : (c.point == L || c.point == R) ? a : 0.4 * a;
    out[0] = (float)(radius * std::cos(angle));
    out[1] = (float)(radius * std::sin(angle));
    // The faces lie at z = -+0.2 a, which is -+8.28 for a = 41.4.
    out[2] = (c.plane == 'b' ? -0.2f : 0.2f) * a;
}

TEST(GearMesh, VerticesFollowTheToothTable)
{
    const int n = 5;
    const float a = 41.4f, b = 48.6f;
    Recording r = record_gear(n, a, b);
    ASSERT_EQ(r.xyz.size(), 3u * 30u * n);
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < 30; ++k) {
            Corner c = k < 18 ? triangle_order[k] : quad_order[k - 18];
            // The triangle vertices of every tooth come first, then the quad vertices of every
            // tooth; for n = 5, tooth 2's quad vertex k = 20 sits at 5 * 18 + 2 * 12 + 2 = 116.
            size_t index = k < 18 ? (size_t)(i * 18 + k) : (size_t)(n * 18 + i * 12 + (k - 18));
            float want[3];
            expected_vertex(n, a, b, i, c, want);
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_NEAR(r.xyz[index * 3 + axis], want[axis], 1e-4f)
                    << "tooth " << i << " vertex " << k << " axis " << axis;
        }
    }
}

// Without the back faces: the same table, its back tooth face (the first
// triangle) and back face ring (the first quadrilateral) left out; nothing
// left lies at the back but the walls' back edges.
TEST(GearMesh, WithoutTheBackFacesTheOtherVerticesKeepTheirOrder)
{
    const int n = 4;
    const float a = 41.4f, b = 48.6f;
    Recording r = record_gear(n, a, b, false);
    EXPECT_EQ(r.script, "dT" + repeat(std::string(15, 'v'), n) + "e" + "Q" +
                            repeat("l" + std::string(4, 'v') + "d" + std::string(4, 'v'), n) + "e");
    ASSERT_EQ(r.xyz.size(), 3u * 23u * n);
    size_t index = 0;
    for (int part = 0; part < 2; ++part) {
        for (int i = 0; i < n; ++i) {
            // Each tooth skips triangle_order[0..2] and its first quad (k 18 to 21), so it adds 15
            // triangle vertices and then 8 quad vertices, and index simply counts on.
            int first = part == 0 ? 3 : 18 + 4, last = part == 0 ? 18 : 30;
            for (int k = first; k < last; ++k, ++index) {
                Corner c = k < 18 ? triangle_order[k] : quad_order[k - 18];
                float want[3];
                expected_vertex(n, a, b, i, c, want);
                for (int axis = 0; axis < 3; ++axis)
                    EXPECT_NEAR(r.xyz[index * 3 + axis], want[axis], 1e-4f)
                        << "tooth " << i << " vertex " << k << " axis " << axis;
            }
        }
    }
}

TEST(GearMesh, NeighbouringTeethShareTheirRootPoint)
{
    const int n = 15;
    ToothPoints here, next;
    for (int i = 0; i < n; ++i) {
        tooth_points(n, 41.4f, 48.6f, i, &here);
        // (i + 1) % n makes the last tooth compare with tooth 0, so the ring closes with no gap.
        tooth_points(n, 41.4f, 48.6f, (i + 1) % n, &next);
        EXPECT_NEAR(here.root_right[0], next.root_left[0], 1e-4f) << i;
        EXPECT_NEAR(here.root_right[1], next.root_left[1], 1e-4f) << i;
    }
}

TEST(GearMesh, SingleToothHasBothRootPointsAtHalfATurn)
{
    ToothPoints p;
    // With one tooth the pitch is a whole turn, so both root points land at -+180 degrees: x = -10
    // on both, and the bore at -0.4 * 10 = -4.
    tooth_points(1, 10.0f, 12.0f, 0, &p);
    EXPECT_NEAR(p.tip[0], 12.0f, 1e-5f);
    EXPECT_NEAR(p.tip[1], 0.0f, 1e-5f);
    EXPECT_NEAR(p.root_left[0], -10.0f, 1e-5f);
    EXPECT_NEAR(p.root_right[0], -10.0f, 1e-5f);
    EXPECT_NEAR(p.root_left[1], p.root_right[1], 1e-5f);
    EXPECT_NEAR(p.bore_left[0], -4.0f, 1e-5f);
}

}  // namespace
