// The program's module mixed from its first sample to its end, in both
// trees: natively over Debian's libxmp, under Wine over the program's own
// libxmp (a core player with the ProTracker loader alone, tools/setup.sh).
// Both must give, sample for sample, what the full library gave when the
// program's libxmp was cut down: the digest below was recorded then, from
// the native build and the Windows build alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "music/music_mixer.h"

namespace {

// The whole module at 44100 Hz, without loop, in 1024-frame buffers: their
// frames and the FNV-1a digest of their 16-bit samples (little-endian, left
// then right; the last buffer ends with silence).
const uint64_t whole_module_frames = 2710528;
const uint64_t whole_module_digest = 0xeb0ad3f556aa3397ull;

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

// Mixes until the module ends, in the playback thread's 1024-frame buffers.
Mixed mix_whole(const std::vector<uint8_t> &bytes)
{
    Mixed mixed;
    MusicMixer mixer;
    static MusicSyncSchedule schedule;
    sync_schedule_clear(&schedule);
    EXPECT_TRUE(music_mixer_load(&mixer, bytes.data(), (uint32_t)bytes.size(), 44100, false));
    std::vector<int16_t> buffer(1024 * 2);
    // Far more than the module lasts: a player that never ends fails below.
    // Far more buffers than the module lasts: a player that never ends
    // fails below. The last buffer ends with silence after the module.
    for (int round = 0; round < 20000 && !mixer.ended; round++) {
        music_mixer_render(&mixer, buffer.data(), 1024, &schedule);
        sync_schedule_clear(&schedule);
        for (int16_t sample : buffer) {
            for (int b = 0; b < 2; b++) {
                mixed.digest ^= (uint8_t)((uint16_t)sample >> (8 * b));
                mixed.digest *= 0x100000001b3ull;
            }
            if (sample > 1000 || sample < -1000)
                mixed.loud++;
        }
        mixed.frames += 1024;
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
