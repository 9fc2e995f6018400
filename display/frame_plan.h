// What a frame of the panel draws and in which order, as numbers taken
// from the scene record: the 3D pass's set-up, each gear's placement, the
// logo's copies, the scroller's frame and its glyph quads. Portable: no
// OpenGL here. A renderer (OpenGL 1.1 in the program, WebGL in the page)
// hands a FramePainter, whose procedures draw one piece each with its own
// API; the paint_* procedures call them in the frame's order.
#ifndef DENTOPLEX_FRAME_PLAN_H
#define DENTOPLEX_FRAME_PLAN_H

#include <cstdint>

#include "display/scene_maths.h"

// The 3D pass: a clear to grey (alpha 0) with the depth buffer on,
// gluPerspective's arguments, the two lights (given once under the camera,
// so in scene space), and gluLookAt's camera.
struct SceneSetUp {
    float clear_grey;  // 0 to 1
    float field_of_view;  // degrees
    double aspect, near_z, far_z;
    SceneLights lights;
    float eye[3];
    float centre[3];
    float up[3];
};

// One gear of the pair, after the camera: scaled by `scale` on all three
// axes, moved by offset_x along x, turned by `angle` degrees around z; its
// mesh is emit_gear_mesh's with these arguments.
struct GearPlacement {
    int32_t index;  // 0: the input gear, 1: the output gear
    float scale;
    float offset_x;
    float angle;
    int32_t teeth;  // as drawn (drawn_teeth)
    float root_radius, tip_radius;
    bool back_faces;
};

// The flat overlay: depth test off, gluOrtho2D's arguments, an identity
// modelview.
struct OverlaySetUp {
    double left, right, bottom, top;
};

// A textured quad's corners in drawing order, each u, v then x, y (the
// layout of one vertex array for both).
struct QuadCorner {
    float u, v, x, y;
};
struct TexturedQuad {
    QuadCorner corner[4];
};

// One copy of the logo, blended: logo_quad moved by (offset_x, offset_y)
// and scaled to 128 x 128 pixels, in this colour. A copy that is not lit
// turns the 3D pass's lighting off for the rest of the frame; one that is
// leaves it as it stands.
struct LogoCopy {
    float offset_x, offset_y;
    float scale_x, scale_y;
    uint8_t colour[4];
    bool lit;
    uint32_t texture;  // 0: its quad is left out
};
extern const TexturedQuad logo_quad;

// The scroller, blended: translated by (offset_x, offset_y), scaled, then
// translated by scroll_x along x (all in that order), in this colour; the
// glyphs first_glyph to end_glyph - 1, each from scroller_glyph_quad.
struct ScrollerFrame {
    float offset_x, offset_y;
    float scale_x, scale_y;
    float scroll_x;
    uint8_t colour[4];
    uint32_t texture;  // 0: no glyph is drawn
    int32_t first_glyph, end_glyph;
    float scroll, beat;  // the moment the quads are taken at
};

// Glyph j of the scroller text in the scroller's frame.
void scroller_glyph_quad(const ScrollerFrame *frame, int32_t j, TexturedQuad *quad);

// The glyph whose strip cell starts at u, as a quad centred at (x, y),
// 2 wide and 2 x stretch tall, the top of the strip at the top.
void glyph_quad(float u, float x, float y, float stretch, TexturedQuad *quad);

// A renderer's way of drawing each piece.
struct FramePainter {
    void (*scene_set_up)(const SceneSetUp *set_up);
    void (*gear)(const GearPlacement *gear);
    void (*overlay_set_up)(const OverlaySetUp *set_up);
    void (*logo_copy)(const LogoCopy *copy);
    void (*scroller)(const ScrollerFrame *frame);
};

// The scene record's moment, drawn: the 3D pass, then the overlay over it.
void paint_frame(const FramePainter *painter);
// The scroller moved on by the last interval, then paint_frame.
void paint_next_frame(const FramePainter *painter);

// The passes and pieces on their own, in the same order. A piece calls
// only its own procedures of the painter (paint_gears only `gear`,
// paint_logo only `logo_copy`, paint_scroller only `scroller`).
void paint_scene_3d(const FramePainter *painter);  // set-up, then the gears
void paint_gears(const FramePainter *painter);     // none without a usable scale
void paint_overlay(const FramePainter *painter);   // set-up, logo, scroller
void paint_logo(const FramePainter *painter);      // trailing copies, then the main one
void paint_scroller(const FramePainter *painter);

#endif
