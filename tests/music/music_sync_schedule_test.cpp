// Hits fired as the output plays them: a fake sound device plays the mixed
// buffers at an uneven pace, and each sync must come once, in order, at the
// first look after its sample has been played.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "music/music_mixer.h"
#include "music/music_sync_schedule.h"
#include "tests/music/test_module.h"

namespace {

struct Fired {
    uint32_t sync;
    uint32_t data;
    uint32_t user;
    uint64_t played;  // the position the output had reached
};

// Globals because a sync procedure gets only its three numbers; play sets played_now before each
// look, so record_sync can store when it fired.
std::vector<Fired> fired;
uint64_t played_now;

void record_sync(uint32_t sync, uint32_t data, uint32_t user)
{
    fired.push_back(Fired{sync, data, user, played_now});
}

const int speed = 2;
const int tempo = 125;

// Instrument 3 on the first and last rows of every pattern, and elsewhere;
// instrument 1 between them.
TestModule beat_module()
{
    TestModule module = empty_test_module(2, speed, tempo);
    // Pattern 1 plays at positions 1 and 2.
    module.positions = {0, 1, 1};
    for (int row : {0, 5, 6, 31, 63})
        put_note(module, 0, row, 0, {3, PERIOD_C2});
    for (int row : {0, 1, 2, 40, 63})
        put_note(module, 1, row, 1, {3, PERIOD_D2});
    // Instrument 1 once in pattern 1, so twice a loop.
    put_note(module, 1, 20, 0, {1, PERIOD_C2});
    return module;
}

// Per loop of 3 * 64 rows: pattern 0's five rows, then pattern 1's five from row 64 and again from
// row 128, 15 hits.
std::vector<uint64_t> beat_positions(int loops)
{
    const uint64_t row = (uint64_t)speed * tick_frames(tempo);
    std::vector<uint64_t> positions;
    for (int loop = 0; loop < loops; loop++) {
        uint64_t start = loop * 3 * 64 * row;
        for (int r : {0, 5, 6, 31, 63})
            positions.push_back(start + r * row);
        for (int pattern_start : {64, 128}) {
            for (int r : {0, 1, 2, 40, 63})
                positions.push_back(start + (pattern_start + r) * row);
        }
    }
    return positions;
}

// The playback thread's work, with a device that plays `steps` frames
// between two looks (taken in turn) from a queue of four 1024-frame buffers.
void play(const std::vector<uint8_t> &bytes, const MusicSyncTable &syncs, uint64_t frames,
          const std::vector<uint32_t> &steps)
{
    const uint32_t buffer_frames = 1024, buffer_count = 4;
    static MusicSyncSchedule schedule;
    sync_schedule_clear(&schedule);
    MusicMixer mixer;
    ASSERT_TRUE(music_mixer_load(&mixer, bytes.data(), (uint32_t)bytes.size(), 44100, true));
    std::vector<int16_t> buffer(buffer_frames * 2);
    uint64_t written = 0, played = 0;
    PlaybackClock clock;
    playback_clock_reset(&clock);
    fired.clear();
    for (size_t i = 0; played < frames; i++) {
        // Keeps four buffers written ahead of what the device has played, refilling whole buffers
        // as it plays.
        while (written < played + buffer_frames * buffer_count) {
            music_mixer_render(&mixer, buffer.data(), buffer_frames, &schedule);
            written += buffer_frames;
        }
        played += steps[i % steps.size()];
        if (played > written)
            played = written;  // an underrun: the device waits for more
        // The device position is handed over as 32 bits; the clock returns the 64-bit count the
        // hits are compared with.
        played_now = playback_clock_advance(&clock, (uint32_t)played);
        // Fires, in order, every queued hit at or before played_now, as the 11 hits at positions 0
        // to 10 for a look at 10 show below.
        sync_schedule_fire_heard(&schedule, &syncs, played_now);
    }
    EXPECT_EQ(schedule.dropped, 0u);
    music_mixer_free(&mixer);
}

MusicSyncTable table;

TEST(SyncSchedule, EveryHitFiresOnceInOrderAsSoonAsItIsHeard)
{
    struct Pace {
        const char *name;
        std::vector<uint32_t> steps;
    };
    std::mt19937 random(11);
    std::vector<uint32_t> uneven;
    for (int i = 0; i < 500; i++)
        uneven.push_back(random() % 1500);
    const std::vector<Pace> paces = {
        {"one buffer at a time", {1024}},
        {"5 ms looks", {220, 221}},
        {"uneven, with stalls", uneven},
        {"single frames", {1}},
    };
    const std::vector<uint8_t> bytes = module_bytes(beat_module());
    const uint64_t loop_frames = 3 * 64 * (uint64_t)speed * tick_frames(tempo);
    for (const Pace &pace : paces) {
        SCOPED_TRACE(pace.name);
        sync_table_clear(&table);
        ASSERT_EQ(sync_table_add(&table, 0xFFFF0003, record_sync, 77), 1u);
        // Single frames look once per frame, so that pace plays half a loop; the others play two
        // loops and 5000 frames.
        uint64_t frames = pace.steps.size() == 1 && pace.steps[0] == 1 ? loop_frames / 2 : 2 * loop_frames + 5000;
        play(bytes, table, frames, pace.steps);
        std::vector<uint64_t> expected;
        // Three loops' positions cover every run; only those up to the last look can have fired.
        for (uint64_t position : beat_positions(3)) {
            if (position <= played_now)
                expected.push_back(position);
        }
        ASSERT_EQ(fired.size(), expected.size());
        uint32_t largest_step = *std::max_element(pace.steps.begin(), pace.steps.end());
        for (size_t k = 0; k < fired.size(); k++) {
            EXPECT_EQ(fired[k].sync, 1u);
            EXPECT_EQ(fired[k].user, 77u);
            EXPECT_GE(fired[k].played, expected[k]) << "hit " << k;
            // A hit is seen at the first look at or after its frame, and looks are at most the
            // largest step apart, so it fires at most that many frames late.
            EXPECT_LT(fired[k].played - expected[k], largest_step + 1) << "hit " << k;
        }
    }
}

TEST(SyncSchedule, EachSyncGetsItsOwnInstrumentAndNote)
{
    const std::vector<uint8_t> bytes = module_bytes(beat_module());
    sync_table_clear(&table);
    // Any note of instrument 3; instrument 1 only; instrument 3 on channel
    // 1's note (D), whose number the first hit of channel 1 tells.
    ASSERT_EQ(sync_table_add(&table, 0xFFFF0003, record_sync, 1), 1u);
    // Handles count from 1 in the order syncs are added.
    ASSERT_EQ(sync_table_add(&table, 0xFFFF0001, record_sync, 2), 2u);
    // One loop, short of the next loop's first hit.
    play(bytes, table, 3 * 64 * (uint64_t)speed * tick_frames(tempo) - 500, {441});
    std::vector<uint32_t> notes_of_3;
    int instrument_1 = 0;
    for (const Fired &f : fired) {
        // The low 16 bits of data are the hit's note.
        if (f.user == 1)
            notes_of_3.push_back(f.data & 0xFFFF);
        else
            instrument_1++;
    }
    EXPECT_EQ(instrument_1, 2);  // pattern 1 plays twice
    // One loop: 5 hits in pattern 0 and 5 in each of pattern 1's two plays.
    ASSERT_EQ(notes_of_3.size(), 15u);
    // Hits 0 to 4 are pattern 0's C notes, so hit 5 is pattern 1's first, channel 1's D.
    const uint32_t note_c = notes_of_3[0], note_d = notes_of_3[5];
    EXPECT_EQ(note_d, note_c + 2);

    sync_table_clear(&table);
    // The note goes in the high 16 bits, the instrument in the low.
    ASSERT_EQ(sync_table_add(&table, note_d << 16 | 3, record_sync, 3), 1u);
    // One loop, short of the next loop's first hit.
    play(bytes, table, 3 * 64 * (uint64_t)speed * tick_frames(tempo) - 500, {441});
    // Only channel 1's D notes: 5 rows, pattern 1 played twice.
    EXPECT_EQ(fired.size(), 10u);
    for (const Fired &f : fired)
        EXPECT_EQ(f.data & 0xFFFF, note_d);
}

TEST(SyncSchedule, MatchesInstrumentAndNote)
{
    struct Case {
        uint32_t param;
        uint16_t instrument, note;
        bool matches;
    };
    // 0xFFFF as note matches any note, 0x0024 only note 36; the instrument must equal the low half
    // exactly, 0 included, as 0x00030000 against instrument 0 and note 3 shows.
    const Case cases[] = {
        {0xFFFF0003, 3, 0, true},   {0xFFFF0003, 3, 119, true}, {0xFFFF0003, 2, 36, false},
        {0xFFFF0003, 4, 36, false}, {0x00240003, 3, 36, true},  {0x00240003, 3, 37, false},
        {0x00000003, 3, 0, true},   {0xFFFF0000, 3, 0, false},  {0x00030000, 0, 3, true},
    };
    for (const Case &c : cases) {
        MusicHit hit{0, c.instrument, c.note, 64};
        EXPECT_EQ(sync_matches(c.param, hit), c.matches)
            << std::hex << c.param << " instrument " << c.instrument << " note " << c.note;
    }
}

TEST(SyncSchedule, FullQueueDropsNewHitsAndKeepsTheOldOnes)
{
    static MusicSyncSchedule schedule;
    sync_schedule_clear(&schedule);
    // Capacity plus three hits at positions 0 and up; the three that find the queue full are
    // dropped and the oldest stay.
    for (uint64_t i = 0; i < MUSIC_HIT_CAPACITY + 3; i++)
        sync_schedule_add(&schedule, MusicHit{i, 3, (uint16_t)i, 64});
    EXPECT_EQ(schedule.dropped, 3u);
    sync_table_clear(&table);
    sync_table_add(&table, 0xFFFF0003, record_sync, 0);
    fired.clear();
    // Positions 0 to 10 are at or before 10, so 11 fire.
    sync_schedule_fire_heard(&schedule, &table, 10);
    EXPECT_EQ(fired.size(), 11u);
    // Fired hits leave the queue, so a second look at the same position fires nothing.
    sync_schedule_fire_heard(&schedule, &table, 10);
    EXPECT_EQ(fired.size(), 11u);
    sync_schedule_fire_heard(&schedule, &table, UINT64_MAX);
    ASSERT_EQ(fired.size(), (size_t)MUSIC_HIT_CAPACITY);
    // Each note, cast to 16 bits, records its index, so this checks order and that no kept hit was
    // lost.
    for (size_t k = 0; k < fired.size(); k++)
        ASSERT_EQ(fired[k].data & 0xFFFF, k % 65536);
}

TEST(SyncSchedule, TableRefusesNullProceduresAndOverflow)
{
    sync_table_clear(&table);
    // 0 means refused: a null procedure here, a table already holding MUSIC_SYNC_CAPACITY syncs
    // below.
    EXPECT_EQ(sync_table_add(&table, 0xFFFF0003, nullptr, 0), 0u);
    for (uint32_t i = 1; i <= MUSIC_SYNC_CAPACITY; i++)
        EXPECT_EQ(sync_table_add(&table, 0xFFFF0003, record_sync, 0), i);
    EXPECT_EQ(sync_table_add(&table, 0xFFFF0003, record_sync, 0), 0u);
}

TEST(PlaybackClock, CountsAcrossTheWrapOfTheDeviceCounter)
{
    struct Step {
        uint32_t reported;
        uint64_t position;
    };
    // The expectations count a reading as progress when it is under 2^31 ahead of the last modulo
    // 2^32: 0xFFFFFF00 to 0x100 is 0x200 ahead and adds it, 0x100 to 0x80 would be 0xFFFFFF80
    // ahead and leaves the count as it was.
    const Step steps[] = {
        {0, 0},
        {1000, 1000},
        {0x70000000, 0x70000000},
        {0xE0000000u, 0xE0000000u},
        {0xFFFFFF00u, 0xFFFFFF00u},
        {0x100, 0x100000100ull},        // wrapped
        {0x80, 0x100000100ull},         // a reading that went back is no progress
        {0x7FFFFFFF, 0x17FFFFFFFull},
        {0xFFFFFFFFu, 0x1FFFFFFFFull},
        {5, 0x200000005ull},
    };
    PlaybackClock clock;
    playback_clock_reset(&clock);
    for (const Step &step : steps)
        EXPECT_EQ(playback_clock_advance(&clock, step.reported), step.position) << std::hex << step.reported;
}

}  // namespace
