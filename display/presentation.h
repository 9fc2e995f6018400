// Where a finished frame goes: the display window's own context on Windows;
// under Wine, which never shows a child window's OpenGL drawing, a hidden
// top-level window's context whose pixels are copied onto the display window.
#ifndef DENTOPLEX_PRESENTATION_H
#define DENTOPLEX_PRESENTATION_H

#include <windows.h>

// True when running under Wine (it exports wine_get_version from ntdll).
bool running_on_wine(void);

// Under Wine: creates the hidden window of the panel's size and a context
// on it, current on return; the display window gets no pixel format.
HGLRC create_wine_context(HWND display_window, const PIXELFORMATDESCRIPTOR *request);
void destroy_wine_context(void);

// Swaps the buffers, or under Wine copies the back buffer onto the window.
void present_frame(HDC device_context);

#endif
