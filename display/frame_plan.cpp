#include "display/frame_plan.h"

#include "display/gear_mesh.h"
#include "display/overlay_layout.h"
#include "display/scene_state.h"

// The logo's square, two units across around its centre, the image's top
// row at the top.
const TexturedQuad logo_quad = {{{0.0f, 1.0f, -1.0f, 1.0f},
                                 {1.0f, 1.0f, 1.0f, 1.0f},
                                 {1.0f, 0.0f, 1.0f, -1.0f},
                                 {0.0f, 0.0f, -1.0f, -1.0f}}};

// One cell of the font strip.
static const float glyph_width_u = (float)GLYPH_WIDTH / (float)FONT_STRIP_WIDTH;

void glyph_quad(float u, float x, float y, float stretch, TexturedQuad *quad)
{
    *quad = TexturedQuad{{{u, 1.0f, x - 1.0f, y + stretch},
                          {u + glyph_width_u, 1.0f, x + 1.0f, y + stretch},
                          {u + glyph_width_u, 0.0f, x + 1.0f, y - stretch},
                          {u, 0.0f, x - 1.0f, y - stretch}}};
}

void scroller_glyph_quad(const ScrollerFrame *frame, int32_t j, TexturedQuad *quad)
{
    glyph_quad(scene.glyph_u[j], 2.0f * (float)j, glyph_wave((uint32_t)j, frame->scroll),
               glyph_stretch((uint32_t)j, frame->scroll, frame->beat), quad);
}

void paint_gears(const FramePainter *painter)
{
    const GearDisplay &g = scene.gears;
    float t = scene.scene_time;
    GearPlacement gear;
    // Without a usable centre distance the scale would be infinite: this
    // frame shows no gear rather than garbage.
    if (!gear_pass_scale(g.centre_distance, &gear.scale))
        return;
    float eye[3];
    camera_eye(t, eye);

    // The pair meshes 1.02 centre distances either side of the axis: the
    // input gear turns `ratio` times as fast the other way, started 42
    // degrees on; tips and roots 8 % off the pitch circle.
    const int32_t teeth[2] = {g.input_teeth, g.output_teeth};
    const float diameters[2] = {g.input_diameter, g.output_diameter};
    const float offsets[2] = {-1.02f * g.centre_distance, 1.02f * g.centre_distance};
    const float angles[2] = {10.0f * t * g.ratio + 42.0f, -10.0f * t};
    for (int32_t i = 0; i < 2; ++i) {
        float d = diameters[i];
        gear.index = i;
        gear.offset_x = offsets[i];
        gear.angle = angles[i];
        gear.teeth = drawn_teeth(teeth[i]);
        gear.root_radius = d - 0.08f * d;
        gear.tip_radius = d + 0.08f * d;
        // The camera always looks from in front of the gears: their back
        // faces, hidden, are left out. They cover as many pixels as the
        // front faces, all drawn and then covered, which a software
        // renderer pays for; the picture stays the same.
        gear.back_faces = !gear_back_faces_hidden(eye[2], gear.root_radius, gear.scale);
        painter->gear(&gear);
    }
}

void paint_scene_3d(const FramePainter *painter)
{
    float t = scene.scene_time;
    SceneSetUp set_up;
    set_up.clear_grey = 42.0f / 255.0f;
    set_up.field_of_view = field_of_view(t, scene.beat.load());
    set_up.aspect = (double)scene.panel_width / (double)scene.panel_height;
    set_up.near_z = 0.1;
    set_up.far_z = 1000.0;
    scene_lights(t, &set_up.lights);
    camera_eye(t, set_up.eye);
    // Looking at the pair's middle, up along y.
    for (int i = 0; i < 3; ++i) {
        set_up.centre[i] = 0.0f;
        set_up.up[i] = i == 1 ? 1.0f : 0.0f;
    }
    painter->scene_set_up(&set_up);
    paint_gears(painter);
}

// A 128 x 128-pixel copy centred across the panel at height y.
static void paint_logo_copy(const FramePainter *painter, float y, int alpha, bool lit)
{
    LogoCopy copy;
    copy.offset_x = 0.0f;
    copy.offset_y = y;
    copy.scale_x = 128.0f / (float)scene.panel_width;
    copy.scale_y = 128.0f / (float)scene.panel_height;
    copy.colour[0] = copy.colour[1] = copy.colour[2] = 255;
    copy.colour[3] = (uint8_t)alpha;
    copy.lit = lit;
    copy.texture = scene.logo_texture;
    painter->logo_copy(&copy);
}

void paint_logo(const FramePainter *painter)
{
    // Two trailing copies still lit by the gear pass, then the main copy
    // unlit, over them, with its fading alpha; all thrown up by the beat.
    float beat = scene.beat.load();
    for (int copy = 1; copy <= 2; ++copy)
        paint_logo_copy(painter, logo_height(beat, copy), trailing_logo_alpha(copy), true);
    paint_logo_copy(painter, logo_height(beat, 0), logo_alpha(scene.scene_time), false);
}

void paint_scroller(const FramePainter *painter)
{
    ScrollerFrame frame;
    frame.scroll = scene.scroll;
    frame.beat = scene.beat.load();
    // Glyph frame: one unit is half a glyph across (4.5 pixels) and 16
    // pixels up; glyph j sits at x = 2j, its centre on the right edge when
    // scroll = j, a quarter of the panel above the bottom.
    frame.offset_x = 1.0f;
    frame.offset_y = -0.5f;
    frame.scale_x = (float)GLYPH_WIDTH / (float)scene.panel_width;
    frame.scale_y = 32.0f / (float)scene.panel_height;
    frame.scroll_x = -2.0f * frame.scroll;
    frame.colour[0] = frame.colour[1] = frame.colour[2] = frame.colour[3] = 255;
    frame.texture = scene.font_texture;

    // Only the glyphs on screen, and none past the text.
    GlyphWindow window = visible_glyphs(frame.scroll, scene.panel_width);
    int64_t first = window.first < 0 ? 0 : window.first;
    int64_t end = (int64_t)window.last + 1;
    if (end > (int64_t)scene.glyph_count)
        end = scene.glyph_count;
    // Without the font strip the scroller is left out rather than drawn
    // as blank bars.
    if (!frame.texture || end < first)
        end = first;
    frame.first_glyph = (int32_t)first;
    frame.end_glyph = (int32_t)end;
    painter->scroller(&frame);
}

void paint_overlay(const FramePainter *painter)
{
    const OverlaySetUp set_up = {-1.0, 1.0, -1.0, 1.0};
    painter->overlay_set_up(&set_up);
    paint_logo(painter);
    paint_scroller(painter);
}

void paint_frame(const FramePainter *painter)
{
    paint_scene_3d(painter);
    paint_overlay(painter);
}

void paint_next_frame(const FramePainter *painter)
{
    advance_scroll();
    paint_frame(painter);
}
