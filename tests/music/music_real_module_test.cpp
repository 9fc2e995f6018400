// The program's own module through the mixer: instrument 3, the beat, must
// be queued on the rows the score gives it, at the module's speed and
// tempo, loop after loop.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "music/music_mixer.h"
#include "tests/music/test_module.h"

namespace {

std::vector<uint8_t> read_module()
{
    // An absent file gives an empty vector, which SetUp's size check catches.
    std::ifstream file(DENTOPLEX_ROOT "/resources/music.mod", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

struct Cell {
    int instrument, period, effect, param;
};

Cell cell_of(const std::vector<uint8_t> &bytes, int pattern, int row, int channel)
{
    // Patterns start after the 1084-byte header; each is 1024 bytes, 64 rows of four channels of
    // four bytes.
    const uint8_t *c = &bytes[1084 + pattern * 1024 + row * 16 + channel * 4];
    // The instrument's high nibble is in byte 0 and its low nibble in byte 2, the period takes 12
    // bits over bytes 0 and 1: bytes 0x10 0xD6 0x3C 0x20 give instrument 0x13, period 0x0D6,
    // effect 0xC, parameter 0x20.
    return Cell{(c[0] & 0xF0) | c[2] >> 4, (c[0] & 0x0F) << 8 | c[1], c[2] & 0x0F, c[3]};
}

// Speed and tempo as the first row sets them (ProTracker's defaults: 6, 125).
void first_row_timing(const std::vector<uint8_t> &bytes, int *speed, int *tempo)
{
    *speed = 6;
    *tempo = 125;
    // Only row 0 of the first played pattern, bytes[952], is read, in all four channels; effect
    // 0xF sets speed below 32 and tempo from 32, and parameter 0 changes nothing.
    for (int channel = 0; channel < 4; channel++) {
        Cell cell = cell_of(bytes, bytes[952], 0, channel);
        if (cell.effect == 0xF && cell.param > 0 && cell.param < 32)
            *speed = cell.param;
        else if (cell.effect == 0xF && cell.param >= 32)
            *tempo = cell.param;
    }
}

// Where the beat plays: rows 8, 24, 40 and 56 of patterns 0 and 1 (and 60,
// 62 and 63 of pattern 1), rows 0, 16, 30, 31, 32 and 48 of patterns 2 to
// 13; positions 0, 0, 1, 0, 2, 3, ... 13.
std::vector<int> beat_rows(int pattern)
{
    if (pattern == 0)
        return {8, 24, 40, 56};
    if (pattern == 1)
        return {8, 24, 40, 56, 60, 62, 63};
    return {0, 16, 30, 31, 32, 48};
}

const std::vector<int> positions = {0, 0, 1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};

// Renders whole 1024-frame buffers, so up to 1023 frames past `frames` may be mixed and their hits
// kept.
std::vector<uint64_t> mix_hits(const std::vector<uint8_t> &bytes, uint64_t frames, int instrument)
{
    MusicMixer mixer;
    static MusicSyncSchedule schedule;
    sync_schedule_clear(&schedule);
    EXPECT_TRUE(music_mixer_load(&mixer, bytes.data(), (uint32_t)bytes.size(), 44100, true));
    std::vector<int16_t> buffer(1024 * 2);
    std::vector<uint64_t> hits;
    for (uint64_t done = 0; done < frames; done += 1024) {
        music_mixer_render(&mixer, buffer.data(), 1024, &schedule);
        for (uint32_t i = 0; i < schedule.count; i++) {
            const MusicHit &hit = schedule.hits[(schedule.first + i) % MUSIC_HIT_CAPACITY];
            if (hit.instrument == instrument)
                hits.push_back(hit.position);
        }
        sync_schedule_clear(&schedule);
    }
    music_mixer_free(&mixer);
    return hits;
}

class RealModule : public testing::Test {
protected:
    void SetUp() override
    {
        bytes = read_module();
        // The size of the program's module; another file would not match the rows and positions
        // assumed here.
        ASSERT_EQ(bytes.size(), 17960u);
        first_row_timing(bytes, &speed, &tempo);
        row_frames = (uint64_t)speed * tick_frames(tempo);
        // One pass over the 16 positions, 64 rows each.
        loop_frames = positions.size() * 64 * row_frames;
    }
    std::vector<uint8_t> bytes;
    int speed = 0, tempo = 0;
    uint64_t row_frames = 0, loop_frames = 0;
};

TEST_F(RealModule, PositionTableIsTheOneTheBeatRowsAssume)
{
    // Byte 950 holds the song length and byte 951 the restart byte; the position table follows
    // from 952.
    ASSERT_EQ(bytes[950], positions.size());
    EXPECT_EQ(bytes[951], 127);
    for (size_t i = 0; i < positions.size(); i++)
        EXPECT_EQ(bytes[952 + i], positions[i]) << "position " << i;
}

TEST_F(RealModule, BeatIsQueuedOnItsRowsInEveryLoop)
{
    std::vector<uint64_t> expected;
    for (int loop = 0; loop < 2; loop++) {
        for (size_t position = 0; position < positions.size(); position++) {
            for (int row : beat_rows(positions[position]))
                expected.push_back(loop * loop_frames + (position * 64 + row) * row_frames);
        }
    }
    // Two loops and the start of a third: its first beat is on row 8, and
    // nothing comes before it.
    expected.push_back(2 * loop_frames + 8 * row_frames);
    // Stops 9 rows into the third loop, so its row 8 beat is in and the next, on row 24, is not.
    std::vector<uint64_t> hits = mix_hits(bytes, 2 * loop_frames + 9 * row_frames, 3);
    ASSERT_EQ(hits.size(), expected.size());
    for (size_t k = 0; k < hits.size(); k++)
        ASSERT_EQ(hits[k], expected[k]) << "hit " << k << ", row " << hits[k] / row_frames;
}

TEST_F(RealModule, WithoutInstrument3NothingIsQueuedForIt)
{
    // Every note of instrument 3 given to instrument 1.
    for (int pattern = 0; pattern < 14; pattern++) {
        for (int row = 0; row < 64; row++) {
            for (int channel = 0; channel < 4; channel++) {
                // Only the instrument's low nibble, the top half of byte 2, is rewritten: 3 has a
                // zero high nibble, so setting that half to 1 makes it instrument 1 and keeps the
                // effect.
                uint8_t *c = &bytes[1084 + pattern * 1024 + row * 16 + channel * 4];
                if (cell_of(bytes, pattern, row, channel).instrument == 3)
                    c[2] = (uint8_t)(0x10 | (c[2] & 0x0F));
            }
        }
    }
    // A whole loop with no instrument 3, while instrument 1 still has hits, so the mixer is still
    // queueing.
    EXPECT_TRUE(mix_hits(bytes, loop_frames, 3).empty());
    EXPECT_FALSE(mix_hits(bytes, loop_frames, 1).empty());
}

TEST_F(RealModule, DamagedCopiesAreRefused)
{
    struct Damage {
        const char *name;
        size_t keep;
        size_t at;
        std::string bytes;
    };
    // 1084 + 5 * 1024 + 100 stops 100 bytes into the sixth pattern; the scrambled block at 20
    // spans all 31 sample headers.
    const Damage damages[] = {
        {"cut after the header", 1084, 0, ""},
        {"cut in the patterns", 1084 + 5 * 1024 + 100, 0, ""},
        {"signature gone, cut", 1084 + 3 * 1024, 1080, std::string(4, '\0')},
        {"sample headers scrambled", 0, 20, std::string(31 * 30, '\xA5')},
    };
    for (const Damage &damage : damages) {
        std::vector<uint8_t> copy = bytes;
        if (damage.keep)
            copy.resize(damage.keep);
        if (!damage.bytes.empty())
            std::memcpy(&copy[damage.at], damage.bytes.data(), damage.bytes.size());
        MusicMixer mixer;
        EXPECT_FALSE(music_mixer_load(&mixer, copy.data(), (uint32_t)copy.size(), 44100, true)) << damage.name;
        // Free follows each refused load as well.
        music_mixer_free(&mixer);
    }
}

}  // namespace
