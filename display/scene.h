// The scene's life on the user-interface thread: set up once, then one
// frame per pass of the main loop.
#ifndef DENTOPLEX_SCENE_H
#define DENTOPLEX_SCENE_H

#include <windows.h>

void init_scene(void);
void render_frame(HDC device_context);

#endif
