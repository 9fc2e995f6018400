// The animated panel in the page: the same scene record, maths, gear mesh,
// glyph table and overlay layout as the Windows panel, drawn with WebGL.
// WebGL has no fixed-function pipeline, so one small shader computes what
// OpenGL 1.1 does for this scene: two positional lights with attenuation,
// colour material (ambient and diffuse), the default normal (0, 0, 1)
// transformed but not normalised (see eye_normal), the default global
// ambient of 0.2 and texels modulating the colour. The matrices are those the Windows frame
// builds with glu and glRotate/glScale/glTranslate.
#include <GLES2/gl2.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "display/gear_mesh.h"
#include "display/overlay.h"
#include "display/overlay_layout.h"
#include "display/scene_maths.h"
#include "display/scene_state.h"
#include "display/texture_image.h"
#include "web/web_resources.h"
#include "resources/resource_ids.h"

// Column-major 4 x 4, as OpenGL keeps them.
struct Matrix {
    float m[16];
};

struct Vertex {
    float position[3];
    float uv[2];
    float colour[4];
};

// What the fixed-function state of the Windows frame would be.
struct PanelGl {
    GLuint program;
    GLuint buffer;
    GLint position, uv, colour;
    GLint modelview, projection, normal, lit, textured, sampler;
    GLint light_ambient, light_diffuse, light_position, attenuation;
    Matrix projection_matrix;
    Matrix view;  // the camera, for the lights' positions
    SceneLights lights;
    float light_eye[2][4];
    Vertex *vertices;
    uint32_t vertex_count, vertex_capacity;
    uint32_t primitive_start;
    uint32_t primitive_kind;
    float current_colour[4];
    bool ready;
};

static PanelGl panel;

static const char vertex_source[] =
    "attribute vec3 a_position; attribute vec2 a_uv; attribute vec4 a_colour;\n"
    "uniform mat4 u_modelview; uniform mat4 u_projection; uniform vec3 u_normal;\n"
    "uniform bool u_lit;\n"
    "uniform vec3 u_light_ambient[2]; uniform vec3 u_light_diffuse[2];\n"
    "uniform vec4 u_light_position[2]; uniform vec3 u_attenuation[2];\n"
    "varying vec4 v_colour; varying vec2 v_uv;\n"
    "void main() {\n"
    "  vec4 eye = u_modelview * vec4(a_position, 1.0);\n"
    "  gl_Position = u_projection * eye;\n"
    "  v_uv = a_uv;\n"
    "  if (!u_lit) { v_colour = a_colour; return; }\n"
    "  vec3 c = 0.2 * a_colour.rgb;\n"
    "  for (int i = 0; i < 2; i++) {\n"
    "    vec3 to_light = u_light_position[i].xyz - eye.xyz / eye.w;\n"
    "    float d = length(to_light);\n"
    "    float att = 1.0 / (u_attenuation[i].x + u_attenuation[i].y * d + u_attenuation[i].z * d * d);\n"
    "    float lambert = max(dot(u_normal, to_light / d), 0.0);\n"
    "    c += att * (u_light_ambient[i] * a_colour.rgb + lambert * u_light_diffuse[i] * a_colour.rgb);\n"
    "  }\n"
    "  v_colour = vec4(clamp(c, 0.0, 1.0), a_colour.a);\n"
    "}\n";

static const char fragment_source[] =
    "precision mediump float;\n"
    "uniform bool u_textured; uniform sampler2D u_sampler;\n"
    "varying vec4 v_colour; varying vec2 v_uv;\n"
    "void main() {\n"
    "  gl_FragColor = u_textured ? v_colour * texture2D(u_sampler, v_uv) : v_colour;\n"
    "}\n";

// --- matrices --------------------------------------------------------------

static Matrix identity(void)
{
    Matrix r = {};
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}

static Matrix multiply(const Matrix &a, const Matrix &b)
{
    Matrix r;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.m[k * 4 + row] * b.m[column * 4 + k];
            r.m[column * 4 + row] = sum;
        }
    return r;
}

static Matrix translated(const Matrix &a, float x, float y, float z)
{
    Matrix t = identity();
    t.m[12] = x;
    t.m[13] = y;
    t.m[14] = z;
    return multiply(a, t);
}

static Matrix scaled(const Matrix &a, float x, float y, float z)
{
    Matrix s = identity();
    s.m[0] = x;
    s.m[5] = y;
    s.m[10] = z;
    return multiply(a, s);
}

// glRotatef about the z axis.
static Matrix rotated_z(const Matrix &a, float degrees)
{
    double radians = degrees * 3.14159265358979323846 / 180.0;
    Matrix r = identity();
    r.m[0] = (float)cos(radians);
    r.m[1] = (float)sin(radians);
    r.m[4] = -r.m[1];
    r.m[5] = r.m[0];
    return multiply(a, r);
}

