// The program's module mixed from its first sample to its end, in both
// trees: natively over Debian's libxmp, under Wine over the program's own
// libxmp (a core player with the ProTracker loader alone, tools/setup.sh).
// Both must give, sample for sample, what the full library gave
// (whole_module_digest.h).
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "music/music_mixer.h"
#include "tests/music/whole_module_digest.h"

namespace {

std::vector<uint8_t> read_module()
{
    std::string path = DENTOPLEX_ROOT "/resources/music.mod";
#ifdef _WIN32
    path = "Z:" + path;  // Wine's drive for the Unix root
#endif
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

struct Mixed {
    uint64_t frames = 0;
    uint64_t digest = 0xcbf29ce484222325ull;
    uint64_t loud = 0;  // samples louder than 1000
};

// Mixes until the module ends, a frame at a time so that the digest stops
// at its last frame: the frame that finds the end is silence.
Mixed mix_whole(const std::vector<uint8_t> &bytes)
{
    Mixed mixed;
    MusicMixer mixer;
    static MusicSyncSchedule schedule;
    sync_schedule_clear(&schedule);
    EXPECT_TRUE(music_mixer_load(&mixer, bytes.data(), (uint32_t)bytes.size(), 44100, false));
    // Far more frames than the module lasts: a player that never ends
    // fails below.
    for (uint64_t round = 0; round < 44100ull * 600; round++) {
        int16_t frame[2];
        music_mixer_render(&mixer, frame, 1, &schedule);
        sync_schedule_clear(&schedule);
        if (mixer.ended)
            break;
        for (int16_t sample : frame) {
            for (int b = 0; b < 2; b++) {
                mixed.digest ^= (uint8_t)((uint16_t)sample >> (8 * b));
                mixed.digest *= 0x100000001b3ull;
            }
            if (sample > 1000 || sample < -1000)
                mixed.loud++;
        }
        mixed.frames++;
    }
    EXPECT_TRUE(mixer.ended) << "the module never ended";
    music_mixer_free(&mixer);
    return mixed;
}

TEST(WholeModule, MixesTheRecordedSamples)
{
    std::vector<uint8_t> bytes = read_module();
    ASSERT_EQ(bytes.size(), 17960u);
    Mixed mixed = mix_whole(bytes);
    EXPECT_GT(mixed.loud, mixed.frames / 10) << "the module is not heard";
    EXPECT_EQ(mixed.frames, whole_module_frames);
    EXPECT_EQ(mixed.digest, whole_module_digest)
        << std::hex << "digest 0x" << mixed.digest << std::dec << " over " << mixed.frames << " frames";
}

}  // namespace
