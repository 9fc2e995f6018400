// Instrument hits waiting to be heard, and the syncs they call.
#include "music/music_sync_schedule.h"

// Resets the indices and the dropped tally, which empties the queue; old entries stay in the array
// until later adds overwrite them.
void sync_schedule_clear(MusicSyncSchedule *schedule)
{
    schedule->first = 0;
    schedule->count = 0;
    schedule->dropped = 0;
}

bool sync_schedule_add(MusicSyncSchedule *schedule, const MusicHit &hit)
{
    // A full queue refuses the newest hit and keeps the older ones.
    if (schedule->count == MUSIC_HIT_CAPACITY) {
        schedule->dropped++;
        return false;
    }
    // Ring slot just after the last queued hit: with first 1020 and count 10, the hit lands in
    // slot 6.
    schedule->hits[(schedule->first + schedule->count) % MUSIC_HIT_CAPACITY] = hit;
    schedule->count++;
    return true;
}

void sync_schedule_fire_heard(MusicSyncSchedule *schedule, const MusicSyncTable *table, uint64_t played)
{
    // The count is read once, with acquire, so every entry it covers is complete; syncs added
    // while firing wait for the next call.
    uint32_t syncs = table->count.load(std::memory_order_acquire);
    // Hits are queued in the order they sound, so the first one not yet played ends the loop.
    while (schedule->count > 0 && schedule->hits[schedule->first].position <= played) {
        MusicHit hit = schedule->hits[schedule->first];
        schedule->first = (schedule->first + 1) % MUSIC_HIT_CAPACITY;
        schedule->count--;
        // Note in the low word, volume in the high: note 5 at volume 64 gives 0x00400005.
        uint32_t data = hit.note | (uint32_t)hit.volume << 16;
        for (uint32_t i = 0; i < syncs; i++) {
            const MusicSync &sync = table->syncs[i];
            if (sync_matches(sync.param, hit))
                sync.proc(i + 1, data, sync.user);
        }
    }
}

void sync_table_clear(MusicSyncTable *table)
{
    table->count.store(0, std::memory_order_release);
}

uint32_t sync_table_add(MusicSyncTable *table, uint32_t param, MusicSyncProc proc, uint32_t user)
{
    uint32_t count = table->count.load(std::memory_order_relaxed);
    if (!proc || count == MUSIC_SYNC_CAPACITY)
        return 0;
    table->syncs[count].param = param;
    table->syncs[count].proc = proc;
    table->syncs[count].user = user;
    // The release store makes the entry's fields visible before the count that shows it. The
    // handle is the index plus one, the same number the fire loop passes to the procedure.
    table->count.store(count + 1, std::memory_order_release);
    return count + 1;
}

bool sync_matches(uint32_t param, const MusicHit &hit)
{
    uint32_t instrument = param & 0xFFFF;
    uint32_t note = param >> 16;
    // Param 0xFFFF0003 matches any note of instrument 3.
    return hit.instrument == instrument && (note == 0xFFFF || note == hit.note);
}

void playback_clock_reset(PlaybackClock *clock)
{
    clock->position = 0;
    clock->last_reported = 0;
}

uint64_t playback_clock_advance(PlaybackClock *clock, uint32_t reported)
{
    // Unsigned difference: right across the wrap, and a reading that went
    // backwards (which a device should never give) counts as no progress.
    uint32_t step = reported - clock->last_reported;
    // Last reading 0xFFFFFFF0 and new reading 0x10 give a step of 32 across the wrap. Last 100 and
    // new 90 give 0xFFFFFFF6, so neither field changes.
    if (step > 0x80000000u)
        return clock->position;
    clock->last_reported = reported;
    clock->position += step;
    return clock->position;
}
