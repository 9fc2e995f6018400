// OpenGL 1.1 and GLU, as each platform spells their headers (Windows' need
// its calling-convention macros first).
#ifndef DENTOPLEX_GL_API_H
#define DENTOPLEX_GL_API_H

#ifdef _WIN32
#include <windows.h>
#endif
#include <GL/gl.h>
#include <GL/glu.h>

#endif
