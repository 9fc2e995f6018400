// The animated panel in the page: the same scene record, maths, gear mesh,
// glyph table and overlay layout as the Windows panel, drawn with WebGL
// through small stand-ins for the OpenGL 1.1 it uses (gl11_*.h): the
// matrices the Windows frame builds with glu and glRotate/glScale/
// glTranslate, immediate mode, and the fixed pipeline's lighting.
#include <GLES2/gl2.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "display/gear_mesh.h"
#include "display/overlay.h"
#include "display/overlay_layout.h"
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

static void draw_gear_at(const Matrix &modelview, int32_t teeth, float diameter)
{
    emit_gear_mesh(drawn_teeth(teeth), diameter - 0.08f * diameter, diameter + 0.08f * diameter, true,
                   &immediate_mesh_sink);
    lighting_draw_gathered(modelview, true, 0);
}

static void draw_3d(void)
{
    float t = scene.scene_time;
    const float grey = 42.0f / 255.0f;
    glClearColor(grey, grey, grey, 0.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    lighting_set_projection(perspective_matrix(field_of_view(t, scene.beat.load()),
                                               (double)scene.panel_width / (double)scene.panel_height,
                                               0.1, 1000.0));
    SceneLights lights;
    scene_lights(t, &lights);
    float eye[3];
    camera_eye(t, eye);
    Matrix view = look_at_origin(eye);
    // Positions given under the camera: in scene space.
    lighting_set_lights(lights, view);

    const GearDisplay &g = scene.gears;
    float scale;
    if (!gear_pass_scale(g.centre_distance, &scale))
        return;
    Matrix base = scaled(view, scale, scale, scale);
    Matrix input = rotated_z(translated(base, -1.02f * g.centre_distance, 0.0f, 0.0f), 10.0f * t * g.ratio + 42.0f);
    draw_gear_at(input, g.input_teeth, g.input_diameter);
    Matrix output = rotated_z(translated(base, 1.02f * g.centre_distance, 0.0f, 0.0f), -10.0f * t);
    draw_gear_at(output, g.output_teeth, g.output_diameter);
}

static void logo_copy(float y, int alpha, bool lit)
{
    Matrix m = scaled(translated(identity_matrix(), 0.0f, y, 0.0f), 128.0f / (float)scene.panel_width,
                      128.0f / (float)scene.panel_height, 1.0f);
    immediate_colour(255, 255, 255, (uint8_t)alpha);
    if (!scene.logo_texture)
        return;
    immediate_begin(MESH_QUADS);
    immediate_vertex(-1.0f, 1.0f, 0.0f, 0.0f, 1.0f);
    immediate_vertex(1.0f, 1.0f, 0.0f, 1.0f, 1.0f);
    immediate_vertex(1.0f, -1.0f, 0.0f, 1.0f, 0.0f);
    immediate_vertex(-1.0f, -1.0f, 0.0f, 0.0f, 0.0f);
    immediate_end();
    lighting_draw_gathered(m, lit, scene.logo_texture);
}

static const float glyph_width_u = 9.0f / 1024.0f;

static void glyph_quad(float u, float x, float y, float stretch)
{
    immediate_vertex(x - 1.0f, y + stretch, 0.0f, u, 1.0f);
    immediate_vertex(x + 1.0f, y + stretch, 0.0f, u + glyph_width_u, 1.0f);
    immediate_vertex(x + 1.0f, y - stretch, 0.0f, u + glyph_width_u, 0.0f);
    immediate_vertex(x - 1.0f, y - stretch, 0.0f, u, 0.0f);
}

static void draw_overlay(void)
{
    glDisable(GL_DEPTH_TEST);
    Matrix ortho = identity_matrix();
    ortho.m[10] = -1.0f;  // gluOrtho2D(-1, 1, -1, 1)
    lighting_set_projection(ortho);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // The trailing copies are still lit by the gear pass's lights.
    float beat = scene.beat.load();
    for (int copy = 1; copy <= 2; ++copy)
        logo_copy(logo_height(beat, copy), trailing_logo_alpha(copy), true);
    logo_copy(logo_height(beat, 0), logo_alpha(scene.scene_time), false);

    float scroll = scene.scroll;
    Matrix m = translated(identity_matrix(), 1.0f, -0.5f, 0.0f);
    m = scaled(m, 9.0f / (float)scene.panel_width, 32.0f / (float)scene.panel_height, 1.0f);
    m = translated(m, -2.0f * scroll, 0.0f, 0.0f);
    immediate_colour(255, 255, 255, 255);
    GlyphWindow window = visible_glyphs(scroll, scene.panel_width);
    int32_t first = window.first < 0 ? 0 : window.first;
    if (!scene.font_texture || first > window.last)
        return;
    immediate_begin(MESH_QUADS);
    for (int32_t j = first; j <= window.last && (uint32_t)j < scene.glyph_count; ++j)
        glyph_quad(scene.glyph_u[j], 2.0f * (float)j, glyph_wave((uint32_t)j, scroll),
                   glyph_stretch((uint32_t)j, scroll, beat));
    immediate_end();
    lighting_draw_gathered(m, false, scene.font_texture);
}

// One frame at `now` (ms since the page started), then the clocks, as the
// Windows main loop does after its pacing sleep.
extern "C" EMSCRIPTEN_KEEPALIVE void web_panel_frame(int32_t now)
{
    if (!panel_ready)
        return;
    advance_scroll();
    draw_3d();
    draw_overlay();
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
    draw_3d();
    draw_overlay();
}
