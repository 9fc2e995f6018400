// The music player's WebAssembly module, run inside the page's audio
// worklet: the same libxmp mixer as the Windows player, looped, 16-bit
// stereo, with the notes it starts queued at the frame where they sound.
// Built without Emscripten's script glue (standalone), so the worklet
// loads it itself.
#include <cstdint>
#include <cstdlib>

#include "music/music_mixer.h"
#include "music/music_sync_schedule.h"

#define EXPORT extern "C" __attribute__((used, visibility("default")))

static MusicMixer mixer;
static MusicSyncSchedule mixed_hits;

EXPORT void *player_alloc(uint32_t size) { return malloc(size); }

// Loads the module at `bytes` (looped) for this rate; nonzero on success.
EXPORT int player_load(const void *bytes, uint32_t size, uint32_t sample_rate)
{
    music_mixer_free(&mixer);
    sync_schedule_clear(&mixed_hits);
    return music_mixer_load(&mixer, bytes, size, sample_rate, true) ? 1 : 0;
}

// Mixes `frames` stereo frames into `out` (interleaved 16-bit).
EXPORT void player_render(int16_t *out, uint32_t frames)
{
    music_mixer_render(&mixer, out, frames, &mixed_hits);
}

// The notes mixed since the last call, oldest first: how many, then each
// one's fields by index; player_hits_done forgets them.
EXPORT uint32_t player_hit_count(void) { return mixed_hits.count; }
static const MusicHit &hit_at(uint32_t i) { return mixed_hits.hits[(mixed_hits.first + i) % MUSIC_HIT_CAPACITY]; }
EXPORT double player_hit_position(uint32_t i) { return (double)hit_at(i).position; }
EXPORT int player_hit_instrument(uint32_t i) { return hit_at(i).instrument; }
EXPORT int player_hit_note(uint32_t i) { return hit_at(i).note; }
EXPORT int player_hit_volume(uint32_t i) { return hit_at(i).volume; }
EXPORT void player_hits_done(void) { sync_schedule_clear(&mixed_hits); }
