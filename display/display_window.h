// The "Cracktro" display window inside the main window's picture frame, and
// the OpenGL context every frame is drawn with.
#ifndef DENTOPLEX_DISPLAY_WINDOW_H
#define DENTOPLEX_DISPLAY_WINDOW_H

#include <windows.h>

void create_display_window(HINSTANCE instance, HWND frame);
LRESULT CALLBACK display_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
void create_gl_context(HWND window, HDC *device_context, HGLRC *rendering_context);
void destroy_gl_context(HWND window, HDC device_context, HGLRC rendering_context);

#endif
