/*
 * Draws a small chip package, a box body with three-part pins on both long sides, as a shaded
 * square picture of the given size. The model is a list of axis-aligned boxes; turn rotates points
 * into a fixed view, and draw_chip fits that view to the picture, sorts the boxes back to front
 * and paints each face the viewer sees. Each face's shader maps a pixel back to face coordinates s
 * and t to pick a colour, and the top also gets lettering from two text masks.
 */
#include "tools/asset_generator/chip.h"

#include <algorithm>
#include <cmath>

#include "tools/asset_generator/text_mask.h"

namespace {

struct Vec3 {
    float x, y, z;
};

struct Box {
    Vec3 low, high;
    int kind;  // body or pin
};

enum { body_kind, pin_kind };

// Orthographic view from the front right, looking down.
constexpr float yaw = -0.38f;
constexpr float pitch = 0.82f;

struct View {
    float scale, offset_x, offset_y;
};

// Rotates by yaw about the vertical y axis, then tilts by pitch; the result's z grows towards the
// viewer, which back-face culling and the depth sort both rely on.
Vec3 turn(Vec3 p)
{
    float x = p.x * std::cos(yaw) + p.z * std::sin(yaw);
    float z = -p.x * std::sin(yaw) + p.z * std::cos(yaw);
    // screen right, screen up, towards the viewer
    return Vec3{x, p.y * std::cos(pitch) - z * std::sin(pitch), z * std::cos(pitch) + p.y * std::sin(pitch)};
}

struct Point {
    float x, y;
};

// Turned y is subtracted because picture rows grow downwards while turned y points up.
Point project(const View &view, Vec3 p)
{
    Vec3 t = turn(p);
    return Point{view.offset_x + t.x * view.scale, view.offset_y - t.y * view.scale};
}

struct Face {
    Vec3 origin, edge_s, edge_t;
    Vec3 normal;
};

// Side faces use edge_t = -dy, so t is 0 along their top edge, where the body's rim band is drawn.
std::vector<Face> faces_of(const Box &b)
{
    Vec3 l = b.low, h = b.high;
    float dx = h.x - l.x, dy = h.y - l.y, dz = h.z - l.z;
    return {
        {{l.x, h.y, l.z}, {dx, 0, 0}, {0, 0, dz}, {0, 1, 0}},   // top: s along x, t front-wards
        {{l.x, h.y, h.z}, {dx, 0, 0}, {0, -dy, 0}, {0, 0, 1}},  // front
        {{l.x, h.y, l.z}, {dx, 0, 0}, {0, -dy, 0}, {0, 0, -1}}, // back
        {{h.x, h.y, h.z}, {0, 0, -dz}, {0, -dy, 0}, {1, 0, 0}}, // right end
        {{l.x, h.y, l.z}, {0, 0, dz}, {0, -dy, 0}, {-1, 0, 0}}, // left end
        {{l.x, l.y, l.z}, {dx, 0, 0}, {0, 0, dz}, {0, -1, 0}},  // bottom
    };
}

bool faces_viewer(Vec3 normal)
{
    return turn(normal).z > 1e-4f;
}

Rgba mix(Rgba a, Rgba b, float k)
{
    return Rgba{a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
}

}  // namespace

Picture draw_chip(int size, const std::vector<unsigned char> &lettering_font)
{
    // Body 2 x 0.36 x 1.24; four pins on each long side.
    std::vector<Box> boxes;
    const float half_length = 1.0f, half_width = 0.62f, height = 0.36f;
    boxes.push_back({{-half_length, 0, -half_width}, {half_length, height, half_width}, body_kind});
    // side -1 builds the back row and +1 the front row; cx runs -0.75, -0.25, 0.25, 0.75, pins 0.5
    // apart within the body's length of 2.
    for (int side = -1; side <= 1; side += 2) {
        for (int i = 0; i < 4; ++i) {
            float cx = -0.75f + 0.5f * i;
            float out = side * half_width;
            float tip = side * (half_width + 0.24f);
            auto span = [&](float a, float b) { return std::pair<float, float>{std::min(a, b), std::max(a, b)}; };
            auto shoulder_z = span(out, tip);
            auto leg_z = span(tip - side * 0.06f, tip);
            // Each pin is three boxes: a flat shoulder out from the body, a short leg down at the
            // tip, and a thinner foot reaching below the body's base.
            boxes.push_back({{cx - 0.11f, 0.12f, shoulder_z.first}, {cx + 0.11f, 0.18f, shoulder_z.second}, pin_kind});
            boxes.push_back({{cx - 0.11f, -0.06f, leg_z.first}, {cx + 0.11f, 0.12f, leg_z.second}, pin_kind});
            boxes.push_back({{cx - 0.045f, -0.36f, leg_z.first}, {cx + 0.045f, -0.06f, leg_z.second}, pin_kind});
        }
    }

    // Fit the projection into the picture with a small margin.
    float min_x = 1e9f, max_x = -1e9f, min_y = 1e9f, max_y = -1e9f;
    for (const Box &b : boxes)
        for (int corner = 0; corner < 8; ++corner) {
            Vec3 p{corner & 1 ? b.high.x : b.low.x, corner & 2 ? b.high.y : b.low.y, corner & 4 ? b.high.z : b.low.z};
            Vec3 t = turn(p);
            min_x = std::min(min_x, t.x);
            max_x = std::max(max_x, t.x);
            min_y = std::min(min_y, t.y);
            max_y = std::max(max_y, t.y);
        }
    float margin = size * 0.03f;
    View view;
    // One scale for both axes keeps the shape, set by the larger extent; for size 64 the margin is
    // 1.92 pixels and 60.16 pixels span that extent.
    view.scale = (size - 2 * margin) / std::max(max_x - min_x, max_y - min_y);
    view.offset_x = size / 2.0f - (min_x + max_x) / 2.0f * view.scale;
    view.offset_y = size / 2.0f + (min_y + max_y) / 2.0f * view.scale;

    TextMask first_line = render_text(lettering_font, U"ZUZ", 64.0f, 1.0f);
    TextMask second_line = render_text(lettering_font, U"KX737", 64.0f, 1.0f);

    // Farthest first.
    std::stable_sort(boxes.begin(), boxes.end(), [](const Box &a, const Box &b) {
        // Painter's order: boxes rank by the depth of their centre, farthest (smallest z) first,
        // so nearer boxes cover the ones behind; ties keep build order.
        auto depth = [](const Box &box) {
            return turn(Vec3{(box.low.x + box.high.x) / 2, (box.low.y + box.high.y) / 2, (box.low.z + box.high.z) / 2}).z;
        };
        return depth(a) < depth(b);
    });

    Canvas canvas = make_canvas(size, size, 8);
    const Rgba top_dark = rgb(40, 40, 47), top_light = rgb(72, 72, 82);
    const Rgba rim = rgb(128, 128, 140), ink = rgb(238, 236, 222);
    const Rgba side_front = rgb(26, 26, 30), side_end = rgb(50, 50, 58);
    const Rgba pin_top = rgb(226, 226, 232), pin_front = rgb(176, 178, 186), pin_end = rgb(134, 136, 146);
    float top_length = 2 * half_length, top_width = 2 * half_width;

    for (const Box &box : boxes) {
        for (const Face &face : faces_of(box)) {
            // For a convex box, skipping faces turned away hides its own back faces, so faces
            // within a box need no sorting.
            if (!faces_viewer(face.normal))
                continue;
            Point o = project(view, face.origin);
            Point a = project(view, Vec3{face.origin.x + face.edge_s.x, face.origin.y + face.edge_s.y, face.origin.z + face.edge_s.z});
            Point b = project(view, Vec3{face.origin.x + face.edge_t.x, face.origin.y + face.edge_t.y, face.origin.z + face.edge_t.z});
            float ax = a.x - o.x, ay = a.y - o.y, bx = b.x - o.x, by = b.y - o.y;
            float det = ax * by - ay * bx;
            if (std::fabs(det) < 1e-6f)
                continue;
            // a.x + bx is the fourth corner, a + b - o, so these four points bound the projected
            // parallelogram.
            float left = std::min({o.x, a.x, b.x, a.x + bx}), right = std::max({o.x, a.x, b.x, a.x + bx});
            float top = std::min({o.y, a.y, b.y, a.y + by}), bottom = std::max({o.y, a.y, b.y, a.y + by});
            bool is_top = face.normal.y > 0.5f;
            bool is_end = std::fabs(face.normal.x) > 0.5f;
            fill_shader(canvas, left, top, right, bottom, [&](float x, float y) {
                float px = x - o.x, py = y - o.y;
                // Solves p = s * A + t * B by Cramer's rule; a pixel with s or t outside [0, 1] is
                // off the face and stays transparent.
                float s = (px * by - py * bx) / det;
                float t = (ax * py - ay * px) / det;
                if (s < 0 || s > 1 || t < 0 || t > 1)
                    return Rgba{0, 0, 0, 0};
                if (box.kind == pin_kind)
                    return is_top ? pin_top : is_end ? pin_end : pin_front;
                if (!is_top) {
                    Rgba c = is_end ? side_end : side_front;
                    return t < 0.08f ? mix(c, rim, 0.5f) : c;
                }
                // The top: bevelled rim, notch at the left end, pin-one dot,
                // the list's name in two lines.
                float along = s * top_length, across = t * top_width;
                // On the top t runs from the back edge (0) to the front edge (1), so it shades
                // from light at the back to dark at the front.
                Rgba c = mix(top_light, top_dark, t);
                float edge = std::min({along, top_length - along, across, top_width - across});
                if (edge < 0.045f)
                    return rim;
                // The notch is a disc of radius 0.16 centred on the middle of the left end, so
                // half of it lies on the top.
                float nx = along, nz = across - top_width / 2;
                if (nx * nx + nz * nz < 0.16f * 0.16f)
                    return side_front;
                float dx = along - 0.2f, dz = across - (top_width - 0.22f);
                if (dx * dx + dz * dz < 0.07f * 0.07f)
                    return mix(c, rgb(20, 20, 22), 0.8f);
                float cover = 0.0f;
                const float text_left = 0.38f, text_right = 1.8f;
                float u2 = (along - text_left) / (text_right - text_left);
                float v2 = (across - 0.66f) / 0.40f;
                cover = std::max(cover, sample_text(second_line, u2, v2));
                // The first line gets the width that keeps its mask's aspect ratio at the second
                // line's height, capped at the 1.42 text span and centred over it.
                float first_width = (text_right - text_left) * 0.40f * first_line.width / first_line.height /
                                    (0.40f * second_line.width / second_line.height);
                first_width = std::min(first_width, text_right - text_left);
                float first_left = (text_left + text_right) / 2 - first_width / 2;
                float u1 = (along - first_left) / first_width;
                float v1 = (across - 0.16f) / 0.40f;
                cover = std::max(cover, sample_text(first_line, u1, v1));
                return mix(c, ink, std::min(1.0f, cover));
            });
        }
    }
    return resolve_canvas(canvas);
}
