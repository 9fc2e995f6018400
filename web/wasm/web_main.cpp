// The page's side of the program's life: start-up, and the music's beat,
// which reaches the scene when the kick is heard. The player (an audio
// worklet) reports each note it mixes with its output frame; the page
// queues it here and fires it once the audio context's output timestamp
// has reached that frame, as the Windows player does with the sound
// device's played-sample counter.
#include <emscripten/emscripten.h>

#include "music/music_sync_schedule.h"
#include "display/scene_state.h"
#include "riddle/key_stream.h"

static MusicSyncSchedule heard_later;
static MusicSyncTable syncs;
static uint32_t beats_heard;

// The scene's beat sync, counted.
static void beat_heard(uint32_t sync, uint32_t data, uint32_t user)
{
    beats_heard++;
    beat_sync(sync, data, user);
}

// How many beats reached the scene, for the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE uint32_t web_beats_heard(void)
{
    return beats_heard;
}

extern "C" EMSCRIPTEN_KEEPALIVE void web_music_hit(double position, int instrument, int note, int volume)
{
    MusicHit hit;
    hit.position = (uint64_t)position;
    hit.instrument = (uint16_t)instrument;
    hit.note = (uint16_t)note;
    hit.volume = (uint16_t)volume;
    sync_schedule_add(&heard_later, hit);
}

// `played`: frames of the module heard so far.
extern "C" EMSCRIPTEN_KEEPALIVE void web_music_heard(double played)
{
    if (played > 0)
        sync_schedule_fire_heard(&heard_later, &syncs, (uint64_t)played);
}

int main()
{
    key_stream_reset();
    sync_schedule_clear(&heard_later);
    sync_table_clear(&syncs);
    // Instrument 3, any note: the module's beat.
    sync_table_add(&syncs, 0xFFFF0003, beat_heard, 0);
    return 0;
}
