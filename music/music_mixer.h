// The module mixer: libxmp turns a tracker module into 16-bit stereo
// samples, tick by tick, and every note it starts is queued at the output
// sample where it will sound. Portable; the playback thread drives it.
#ifndef DENTOPLEX_MUSIC_MIXER_H
#define DENTOPLEX_MUSIC_MIXER_H

#include <cstdint>

#include "music/music_sync_schedule.h"

struct MusicMixer {
    void *context;      // libxmp's; null when no module is loaded
    int channels;
    int instruments;
    bool loop;          // at the end, start again from the first position
    bool ended;         // a module that does not loop has finished
    const int16_t *tick_rest;  // samples of the last tick not handed out yet
    uint32_t tick_rest_frames;
    uint64_t mixed;     // frames handed out since loading
};

// Loads a module from memory (libxmp copies what it needs) and readies it to
// play at this rate; false, with nothing loaded, when it is not a module.
bool music_mixer_load(MusicMixer *mixer, const void *bytes, uint32_t size, uint32_t sample_rate, bool loop);
// Fills `frames` stereo frames (silence once a module without loop has
// ended) and queues the notes started in them.
void music_mixer_render(MusicMixer *mixer, int16_t *out, uint32_t frames, MusicSyncSchedule *heard_later);
void music_mixer_free(MusicMixer *mixer);

#endif
