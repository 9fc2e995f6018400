// The animated panel in the page: the Windows panel's frame plan
// (frame_plan.h), drawn with WebGL through small stand-ins for the
// OpenGL 1.1 the Windows frame uses (gl11_*.h): the matrices it builds
// with glu and glRotate/glScale/glTranslate, immediate mode, and the fixed
// pipeline's lighting.
#include <GLES2/gl2.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "display/frame_plan.h"
#include "display/gear_mesh.h"
#include "display/overlay.h"
#include "display/scene_maths.h"
#include "display/scene_state.h"
#include "display/texture_image.h"
#include "web/wasm/gl11/gl11_immediate.h"
#include "web/wasm/gl11/gl11_lighting_shader.h"
#include "web/wasm/gl11/gl11_matrices.h"
#include "web/wasm/web_resources.h"
#include "resources/resource_ids.h"

static bool panel_ready;

// --- set-up -----------------------------------------------------------------

static GLuint texture_from_resource(int number, unsigned flags)
{
    const unsigned char *bytes;
    uint32_t size;
    TextureImage image;
    if (!find_web_resource(number, &bytes, &size) || !decode_texture_image(bytes, size, &image))
        return 0;  // the pass then leaves its quads out, as on Windows
    if (flags & TEXTURE_INVERT_Y)
        invert_rows(&image);
    if (flags & TEXTURE_NTSC_SAFE_RGB)
        scale_to_ntsc_safe(&image);
    static const GLenum formats[5] = {0, GL_LUMINANCE, GL_LUMINANCE_ALPHA, GL_RGB, GL_RGBA};
    GLenum format = formats[image.channels];
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, format, image.width, image.height, 0, format, GL_UNSIGNED_BYTE, image.pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    free_texture_image(&image);
    return texture;
}

// Makes the WebGL context of the page's canvas "#panel" (width x height
// pixels) and readies the scene; 0 when the browser gives no WebGL.
extern "C" EMSCRIPTEN_KEEPALIVE int web_panel_init(int width, int height)
{
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = false;
    attributes.antialias = false;
    attributes.depth = true;
    attributes.preserveDrawingBuffer = true;  // the page's tests read it back
    attributes.majorVersion = 1;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#panel", &attributes);
    if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS)
        return 0;
    scene.panel_width = width;
    scene.panel_height = height;
    scene.beat.store(0.0f);
    scene.gears = default_gears;
    if (!lighting_shader_init())
        return 0;
    glViewport(0, 0, width, height);

    scene.font_texture = texture_from_resource(IDR_FONT_STRIP, TEXTURE_INVERT_Y);
    scene.logo_texture = texture_from_resource(IDR_LOGO, TEXTURE_INVERT_Y | TEXTURE_NTSC_SAFE_RGB);
    build_glyph_table();
    panel_ready = true;
    return 1;
}

// --- the frame ---------------------------------------------------------------

// The camera's matrix, from the 3D pass's set-up to its gears.
static Matrix camera_view;
// OpenGL's lighting switch as the Windows frame leaves it: on from the 3D
// pass's set-up, off from the first unlit logo copy.
static bool lighting_on;

static void webgl_set_up_scene(const SceneSetUp *set_up)
{
    const float grey = set_up->clear_grey;
    glClearColor(grey, grey, grey, 0.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    lighting_set_projection(perspective_matrix(set_up->field_of_view, set_up->aspect, set_up->near_z, set_up->far_z));
    camera_view = look_at(set_up->eye, set_up->centre, set_up->up);
    // Positions given under the camera: in scene space.
    lighting_set_lights(set_up->lights, camera_view);
    lighting_on = true;
}

static void webgl_draw_gear(const GearPlacement *gear)
{
    Matrix placed = scaled(camera_view, gear->scale, gear->scale, gear->scale);
    placed = rotated_z(translated(placed, gear->offset_x, 0.0f, 0.0f), gear->angle);
    emit_gear_mesh(gear->teeth, gear->root_radius, gear->tip_radius, gear->back_faces, &immediate_mesh_sink);
    lighting_draw_gathered(placed, lighting_on, 0);
}

static void webgl_set_up_overlay(const OverlaySetUp *set_up)
{
    glDisable(GL_DEPTH_TEST);
    lighting_set_projection(ortho_2d_matrix(set_up->left, set_up->right, set_up->bottom, set_up->top));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

static void gather_quad(const TexturedQuad &quad)
{
    for (const QuadCorner &c : quad.corner)
        immediate_vertex(c.x, c.y, 0.0f, c.u, c.v);
}

static void webgl_draw_logo_copy(const LogoCopy *copy)
{
    if (!copy->lit)
        lighting_on = false;
    Matrix m = scaled(translated(identity_matrix(), copy->offset_x, copy->offset_y, 0.0f), copy->scale_x,
                      copy->scale_y, 1.0f);
    immediate_colour(copy->colour[0], copy->colour[1], copy->colour[2], copy->colour[3]);
    if (!copy->texture)
        return;
    immediate_begin(MESH_QUADS);
    gather_quad(logo_quad);
    immediate_end();
    lighting_draw_gathered(m, lighting_on, copy->texture);
}

static void webgl_draw_scroller(const ScrollerFrame *frame)
{
    Matrix m = translated(identity_matrix(), frame->offset_x, frame->offset_y, 0.0f);
    m = scaled(m, frame->scale_x, frame->scale_y, 1.0f);
    m = translated(m, frame->scroll_x, 0.0f, 0.0f);
    immediate_colour(frame->colour[0], frame->colour[1], frame->colour[2], frame->colour[3]);
    if (frame->first_glyph >= frame->end_glyph)
        return;
    immediate_begin(MESH_QUADS);
    for (int32_t j = frame->first_glyph; j < frame->end_glyph; ++j) {
        TexturedQuad quad;
        scroller_glyph_quad(frame, j, &quad);
        gather_quad(quad);
    }
    immediate_end();
    lighting_draw_gathered(m, lighting_on, frame->texture);
}

static const FramePainter webgl_painter = {webgl_set_up_scene, webgl_draw_gear, webgl_set_up_overlay,
                                           webgl_draw_logo_copy, webgl_draw_scroller};

// One frame at `now` (ms since the page started), then the clocks, as the
// Windows main loop does after its pacing sleep.
extern "C" EMSCRIPTEN_KEEPALIVE void web_panel_frame(int32_t now)
{
    if (!panel_ready)
        return;
    paint_next_frame(&webgl_painter);
    advance_clocks(now);
}

// Starts the clocks at `now` without a jump on the first frame.
extern "C" EMSCRIPTEN_KEEPALIVE void web_panel_start_clock(int32_t now)
{
    scene.last_ticks = now;
}

extern "C" EMSCRIPTEN_KEEPALIVE void web_set_gears(int32_t input_teeth, int32_t output_teeth,
                                                   float input_diameter, float output_diameter,
                                                   float centre_distance, float ratio)
{
    set_gear_display(input_teeth, output_teeth, input_diameter, output_diameter, centre_distance, ratio);
}

// One frame of a given moment, the clocks left alone: for comparing the
// page's pictures with the Windows panel's.
extern "C" EMSCRIPTEN_KEEPALIVE void web_panel_draw_moment(float time, float beat, float scroll)
{
    if (!panel_ready)
        return;
    scene.scene_time = time;
    scene.beat.store(beat);
    scene.scroll = scroll;
    scene.gears = default_gears;
    paint_frame(&webgl_painter);
}
