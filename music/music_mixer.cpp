// The module mixer over libxmp.
#include "music/music_mixer.h"

#include <cstring>

#include <xmp.h>

// libxmp's own effect numbers (its effects.h is not installed).
enum {
    EFFECT_TONE_PORTAMENTO = 0x03,
    EFFECT_TONE_PORTAMENTO_VOLUME_SLIDE = 0x05,
    EFFECT_EXTENDED = 0x0e,
    EXTENDED_NOTE_DELAY = 0x0d,
};

static bool slides_to_note(int effect)
{
    return effect == EFFECT_TONE_PORTAMENTO || effect == EFFECT_TONE_PORTAMENTO_VOLUME_SLIDE;
}

// The tick of its row at which an event's note starts: 0, or later with a
// note delay.
static int note_tick(const xmp_event &event)
{
    if (event.fxt == EFFECT_EXTENDED && event.fxp >> 4 == EXTENDED_NOTE_DELAY)
        return event.fxp & 0x0F;
    if (event.f2t == EFFECT_EXTENDED && event.f2p >> 4 == EXTENDED_NOTE_DELAY)
        return event.f2p & 0x0F;
    return 0;
}

// Queues the notes that start on the tick just mixed: a note with a real
// key, not a slide towards it, on the tick its delay says. A note without
// an instrument number plays the channel's last instrument.
static void queue_started_notes(MusicMixer *mixer, const xmp_frame_info &info, uint64_t position,
                                MusicSyncSchedule *heard_later)
{
    for (int i = 0; i < mixer->channels; i++) {
        const xmp_channel_info &channel = info.channel_info[i];
        const xmp_event &event = channel.event;
        if (event.note == 0 || event.note > XMP_MAX_KEYS)
            continue;
        if (slides_to_note(event.fxt) || slides_to_note(event.f2t))
            continue;
        if (info.frame != note_tick(event))
            continue;
        int instrument = event.ins ? event.ins : channel.instrument + 1;
        if (instrument < 1 || instrument > mixer->instruments)
            continue;
        MusicHit hit;
        hit.position = position;
        hit.instrument = (uint16_t)instrument;
        hit.note = (uint16_t)(event.note - 1);
        hit.volume = channel.volume;
        sync_schedule_add(heard_later, hit);
    }
}

bool music_mixer_load(MusicMixer *mixer, const void *bytes, uint32_t size, uint32_t sample_rate, bool loop)
{
    std::memset(mixer, 0, sizeof *mixer);
    if (!bytes || size == 0)
        return false;
    xmp_context context = xmp_create_context();
    if (!context)
        return false;
    // libxmp only reads the bytes, whatever its prototype says.
    if (xmp_load_module_from_memory(context, const_cast<void *>(bytes), (long)size) != 0) {
        xmp_free_context(context);
        return false;
    }
    if (xmp_start_player(context, (int)sample_rate, 0) != 0) {
        xmp_release_module(context);
        xmp_free_context(context);
        return false;
    }
    xmp_module_info module;
    xmp_get_module_info(context, &module);
    mixer->context = context;
    mixer->channels = module.mod->chn;
    mixer->instruments = module.mod->ins;
    mixer->loop = loop;
    return true;
}

void music_mixer_render(MusicMixer *mixer, int16_t *out, uint32_t frames, MusicSyncSchedule *heard_later)
{
    xmp_context context = (xmp_context)mixer->context;
    while (frames > 0) {
        if (mixer->tick_rest_frames == 0) {
            if (!context || mixer->ended) {
                std::memset(out, 0, frames * 2 * sizeof *out);
                mixer->mixed += frames;
                return;
            }
            xmp_frame_info info;
            int result = xmp_play_frame(context);
            xmp_get_frame_info(context, &info);
            // libxmp plays on past the end by itself, counting loops: a
            // module that must not loop stops at its first restart.
            if (result != 0 || (!mixer->loop && info.loop_count > 0)) {
                mixer->ended = true;
                continue;
            }
            queue_started_notes(mixer, info, mixer->mixed, heard_later);
            mixer->tick_rest = (const int16_t *)info.buffer;
            mixer->tick_rest_frames = (uint32_t)info.buffer_size / 4;
            continue;
        }
        uint32_t take = frames < mixer->tick_rest_frames ? frames : mixer->tick_rest_frames;
        std::memcpy(out, mixer->tick_rest, take * 2 * sizeof *out);
        out += take * 2;
        frames -= take;
        mixer->tick_rest += take * 2;
        mixer->tick_rest_frames -= take;
        mixer->mixed += take;
    }
}

void music_mixer_free(MusicMixer *mixer)
{
    xmp_context context = (xmp_context)mixer->context;
    if (context) {
        xmp_end_player(context);
        xmp_release_module(context);
        xmp_free_context(context);
    }
    std::memset(mixer, 0, sizeof *mixer);
}