static Matrix perspective(double fovy, double aspect, double near_z, double far_z)
{
    double f = 1.0 / tan(fovy * 3.14159265358979323846 / 360.0);
    Matrix p = {};
    p.m[0] = (float)(f / aspect);
    p.m[5] = (float)f;
    p.m[10] = (float)((far_z + near_z) / (near_z - far_z));
    p.m[11] = -1.0f;
    p.m[14] = (float)(2.0 * far_z * near_z / (near_z - far_z));
    return p;
}

static Matrix look_at_origin(const float eye[3])
{
    double f[3] = {-eye[0], -eye[1], -eye[2]};
    double length = sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    for (double &c : f)
        c /= length;
    // s = f x up, up = (0, 1, 0); u = s x f.
    double s[3] = {-f[2], 0.0, f[0]};
    double s_length = sqrt(s[0] * s[0] + s[2] * s[2]);
    for (double &c : s)
        c /= s_length;
    double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
    Matrix r = identity();
    for (int i = 0; i < 3; ++i) {
        r.m[i * 4 + 0] = (float)s[i];
        r.m[i * 4 + 1] = (float)u[i];
        r.m[i * 4 + 2] = (float)-f[i];
    }
    return translated(r, -eye[0], -eye[1], -eye[2]);
}

static void transform_point(const Matrix &a, const float in[4], float out[4])
{
    for (int row = 0; row < 4; ++row)
        out[row] = a.m[row] * in[0] + a.m[4 + row] * in[1] + a.m[8 + row] * in[2] + a.m[12 + row] * in[3];
}

// The default normal (0, 0, 1) in eye space as the reference renderer
// (Mesa, also what the Windows program gets under Wine) lights with it:
// the third row of the inverse of the modelview's upper 3 x 3, not
// normalised, and then scaled once more by its own length. Under the gear
// pass's uniform scale s that is a normal 1 / s^2 long, which saturates
// most of the lit faces; measured against Mesa's pictures, a normal 1 / s
// long (the letter of OpenGL 1.1) leaves a third of the pixels far off.
static void eye_normal(const Matrix &a, float normal[3])
{
    const float *m = a.m;
    // Cofactors of the third column (entries m[8], m[9], m[10]) over det.
    float c0 = m[1] * m[6] - m[2] * m[5];
    float c1 = m[2] * m[4] - m[0] * m[6];
    float c2 = m[0] * m[5] - m[1] * m[4];
    float det = m[8] * c0 + m[9] * c1 + m[10] * c2;
    float length = sqrtf(c0 * c0 + c1 * c1 + c2 * c2) / fabsf(det);
    normal[0] = c0 / det * length;
    normal[1] = c1 / det * length;
    normal[2] = c2 / det * length;
}

// --- the immediate-mode stand-in ------------------------------------------

static bool reserve_vertices(uint32_t count)
{
    if (count <= panel.vertex_capacity)
        return true;
    uint32_t capacity = panel.vertex_capacity ? panel.vertex_capacity : 1024;
    while (capacity < count)
        capacity *= 2;
    Vertex *grown = (Vertex *)realloc(panel.vertices, capacity * sizeof *grown);
    if (!grown)
        return false;
    panel.vertices = grown;
    panel.vertex_capacity = capacity;
    return true;
}

static void push_vertex(float x, float y, float z, float u, float v)
{
    if (!reserve_vertices(panel.vertex_count + 1))
        return;
    Vertex &out = panel.vertices[panel.vertex_count++];
    out.position[0] = x;
    out.position[1] = y;
    out.position[2] = z;
    out.uv[0] = u;
    out.uv[1] = v;
    memcpy(out.colour, panel.current_colour, sizeof out.colour);
}

static void begin(uint32_t kind)
{
    panel.primitive_kind = kind;
    panel.primitive_start = panel.vertex_count;
}

static void set_colour(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    panel.current_colour[0] = r / 255.0f;
    panel.current_colour[1] = g / 255.0f;
    panel.current_colour[2] = b / 255.0f;
    panel.current_colour[3] = a / 255.0f;
}

static void mesh_vertex(float x, float y, float z) { push_vertex(x, y, z, 0.0f, 0.0f); }

