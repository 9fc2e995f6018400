// Instrument hits waiting to be heard, and the syncs they call once the
// output has played up to them. Portable: the playback thread mixes ahead,
// queues each hit at the output sample where it sounds, and fires it only
// when the sound device reports that sample as played.
#ifndef DENTOPLEX_MUSIC_SYNC_SCHEDULE_H
#define DENTOPLEX_MUSIC_SYNC_SCHEDULE_H

#include <atomic>
#include <cstdint>

#include "music/music_player.h"

// One note started by the module: where it sounds (stereo frames since the
// output started), which instrument (from 1), which note (0 = C-0) and at
// what volume (0 to 64).
struct MusicHit {
    uint64_t position;
    uint16_t instrument;
    uint16_t note;
    uint16_t volume;
};

// Enough for the longest look-ahead (about 0.1 s, at least 10 ms a tick)
// with every channel of the biggest module starting a note on every tick.
enum { MUSIC_HIT_CAPACITY = 1024 };

// Hits in the order they were mixed, which is also the order they are heard.
struct MusicSyncSchedule {
    MusicHit hits[MUSIC_HIT_CAPACITY];
    uint32_t first;
    uint32_t count;
    uint32_t dropped;  // hits that found the queue full
};

enum { MUSIC_SYNC_CAPACITY = 16 };

struct MusicSync {
    uint32_t param;  // instrument in the low word, note (or 0xFFFF) in the high
    MusicSyncProc proc;
    uint32_t user;
};

// Written by one thread (registration), read by the playback thread: an
// entry is complete before the count that shows it.
struct MusicSyncTable {
    MusicSync syncs[MUSIC_SYNC_CAPACITY];
    std::atomic<uint32_t> count;
};

// The device's 32-bit played-sample counter made into a 64-bit one.
struct PlaybackClock {
    uint64_t position;
    uint32_t last_reported;
};

void sync_schedule_clear(MusicSyncSchedule *schedule);
// Queues a hit; false (and counted as dropped) when the queue is full.
bool sync_schedule_add(MusicSyncSchedule *schedule, const MusicHit &hit);
// Calls, in order, the matching syncs of every queued hit whose position the
// output has reached (`played` frames played), and forgets those hits.
void sync_schedule_fire_heard(MusicSyncSchedule *schedule, const MusicSyncTable *table, uint64_t played);

void sync_table_clear(MusicSyncTable *table);
// Returns the sync's handle (from 1), 0 when the table is full or the
// procedure is null.
uint32_t sync_table_add(MusicSyncTable *table, uint32_t param, MusicSyncProc proc, uint32_t user);
bool sync_matches(uint32_t param, const MusicHit &hit);

void playback_clock_reset(PlaybackClock *clock);
// Takes a new reading of the device's counter (which wraps at 2^32) and
// returns the frames played since the output started.
uint64_t playback_clock_advance(PlaybackClock *clock, uint32_t reported);

#endif
