/*
 * Emulates fixed-function lighting with one WebGL program whose uniform locations and vertex
 * buffer sit in the static shader record. lighting_shader_init must run first in a current
 * context. It leaves the program in use and the buffer bound, with attributes 0 to 2 pointing into
 * the Vertex layout, and every later call relies on those bindings. Projection and lights are
 * uniforms that persist across draws. lighting_draw_gathered sets the per-draw uniforms, uploads
 * and draws the immediate-mode batch as triangles, then clears it.
 */
#include "web/wasm/gl11/gl11_lighting_shader.h"

#include <cmath>
#include <cstddef>

#include "web/wasm/gl11/gl11_immediate.h"

// The shader's uniform locations.
struct LightingShader {
    GLuint program;
    GLuint buffer;
    GLint modelview, projection, normal, lit, textured, sampler;
    GLint light_ambient, light_diffuse, light_position, attenuation;
};

static LightingShader shader;

// Lighting is per vertex: 0.2 of the vertex colour as global ambient, then for each light its
// ambient plus Lambert diffuse term, times 1 / (k0 + k1 d + k2 d²), clamped to 0..1 with alpha
// kept. u_normal is one normal for the whole draw and is not normalised, so its length scales the
// diffuse term.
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

// Texels modulate the colour only when u_textured is set; the sampler reads texture unit 0.
static const char fragment_source[] =
    "precision mediump float;\n"
    "uniform bool u_textured; uniform sampler2D u_sampler;\n"
    "varying vec4 v_colour; varying vec2 v_uv;\n"
    "void main() {\n"
    "  gl_FragColor = u_textured ? v_colour * texture2D(u_sampler, v_uv) : v_colour;\n"
    "}\n";

static GLuint compile(GLenum kind, const char *source)
{
    GLuint compiled = glCreateShader(kind);
    glShaderSource(compiled, 1, &source, nullptr);
    glCompileShader(compiled);
    return compiled;
}

bool lighting_shader_init(void)
{
    GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, vertex_source));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, fragment_source));
    // Locations are fixed before linking so they match the attribute indices 0, 1 and 2 used by
    // the pointers below.
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_uv");
    glBindAttribLocation(program, 2, "a_colour");
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked)
        return false;
    shader.program = program;
    glUseProgram(program);
    shader.modelview = glGetUniformLocation(program, "u_modelview");
    shader.projection = glGetUniformLocation(program, "u_projection");
    shader.normal = glGetUniformLocation(program, "u_normal");
    shader.lit = glGetUniformLocation(program, "u_lit");
    shader.textured = glGetUniformLocation(program, "u_textured");
    shader.sampler = glGetUniformLocation(program, "u_sampler");
    shader.light_ambient = glGetUniformLocation(program, "u_light_ambient");
    shader.light_diffuse = glGetUniformLocation(program, "u_light_diffuse");
    shader.light_position = glGetUniformLocation(program, "u_light_position");
    shader.attenuation = glGetUniformLocation(program, "u_attenuation");
    glUniform1i(shader.sampler, 0);

    glGenBuffers(1, &shader.buffer);
    glBindBuffer(GL_ARRAY_BUFFER, shader.buffer);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // Stride and offsets follow Vertex, so the gathered array uploads unchanged; the pointers
    // attach to the buffer now bound on GL_ARRAY_BUFFER.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void *)offsetof(Vertex, position));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void *)offsetof(Vertex, uv));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void *)offsetof(Vertex, colour));
    return true;
}

void lighting_set_projection(const Matrix &projection)
{
    glUniformMatrix4fv(shader.projection, 1, GL_FALSE, projection.m);
}

void lighting_set_lights(const SceneLights &lights, const Matrix &view)
{
    float ambient[6], diffuse[6], position[8], attenuation[6];
    for (int i = 0; i < 2; ++i) {
        for (int c = 0; c < 3; ++c) {
            ambient[i * 3 + c] = lights.ambient[i][c];
            diffuse[i * 3 + c] = lights.diffuse[i][c];
        }
        // Transforming here, with the camera's view, takes each position into eye space once, as
        // OpenGL does at glLightfv time, so later modelviews do not move the lights.
        transform_point(view, lights.position[i], &position[i * 4]);
        attenuation[i * 3 + 0] = lights.constant_attenuation[i];
        attenuation[i * 3 + 1] = lights.linear_attenuation[i];
        attenuation[i * 3 + 2] = lights.quadratic_attenuation[i];
    }
    glUniform3fv(shader.light_ambient, 2, ambient);
    glUniform3fv(shader.light_diffuse, 2, diffuse);
    glUniform4fv(shader.light_position, 2, position);
    glUniform3fv(shader.attenuation, 2, attenuation);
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
    // det is the upper 3 x 3's determinant expanded along its third column, and c / det is the
    // inverse's third row. Example with uniform scale s: c = (0, 0, s²), det = s³, the row is (0,
    // 0, 1 / s), length is 1 / s, and the normal comes out (0, 0, 1 / s²).
    float det = m[8] * c0 + m[9] * c1 + m[10] * c2;
    float length = sqrtf(c0 * c0 + c1 * c1 + c2 * c2) / fabsf(det);
    normal[0] = c0 / det * length;
    normal[1] = c1 / det * length;
    normal[2] = c2 / det * length;
}

void lighting_draw_gathered(const Matrix &modelview, bool lit, GLuint texture)
{
    uint32_t count;
    const Vertex *vertices = gathered_vertices(&count);
    // An empty batch draws nothing and sets no uniforms.
    if (count == 0)
        return;
    glUniformMatrix4fv(shader.modelview, 1, GL_FALSE, modelview.m);
    float normal[3];
    eye_normal(modelview, normal);
    glUniform3fv(shader.normal, 1, normal);
    glUniform1i(shader.lit, lit);
    glUniform1i(shader.textured, texture != 0);
    if (texture)
        glBindTexture(GL_TEXTURE_2D, texture);
    // The buffer's contents are replaced on every draw, since the batch is rebuilt between draws
    // and cleared just after.
    glBufferData(GL_ARRAY_BUFFER, count * sizeof(Vertex), vertices, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, (GLsizei)count);
    clear_gathered_vertices();
}
