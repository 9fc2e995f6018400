// OpenGL headers for the overlay's drawing and texture code, the same way
// in the Windows program and in the native (OSMesa) test build.
#ifndef DENTOPLEX_OVERLAY_GL_H
#define DENTOPLEX_OVERLAY_GL_H

#ifdef _WIN32
#include <windows.h>
#endif
#include <GL/gl.h>

#endif
