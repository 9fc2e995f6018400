// OpenGL 1.1's fixed-function lighting and texturing, as far as the panel
// uses them, in one WebGL shader: two positional lights with attenuation,
// colour material (ambient and diffuse), the default normal (0, 0, 1)
// transformed as the reference renderer does, the default global ambient
// of 0.2, and texels modulating the colour.
#ifndef DENTOPLEX_GL11_LIGHTING_SHADER_H
#define DENTOPLEX_GL11_LIGHTING_SHADER_H

#include <GLES2/gl2.h>

#include "display/scene_maths.h"
#include "web/wasm/gl11/gl11_matrices.h"

// Compiles and links the shader and readies its vertex buffer, in the
// current WebGL context; false when that fails.
bool lighting_shader_init(void);

void lighting_set_projection(const Matrix &projection);

// glLightfv with `view` as the modelview: the positions are taken into eye
// space by it, as OpenGL does when they are given.
void lighting_set_lights(const SceneLights &lights, const Matrix &view);

// Draws the gathered immediate-mode vertices (gl11_immediate.h) with this
// modelview, lit or not, textured by `texture` or not (0), and clears them.
void lighting_draw_gathered(const Matrix &modelview, bool lit, GLuint texture);

#endif
