// The mixer over libxmp: where the notes it starts are queued, looping, the
// end of a module that does not loop, and refused data.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "music/music_mixer.h"
#include "tests/music/test_module.h"

namespace {

const uint32_t rate = 44100;
// A row lasts `speed` ticks of tick_frames(tempo) frames each; row_frames below multiplies the
// two, and every expected position in this file is built from it.
const int speed = 3;
const int tempo = 150;

struct Mixed {
    std::vector<int16_t> samples;
    std::vector<MusicHit> hits;
};

// The queue is a ring whose oldest entry is at `first`, so entry i sits at (first + i) modulo
// MUSIC_HIT_CAPACITY; clearing afterwards empties it before the next render adds to it.
void take_hits(MusicSyncSchedule &schedule, std::vector<MusicHit> &hits)
{
    for (uint32_t i = 0; i < schedule.count; i++)
        hits.push_back(schedule.hits[(schedule.first + i) % MUSIC_HIT_CAPACITY]);
    sync_schedule_clear(&schedule);
}

// Mixes `frames` frames in chunks of the given sizes, taken in turn.
Mixed mix(const std::vector<uint8_t> &bytes, uint64_t frames, bool loop, const std::vector<uint32_t> &chunks = {4096})
{
    Mixed mixed;
    MusicMixer mixer;
    // Static, so it outlives each call to mix; clearing it here keeps hits of an earlier mix out
    // of this one.
    static MusicSyncSchedule schedule;
    sync_schedule_clear(&schedule);
    EXPECT_TRUE(music_mixer_load(&mixer, bytes.data(), (uint32_t)bytes.size(), rate, loop));
    mixed.samples.resize(frames * 2);
    uint64_t done = 0;
    for (size_t i = 0; done < frames; i++) {
        // Chunk sizes repeat in turn: with the default {4096} and 10000 frames the renders are
        // 4096, 4096 and, clamped below, 1808.
        uint32_t chunk = chunks[i % chunks.size()];
        // The last chunk is cut to the frames still to mix, so rendering never writes past the end
        // of samples.
        if (chunk > frames - done)
            chunk = (uint32_t)(frames - done);
        music_mixer_render(&mixer, &mixed.samples[done * 2], chunk, &schedule);
        take_hits(schedule, mixed.hits);
        done += chunk;
    }
    // A dropped hit would make the hit list shorter than the notes played, so every mix requires
    // none.
    EXPECT_EQ(schedule.dropped, 0u);
    music_mixer_free(&mixer);
    return mixed;
}

uint64_t row_frames() { return (uint64_t)speed * tick_frames(tempo); }

std::vector<uint64_t> positions_of(const std::vector<MusicHit> &hits, int instrument)
{
    std::vector<uint64_t> positions;
    for (const MusicHit &hit : hits) {
        if (hit.instrument == instrument)
            positions.push_back(hit.position);
    }
    return positions;
}

// One row's notes that matter, and where instrument 3 must be heard.
struct NoteCase {
    std::string name;
    std::vector<std::pair<int, TestCell>> channel_0_rows;  // row, cell
    std::vector<std::pair<int, int>> expected;             // row, tick
};

void PrintTo(const NoteCase &c, std::ostream *out) { *out << c.name; }

class StartedNotes : public testing::TestWithParam<NoteCase> {};

TEST_P(StartedNotes, QueuedAtTheTickTheyStart)
{
    const NoteCase &c = GetParam();
    TestModule module = empty_test_module(1, speed, tempo);
    for (const auto &[row, cell] : c.channel_0_rows)
        put_note(module, 0, row, 0, cell);
    // Exactly the one pattern's 64 rows with looping off, so each note is heard once.
    Mixed mixed = mix(module_bytes(module), 64 * row_frames(), false);
    std::vector<uint64_t> expected;
    // For example note_delay, row 4 and tick 2, expects 4 * row_frames() + 2 * tick_frames(tempo).
    for (const auto &[row, tick] : c.expected)
        expected.push_back(row * row_frames() + tick * tick_frames(tempo));
    EXPECT_EQ(positions_of(mixed.hits, 3), expected);
}

// Cells read as instrument, period, effect and parameter. Effect 0xE with 0xD2 delays the note two
// ticks; 0xD5 asks for five, more than the row's three ticks, so no hit is expected. Effect 0x3 is
// tone portamento, which slides to the new period without starting the note again.
INSTANTIATE_TEST_SUITE_P(
    Mixer, StartedNotes,
    testing::Values(
        NoteCase{"note_with_instrument", {{4, {3, PERIOD_C2}}}, {{4, 0}}},
        NoteCase{"note_of_another_instrument", {{4, {2, PERIOD_C2}}}, {}},
        NoteCase{"note_alone_plays_the_last_instrument", {{4, {3, PERIOD_C2}}, {8, {0, PERIOD_D2}}}, {{4, 0}, {8, 0}}},
        NoteCase{"instrument_alone_starts_nothing", {{4, {3, 0}}}, {}},
        NoteCase{"instrument_change_without_note", {{4, {3, PERIOD_C2}}, {8, {2, 0}}, {12, {0, PERIOD_C2}}}, {{4, 0}}},
        NoteCase{"tone_portamento_slides_without_restart", {{4, {3, PERIOD_C2}}, {8, {3, PERIOD_C3, 0x3, 0x20}}}, {{4, 0}}},
        NoteCase{"note_delay", {{4, {3, PERIOD_C2, 0xE, 0xD2}}}, {{4, 2}}},
        NoteCase{"note_delay_past_the_row", {{4, {3, PERIOD_C2, 0xE, 0xD5}}}, {}},
        NoteCase{"last_row", {{63, {3, PERIOD_C2}}}, {{63, 0}}},
        NoteCase{"first_row", {{0, {3, PERIOD_C2}}}, {{0, 0}}}),
    [](const testing::TestParamInfo<NoteCase> &info) { return info.param.name; });

TEST(Mixer, NotesOfSeveralChannelsOnOneRowAreAllQueued)
{
    TestModule module = empty_test_module(1, speed, tempo);
    put_note(module, 0, 10, 0, {3, PERIOD_C2});
    put_note(module, 0, 10, 1, {3, PERIOD_D2});
    put_note(module, 0, 10, 2, {1, PERIOD_C2});
    Mixed mixed = mix(module_bytes(module), 64 * row_frames(), false);
    // The hits are not filtered by instrument here, so channel 2's instrument 1 makes the third.
    ASSERT_EQ(mixed.hits.size(), 3u);
    for (const MusicHit &hit : mixed.hits)
        EXPECT_EQ(hit.position, 10 * row_frames());
    EXPECT_NE(mixed.hits[0].note, mixed.hits[1].note);
    EXPECT_EQ(mixed.hits[0].volume, 64);
}

// Positions 0, 1, 0, 2 with restart byte 127: each loop plays the four
// positions, then starts again from the first.
TestModule looping_module()
{
    TestModule module = empty_test_module(3, speed, tempo);
    // Pattern 0 plays at positions 0 and 2, so its two hits come twice per loop.
    module.positions = {0, 1, 0, 2};
    put_note(module, 0, 0, 0, {3, PERIOD_C2});
    put_note(module, 0, 63, 0, {3, PERIOD_C2});
    put_note(module, 1, 16, 1, {3, PERIOD_C2});
    put_note(module, 2, 63, 0, {3, PERIOD_C2});
    return module;
}

// Frames of instrument 3's hits: pattern 0's rows 0 and 63, pattern 1's row 16 from one pattern
// on, pattern 0 again from 2 * pattern, pattern 2's row 63 from 3 * pattern; each loop adds 4 *
// pattern.
std::vector<uint64_t> looping_module_hits(int loops)
{
    const uint64_t pattern = 64 * row_frames();
    std::vector<uint64_t> one = {0, 63 * row_frames(), pattern + 16 * row_frames(),
                                 2 * pattern, 2 * pattern + 63 * row_frames(), 3 * pattern + 63 * row_frames()};
    std::vector<uint64_t> all;
    for (int loop = 0; loop < loops; loop++) {
        for (uint64_t position : one)
            all.push_back(loop * 4 * pattern + position);
    }
    return all;
}

TEST(Mixer, LoopingModuleStartsAgainFromItsFirstPositionAndKeepsQueueing)
{
    Mixed mixed = mix(module_bytes(looping_module()), 3 * 4 * 64 * row_frames(), true);
    EXPECT_EQ(positions_of(mixed.hits, 3), looping_module_hits(3));
    // The second loop sounds like the first.
    const size_t loop_samples = 4 * 64 * row_frames() * 2;
    // Compares the second loop's samples with those from 2 * loop_samples on, which are the third
    // loop's.
    EXPECT_TRUE(std::equal(mixed.samples.begin() + loop_samples, mixed.samples.begin() + 2 * loop_samples,
                           mixed.samples.begin() + 2 * loop_samples));
}

TEST(Mixer, ModuleThatDoesNotLoopFallsSilentAtItsEnd)
{
    const uint64_t song = 4 * 64 * row_frames();
    Mixed mixed = mix(module_bytes(looping_module()), 2 * song, false);
    // Without looping the hits stop after one pass, though twice its length is mixed.
    EXPECT_EQ(positions_of(mixed.hits, 3), looping_module_hits(1));
    bool sound_before = false;
    // The last two rows before the end must sound, so the silence after them is the module ending
    // and not one that never played.
    for (uint64_t i = song * 2 - 2 * row_frames() * 2; i < song * 2; i++)
        sound_before |= mixed.samples[i] != 0;
    EXPECT_TRUE(sound_before);
    for (uint64_t i = song * 2; i < mixed.samples.size(); i++)
        ASSERT_EQ(mixed.samples[i], 0) << "sample " << i;
}

TEST(Mixer, ChunkSizesChangeNeitherSoundNorHits)
{
    const std::vector<uint8_t> bytes = module_bytes(looping_module());
    const uint64_t frames = 2 * 4 * 64 * row_frames() + 777;
    Mixed whole = mix(bytes, frames, true, {(uint32_t)frames});
    // A fixed seed keeps the chunk sizes, 1 to 3000 frames, the same on every run.
    std::mt19937 random(7);
    std::vector<uint32_t> chunks;
    for (int i = 0; i < 200; i++)
        chunks.push_back(1 + random() % 3000);
    chunks.push_back(1);
    Mixed pieces = mix(bytes, frames, true, chunks);
    EXPECT_EQ(positions_of(pieces.hits, 3), positions_of(whole.hits, 3));
    // Equal samples, not just similar ones: cutting the renders apart must not change the output.
    EXPECT_TRUE(pieces.samples == whole.samples);
}

struct Damage {
    std::string name;
    size_t keep;            // bytes kept from the start (0: all)
    size_t at;              // where to write `bytes`
    std::string bytes;
};

void PrintTo(const Damage &d, std::ostream *out) { *out << d.name; }

class DamagedModule : public testing::TestWithParam<Damage> {};

TEST_P(DamagedModule, IsRefused)
{
    const Damage &d = GetParam();
    std::vector<uint8_t> bytes = module_bytes(looping_module());
    if (d.keep)
        bytes.resize(d.keep);
    // The overwrite must fit in the bytes kept: in no_signature_and_cut the four bytes at 1080 lie
    // before the cut at 2108.
    if (!d.bytes.empty())
        std::memcpy(&bytes[d.at], d.bytes.data(), d.bytes.size());
    MusicMixer mixer;
    EXPECT_FALSE(music_mixer_load(&mixer, bytes.data(), (uint32_t)bytes.size(), rate, true));
    EXPECT_EQ(mixer.context, nullptr);
    // Nothing loaded mixes silence.
    MusicSyncSchedule schedule;
    sync_schedule_clear(&schedule);
    // Filled with 1 so that a render leaving the buffer untouched would fail; 256 frames cover all
    // 512 samples.
    std::vector<int16_t> out(512, 1);
    music_mixer_render(&mixer, out.data(), 256, &schedule);
    EXPECT_EQ(out, std::vector<int16_t>(512, 0));
    EXPECT_EQ(schedule.count, 0u);
    // Free is also called on a mixer whose load failed.
    music_mixer_free(&mixer);
}

// Offsets follow the 31-sample module layout: a 20-byte title, 31 sample headers of 30 bytes from
// offset 20, the position table, the four-byte signature at 1080, and patterns from 1084.
INSTANTIATE_TEST_SUITE_P(
    Mixer, DamagedModule,
    testing::Values(Damage{"header_only", 1084, 0, ""},
                    Damage{"cut_in_the_patterns", 1084 + 1500, 0, ""},
                    Damage{"cut_in_the_title", 12, 0, ""},
                    Damage{"no_signature_and_cut", 1084 + 1024, 1080, "\xff\xfe\xfd\xfc"},
                    Damage{"sample_headers_overwritten", 0, 20, std::string(930, '\xff')}),
    [](const testing::TestParamInfo<Damage> &info) { return info.param.name; });

TEST(Mixer, NoBytesAreRefused)
{
    MusicMixer mixer;
    uint8_t byte = 0;
    // Null data with a nonzero size, then a real pointer with size zero.
    EXPECT_FALSE(music_mixer_load(&mixer, nullptr, 100, rate, true));
    EXPECT_FALSE(music_mixer_load(&mixer, &byte, 0, rate, true));
}

}  // namespace