// Quads become two triangles each, as OpenGL splits them (0 1 2, 0 2 3).
static void end(void)
{
    if (panel.primitive_kind != MESH_QUADS)
        return;
    uint32_t first = panel.primitive_start;
    uint32_t quads = (panel.vertex_count - first) / 4;
    uint32_t triangles_end = first + quads * 6;
    if (!reserve_vertices(triangles_end)) {
        panel.vertex_count = first;  // no memory: this primitive is left out
        return;
    }
    for (uint32_t q = quads; q-- > 0;) {
        Vertex quad[4];
        memcpy(quad, &panel.vertices[first + q * 4], sizeof quad);
        Vertex *out = &panel.vertices[first + q * 6];
        out[0] = quad[0];
        out[1] = quad[1];
        out[2] = quad[2];
        out[3] = quad[0];
        out[4] = quad[2];
        out[5] = quad[3];
    }
    panel.vertex_count = triangles_end;
}

static const MeshSink mesh_sink = {begin, set_colour, mesh_vertex, end};

// Draws what was gathered since the last flush with this modelview.
static void flush(const Matrix &modelview, bool lit, GLuint texture)
{
    if (panel.vertex_count == 0)
        return;
    glUniformMatrix4fv(panel.modelview, 1, GL_FALSE, modelview.m);
    float normal[3];
    eye_normal(modelview, normal);
    glUniform3fv(panel.normal, 1, normal);
    glUniform1i(panel.lit, lit);
    glUniform1i(panel.textured, texture != 0);
    if (texture)
        glBindTexture(GL_TEXTURE_2D, texture);
    glBufferData(GL_ARRAY_BUFFER, panel.vertex_count * sizeof(Vertex), panel.vertices, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, (GLsizei)panel.vertex_count);
    panel.vertex_count = 0;
}

// --- set-up -----------------------------------------------------------------

static GLuint compile(GLenum kind, const char *source)
{
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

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

    GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, vertex_source));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, fragment_source));
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_uv");
    glBindAttribLocation(program, 2, "a_colour");
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked)
        return 0;
    panel.program = program;
    glUseProgram(program);
    panel.modelview = glGetUniformLocation(program, "u_modelview");
    panel.projection = glGetUniformLocation(program, "u_projection");
    panel.normal = glGetUniformLocation(program, "u_normal");
    panel.lit = glGetUniformLocation(program, "u_lit");
    panel.textured = glGetUniformLocation(program, "u_textured");
    panel.sampler = glGetUniformLocation(program, "u_sampler");
    panel.light_ambient = glGetUniformLocation(program, "u_light_ambient");
    panel.light_diffuse = glGetUniformLocation(program, "u_light_diffuse");
    panel.light_position = glGetUniformLocation(program, "u_light_position");
    panel.attenuation = glGetUniformLocation(program, "u_attenuation");
    glUniform1i(panel.sampler, 0);

    glGenBuffers(1, &panel.buffer);
    glBindBuffer(GL_ARRAY_BUFFER, panel.buffer);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void *)offsetof(Vertex, position));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void *)offsetof(Vertex, uv));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void *)offsetof(Vertex, colour));
    glViewport(0, 0, width, height);

    scene.font_texture = texture_from_resource(IDR_FONT_STRIP, TEXTURE_INVERT_Y);
    scene.logo_texture = texture_from_resource(IDR_LOGO, TEXTURE_INVERT_Y | TEXTURE_NTSC_SAFE_RGB);
    build_glyph_table();
    panel.ready = true;
    return 1;
}

// --- the frame ---------------------------------------------------------------

static void set_lights(void)
{
    float ambient[6], diffuse[6], position[8], attenuation[6];
    for (int i = 0; i < 2; ++i) {
        for (int c = 0; c < 3; ++c) {
            ambient[i * 3 + c] = panel.lights.ambient[i][c];
            diffuse[i * 3 + c] = panel.lights.diffuse[i][c];
        }
        for (int c = 0; c < 4; ++c)
            position[i * 4 + c] = panel.light_eye[i][c];
        attenuation[i * 3 + 0] = panel.lights.constant_attenuation[i];
        attenuation[i * 3 + 1] = panel.lights.linear_attenuation[i];
        attenuation[i * 3 + 2] = panel.lights.quadratic_attenuation[i];
    }
    glUniform3fv(panel.light_ambient, 2, ambient);
    glUniform3fv(panel.light_diffuse, 2, diffuse);
    glUniform4fv(panel.light_position, 2, position);
    glUniform3fv(panel.attenuation, 2, attenuation);
}

static void draw_gear_at(const Matrix &modelview, int32_t teeth, float diameter)
{
    emit_gear_mesh(drawn_teeth(teeth), diameter - 0.08f * diameter, diameter + 0.08f * diameter, &mesh_sink);
    flush(modelview, true, 0);
}

