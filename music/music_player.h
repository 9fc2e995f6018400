// Background music: a looped tracker module played on a thread of its own,
// with an instrument sync that fires when a note is heard.
#ifndef DENTOPLEX_MUSIC_PLAYER_H
#define DENTOPLEX_MUSIC_PLAYER_H

#include <cstdint>

enum { MUSIC_LOOP = 4 };                  // load flag: start again at the end
enum { MUSIC_SYNC_INSTRUMENT = 1 };       // sync type
// Sync parameter: instrument number (from 1) in the low word, note in the
// high word, 0xFFFF for any note.
typedef void (*MusicSyncProc)(uint32_t sync, uint32_t data, uint32_t user);

// Opens the default sound output at this sample rate; nonzero on success.
int music_open_output(uint32_t sample_rate);
// Loads a module from memory (the bytes stay the caller's and must outlive
// playback); nonzero when it could be loaded.
int music_load(const void *bytes, uint32_t size, uint32_t flags);
void music_play(void);
// Registers a sync on the loaded module; returns its handle, 0 on failure.
uint32_t music_set_sync(uint32_t type, uint32_t param, MusicSyncProc proc, uint32_t user);
// Stops playback and releases the output, the module and its syncs.
void music_free(void);

#endif
