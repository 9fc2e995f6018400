// Background music: the module mixer fed to the wave-out device by a
// playback thread of its own, and the syncs called as the notes are heard.
#include <windows.h>
#include <mmsystem.h>

#include "music/music_player.h"
#include "music/music_mixer.h"
#include "music/music_sync_schedule.h"

// Four buffers of 1024 frames: about 93 ms of sound queued at 44100 Hz, the
// most the mixer runs ahead of what is heard.
enum { BUFFER_COUNT = 4, BUFFER_FRAMES = 1024 };
// How often the thread looks at the played position between two buffers.
static const DWORD position_poll_ms = 5;

static struct MusicPlayer {
    HWAVEOUT device;
    HANDLE buffer_done;   // signalled by the device for each finished buffer
    HANDLE stop;
    HANDLE thread;
    uint32_t sample_rate;
    bool loaded;
    WAVEHDR headers[BUFFER_COUNT];
    int16_t samples[BUFFER_COUNT][BUFFER_FRAMES * 2];
    int next_buffer;       // the oldest buffer queued, the next one to finish
    uint64_t written;      // frames handed to the device
    uint64_t finished;     // frames of the buffers the device has given back
    PlaybackClock sample_clock;
    PlaybackClock byte_clock;  // for a device that counts in bytes
    MusicMixer mixer;
    MusicSyncSchedule schedule;
    MusicSyncTable syncs;
} player;

static void queue_buffer(int index)
{
    WAVEHDR *header = &player.headers[index];
    music_mixer_render(&player.mixer, player.samples[index], BUFFER_FRAMES, &player.schedule);
    header->dwFlags &= ~WHDR_DONE;
    waveOutWrite(player.device, header, sizeof *header);
    player.written += BUFFER_FRAMES;
}

static void refill_finished_buffers(void)
{
    while (player.headers[player.next_buffer].dwFlags & WHDR_DONE) {
        player.finished += BUFFER_FRAMES;
        queue_buffer(player.next_buffer);
        player.next_buffer = (player.next_buffer + 1) % BUFFER_COUNT;
    }
}

// Frames heard so far: the device's own count when it gives one, never
// less than what it has given back, never more than it was given.
static uint64_t played_frames(void)
{
    uint64_t played = player.finished;
    MMTIME time;
    time.wType = TIME_SAMPLES;
    if (waveOutGetPosition(player.device, &time, sizeof time) == MMSYSERR_NOERROR) {
        uint64_t reported = played;
        if (time.wType == TIME_SAMPLES)
            reported = playback_clock_advance(&player.sample_clock, time.u.sample);
        else if (time.wType == TIME_BYTES)
            reported = playback_clock_advance(&player.byte_clock, time.u.cb) / 4;
        if (reported > played)
            played = reported;
    }
    return played < player.written ? played : player.written;
}

static DWORD WINAPI playback_thread(void *)
{
    HANDLE wake[2] = {player.stop, player.buffer_done};
    while (WaitForMultipleObjects(2, wake, FALSE, position_poll_ms) != WAIT_OBJECT_0) {
        refill_finished_buffers();
        sync_schedule_fire_heard(&player.schedule, &player.syncs, played_frames());
    }
    return 0;
}

// Ends the thread and takes every buffer back from the device; the module
// stays loaded.
static void stop_playback(void)
{
    if (player.thread) {
        SetEvent(player.stop);
        WaitForSingleObject(player.thread, INFINITE);
        CloseHandle(player.thread);
        player.thread = NULL;
    }
    if (player.device) {
        waveOutReset(player.device);
        for (int i = 0; i < BUFFER_COUNT; i++) {
            if (player.headers[i].dwFlags & WHDR_PREPARED)
                waveOutUnprepareHeader(player.device, &player.headers[i], sizeof player.headers[i]);
        }
    }
    ZeroMemory(player.headers, sizeof player.headers);
    player.next_buffer = 0;
    player.written = 0;
    player.finished = 0;
    playback_clock_reset(&player.sample_clock);
    playback_clock_reset(&player.byte_clock);
    sync_schedule_clear(&player.schedule);
}

int music_open_output(uint32_t sample_rate)
{
    if (player.device)
        return 0;
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = sample_rate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = sample_rate * 4;
    HANDLE buffer_done = CreateEventA(NULL, FALSE, FALSE, NULL);
    HANDLE stop = CreateEventA(NULL, TRUE, FALSE, NULL);
    HWAVEOUT device = NULL;
    if (!buffer_done || !stop ||
        waveOutOpen(&device, WAVE_MAPPER, &format, (DWORD_PTR)buffer_done, 0, CALLBACK_EVENT) != MMSYSERR_NOERROR) {
        if (buffer_done)
            CloseHandle(buffer_done);
        if (stop)
            CloseHandle(stop);
        return 0;
    }
    player.device = device;
    player.buffer_done = buffer_done;
    player.stop = stop;
    player.sample_rate = sample_rate;
    return 1;
}

int music_load(const void *bytes, uint32_t size, uint32_t flags)
{
    if (!player.device)
        return 0;
    if (player.loaded) {
        stop_playback();
        music_mixer_free(&player.mixer);
        sync_table_clear(&player.syncs);
        player.loaded = false;
    }
    player.loaded = music_mixer_load(&player.mixer, bytes, size, player.sample_rate, (flags & MUSIC_LOOP) != 0);
    return player.loaded;
}

void music_play(void)
{
    if (!player.loaded || player.thread)
        return;
    ResetEvent(player.stop);
    for (int i = 0; i < BUFFER_COUNT; i++) {
        WAVEHDR *header = &player.headers[i];
        header->lpData = (LPSTR)player.samples[i];
        header->dwBufferLength = sizeof player.samples[i];
        header->dwFlags = 0;
        waveOutPrepareHeader(player.device, header, sizeof *header);
        queue_buffer(i);
    }
    player.thread = CreateThread(NULL, 0, playback_thread, NULL, 0, NULL);
    if (player.thread)
        SetThreadPriority(player.thread, THREAD_PRIORITY_HIGHEST);
}

uint32_t music_set_sync(uint32_t type, uint32_t param, MusicSyncProc proc, uint32_t user)
{
    if (!player.loaded || type != MUSIC_SYNC_INSTRUMENT)
        return 0;
    return sync_table_add(&player.syncs, param, proc, user);
}

void music_free(void)
{
    stop_playback();
    if (player.loaded) {
        music_mixer_free(&player.mixer);
        player.loaded = false;
    }
    sync_table_clear(&player.syncs);
    if (player.device) {
        waveOutClose(player.device);
        player.device = NULL;
        CloseHandle(player.buffer_done);
        CloseHandle(player.stop);
        player.buffer_done = NULL;
        player.stop = NULL;
    }
}
