// Where a finished frame goes: the display window's own context on Windows;
// under Wine, which never shows a child window's OpenGL drawing, a hidden
// top-level window's context whose pixels are copied onto the display window.
// Test builds may switch the work-around off (gl_context.cpp).
#ifndef DENTOPLEX_PRESENTATION_H
#define DENTOPLEX_PRESENTATION_H

#include <windows.h>

// True when running under Wine (it exports wine_get_version from ntdll).
bool running_on_wine(void);

// Under Wine: creates the hidden window of the panel's size and a context
// on it, current on return; the display window gets no pixel format.
HGLRC create_wine_context(HWND display_window, const PIXELFORMATDESCRIPTOR *request);
void destroy_wine_context(void);

// A finished frame reaches the window in two steps around the pacing sleep.
// On Windows the first does nothing and the second swaps the buffers. Under
// Wine the first reads the back buffer back and draws it on the window: the
// read-back is where the software renderer does its work, so it belongs to
// the frame's drawing time that the pacing subtracts (done after the sleep,
// it would stretch every frame to 19-20 ms); the second then does nothing.
void present_before_pacing(HDC device_context);
void present_after_pacing(HDC device_context);

#endif
