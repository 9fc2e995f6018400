// Silent placeholder until the module player lands.
#include "app/music.h"

int music_open_output(uint32_t) { return 0; }
int music_load(const void *, uint32_t, uint32_t) { return 0; }
void music_play(void) {}
uint32_t music_set_sync(uint32_t, uint32_t, MusicSyncProc, uint32_t) { return 0; }
void music_free(void) {}