static void draw_3d(void)
{
    float t = scene.scene_time;
    const float grey = 42.0f / 255.0f;
    glClearColor(grey, grey, grey, 0.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    panel.projection_matrix = perspective(field_of_view(t, scene.beat.load()),
                                          (double)scene.panel_width / (double)scene.panel_height, 0.1, 1000.0);
    glUniformMatrix4fv(panel.projection, 1, GL_FALSE, panel.projection_matrix.m);

    scene_lights(t, &panel.lights);
    float eye[3];
    camera_eye(t, eye);
    panel.view = look_at_origin(eye);
    // Positions given under the camera: in scene space.
    for (int i = 0; i < 2; ++i)
        transform_point(panel.view, panel.lights.position[i], panel.light_eye[i]);
    set_lights();

    const GearDisplay &g = scene.gears;
    float scale;
    if (!gear_pass_scale(g.centre_distance, &scale))
        return;
    Matrix base = scaled(panel.view, scale, scale, scale);
    Matrix input = rotated_z(translated(base, -1.02f * g.centre_distance, 0.0f, 0.0f), 10.0f * t * g.ratio + 42.0f);
    draw_gear_at(input, g.input_teeth, g.input_diameter);
    Matrix output = rotated_z(translated(base, 1.02f * g.centre_distance, 0.0f, 0.0f), -10.0f * t);
    draw_gear_at(output, g.output_teeth, g.output_diameter);
}

static void logo_copy(float y, int alpha, bool lit)
{
    Matrix m = scaled(translated(identity(), 0.0f, y, 0.0f), 128.0f / (float)scene.panel_width,
                      128.0f / (float)scene.panel_height, 1.0f);
    set_colour(255, 255, 255, (uint8_t)alpha);
    if (!scene.logo_texture)
        return;
    begin(MESH_QUADS);
    push_vertex(-1.0f, 1.0f, 0.0f, 0.0f, 1.0f);
    push_vertex(1.0f, 1.0f, 0.0f, 1.0f, 1.0f);
    push_vertex(1.0f, -1.0f, 0.0f, 1.0f, 0.0f);
    push_vertex(-1.0f, -1.0f, 0.0f, 0.0f, 0.0f);
    end();
    flush(m, lit, scene.logo_texture);
}

static const float glyph_width_u = 9.0f / 1024.0f;

static void glyph_quad(float u, float x, float y, float stretch)
{
    push_vertex(x - 1.0f, y + stretch, 0.0f, u, 1.0f);
    push_vertex(x + 1.0f, y + stretch, 0.0f, u + glyph_width_u, 1.0f);
    push_vertex(x + 1.0f, y - stretch, 0.0f, u + glyph_width_u, 0.0f);
    push_vertex(x - 1.0f, y - stretch, 0.0f, u, 0.0f);
}

static void draw_overlay(void)
{
    glDisable(GL_DEPTH_TEST);
    Matrix ortho = identity();
    ortho.m[10] = -1.0f;  // gluOrtho2D(-1, 1, -1, 1)
    glUniformMatrix4fv(panel.projection, 1, GL_FALSE, ortho.m);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // The trailing copies are still lit by the gear pass's lights.
    float beat = scene.beat.load();
    for (int copy = 1; copy <= 2; ++copy)
        logo_copy(logo_height(beat, copy), trailing_logo_alpha(copy), true);
    logo_copy(logo_height(beat, 0), logo_alpha(scene.scene_time), false);

    float scroll = scene.scroll;
    Matrix m = translated(identity(), 1.0f, -0.5f, 0.0f);
    m = scaled(m, 9.0f / (float)scene.panel_width, 32.0f / (float)scene.panel_height, 1.0f);
    m = translated(m, -2.0f * scroll, 0.0f, 0.0f);
    set_colour(255, 255, 255, 255);
    GlyphWindow window = visible_glyphs(scroll, scene.panel_width);
    int32_t first = window.first < 0 ? 0 : window.first;
    if (!scene.font_texture || first > window.last)
        return;
    begin(MESH_QUADS);
    for (int32_t j = first; j <= window.last && (uint32_t)j < scene.glyph_count; ++j)
        glyph_quad(scene.glyph_u[j], 2.0f * (float)j, glyph_wave((uint32_t)j, scroll),
                   glyph_stretch((uint32_t)j, scroll, beat));
    end();
    flush(m, false, scene.font_texture);
}

// One frame at `now` (ms since the page started), then the clocks, as the
// Windows main loop does after its pacing sleep.
extern "C" EMSCRIPTEN_KEEPALIVE void web_panel_frame(int32_t now)
{
    if (!panel.ready)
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
    if (!panel.ready)
        return;
    scene.scene_time = time;
    scene.beat.store(beat);
    scene.scroll = scroll;
    scene.gears = default_gears;
    draw_3d();
    draw_overlay();
}
