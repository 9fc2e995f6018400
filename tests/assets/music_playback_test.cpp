// The music as libxmp reads and plays it: where the beat instrument
// stands, and a rendering (written to the build folder) that neither
// clips nor falls silent, with every channel playing its part.
#include <gtest/gtest.h>

#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "tests/assets/asset_bytes.h"

namespace {

// Loads music.mod into a libxmp context owned by Player, checks the module's header figures, and
// scans every pattern so that instrument 3 sits only in channel 1 on each pattern's sync rows.
// render plays frames at 44.1 kHz stereo up to the loop plus some extra time, logging each row and
// each beat hit on the way. The samples are written as a WAV file, checked for clipping, and
// measured in 50 ms windows for silence. Each channel is also rendered alone with the other three
// muted.
constexpr int beat_instrument = 3;
constexpr int rate = 44100;

// The rows on which the display's sync expects the beat instrument.
std::set<int> beat_rows(int pattern)
{
    if (pattern == 0)
        return {8, 24, 40, 56};
    if (pattern == 1)
        return {8, 24, 40, 56, 60, 62, 63};
    return {0, 16, 30, 31, 32, 48};
}

// The members initialise in declaration order, so the context and bytes already exist when loaded
// is computed. The module is released only if it loaded, and the context is always freed.
struct Player {
    xmp_context context = xmp_create_context();
    Bytes module = read_resource("music.mod");
    bool loaded = xmp_load_module_from_memory(context, module.data(), long(module.size())) == 0;
    ~Player()
    {
        if (loaded)
            xmp_release_module(context);
        xmp_free_context(context);
    }
};

TEST(MusicThroughLibxmp, ModuleShape)
{
    Player player;
    ASSERT_TRUE(player.loaded);
    xmp_module_info info;
    xmp_get_module_info(player.context, &info);
    EXPECT_EQ(info.mod->chn, 4);
    EXPECT_EQ(info.mod->pat, 14);
    EXPECT_EQ(info.mod->len, 16);
    EXPECT_EQ(info.mod->ins, 31);
    EXPECT_NE(std::string(info.mod->type).find("M.K."), std::string::npos) << info.mod->type;
}

TEST(MusicThroughLibxmp, BeatInstrumentOnlyOnTheSyncRows)
{
    Player player;
    ASSERT_TRUE(player.loaded);
    xmp_module_info info;
    xmp_get_module_info(player.context, &info);
    const xmp_module *mod = info.mod;
    for (int p = 0; p < mod->pat; ++p) {
        std::set<int> expected = beat_rows(p);
        for (int c = 0; c < mod->chn; ++c) {
            // A pattern lists one track number per channel, and xxt maps that number to the
            // track's events.
            const xmp_track *track = mod->xxt[mod->xxp[p]->index[c]];
            for (int r = 0; r < track->rows; ++r) {
                const xmp_event &e = track->event[r];
                bool beat = e.ins == beat_instrument;
                bool wanted = c == 0 && expected.count(r) > 0;
                EXPECT_EQ(beat, wanted) << "pattern " << p << " row " << r << " channel " << c + 1;
                // a note without an instrument would replay the channel's
                // last one, the beat perhaps
                if (c == 0 && e.note > 0) {
                    EXPECT_NE(e.ins, 0) << "pattern " << p << " row " << r;
                }
            }
        }
    }
}

struct Rendering {
    std::vector<int16_t> samples;  // interleaved stereo
    std::vector<std::pair<int, int>> rows;  // position and row, as played
    std::vector<std::pair<int, int>> beat_hits;  // pattern and row of each beat in channel 1
    double loop_seconds = 0;
};

// Plays once through to the loop and `extra` seconds beyond it.
Rendering render(const std::vector<int> &muted, double extra)
{
    Rendering out;
    Player player;
    if (!player.loaded)
        return out;
    xmp_start_player(player.context, rate, 0);
    for (int c : muted)
        xmp_channel_mute(player.context, c, 1);
    size_t loop_end = 0;
    for (;;) {
        if (xmp_play_frame(player.context) != 0)
            break;
        xmp_frame_info fi;
        xmp_get_frame_info(player.context, &fi);
        // loop_end is taken before this frame's buffer is appended. Dividing by 2 channels and the
        // rate gives seconds: for example, 2,646,000 samples is 30 s.
        if (fi.loop_count > 0 && loop_end == 0) {
            loop_end = out.samples.size();
            out.loop_seconds = double(loop_end) / 2 / rate;
        }
        // Frame 0 is a row's first tick, so exactly one entry is logged per row.
        if (loop_end == 0 && fi.frame == 0) {
            out.rows.push_back({fi.pos, fi.row});
            const xmp_event &e = fi.channel_info[0].event;
            if (e.ins == beat_instrument)
                out.beat_hits.push_back({fi.pattern, fi.row});
        }
        const int16_t *buffer = static_cast<const int16_t *>(fi.buffer);
        // buffer_size is in bytes, so halving it gives the count of int16 samples.
        out.samples.insert(out.samples.end(), buffer, buffer + fi.buffer_size / 2);
        // The extra time is counted in interleaved samples: seconds × rate × 2 channels.
        if (loop_end && out.samples.size() >= loop_end + size_t(extra * rate * 2))
            break;
        if (out.samples.size() > size_t(rate) * 2 * 300)
            break;  // never loops
    }
    xmp_end_player(player.context);
    return out;
}

// Writes the 44-byte PCM header: RIFF size of 36 plus the data size, a 16-byte fmt chunk, format
// 1, 2 channels, a byte rate of rate × 4 and a block alignment of 4. All values are little-endian.
void write_wav(const std::string &path, const std::vector<int16_t> &samples)
{
    Bytes out;
    auto u32 = [&](uint32_t v) {
        for (int k = 0; k < 4; ++k)
            out.push_back(uint8_t(v >> (8 * k)));
    };
    auto u16 = [&](uint32_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    uint32_t data = uint32_t(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    u32(36 + data);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(1);
    u16(2);
    u32(rate);
    u32(rate * 4);
    u16(4);
    u16(16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    u32(data);
    for (int16_t s : samples)
        u16(uint16_t(s));
    FILE *file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(out.data(), 1, out.size(), file);
    std::fclose(file);
}

// Loudness of each 50 ms window, as a fraction of full scale.
std::vector<double> window_levels(const std::vector<int16_t> &samples)
{
    // Each window is 2205 frames, which is 4410 interleaved samples, so both channels count
    // together. A trailing partial window is dropped.
    const size_t window = rate / 20 * 2;
    std::vector<double> levels;
    for (size_t start = 0; start + window <= samples.size(); start += window) {
        double sum = 0;
        for (size_t i = start; i < start + window; ++i)
            sum += double(samples[i]) * samples[i];
        levels.push_back(std::sqrt(sum / window) / 32768.0);
    }
    return levels;
}

// 20·log10(0.004) ≈ −48.
constexpr double silence = 0.004;  // about -48 dB

TEST(MusicThroughLibxmp, PlaysItsPositionsInOrderWithTheBeatOnTheSyncRows)
{
    Rendering song = render({}, 0);
    ASSERT_FALSE(song.rows.empty());
    // The 16 positions of 64 rows each must play straight through, without skips or repeats.
    ASSERT_EQ(song.rows.size(), 16u * 64u);
    for (size_t i = 0; i < song.rows.size(); ++i)
        ASSERT_EQ(song.rows[i], std::make_pair(int(i / 64), int(i % 64))) << i;
    const int order[16] = {0, 0, 1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    std::vector<std::pair<int, int>> expected;
    for (int pattern : order)
        for (int row : beat_rows(pattern))
            expected.push_back({pattern, row});
    EXPECT_EQ(song.beat_hits, expected);
}

TEST(MusicThroughLibxmp, RenderingNeitherClipsNorFallsSilent)
{
    // The three extra seconds make the windows span the loop point.
    Rendering song = render({}, 3.0);
    ASSERT_FALSE(song.samples.empty());
    write_wav(output_dir() + "/music.wav", song.samples);
    EXPECT_GT(song.loop_seconds, 50.0);
    EXPECT_LT(song.loop_seconds, 75.0);

    int peak = 0, clipped = 0;
    for (int16_t s : song.samples) {
        peak = std::max(peak, std::abs(int(s)));
        clipped += s >= 32767 || s <= -32767;
    }
    EXPECT_EQ(clipped, 0);
    EXPECT_GT(peak, 8000) << "far too quiet";

    // Through the loop point too: the longest quiet run of windows.
    std::vector<double> levels = window_levels(song.samples);
    int run = 0, longest = 0;
    for (double level : levels) {
        // Any window at or above silence resets the run, so a longest run of 2 allows at most 100
        // ms of quiet.
        run = level < silence ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_LE(longest, 2) << "silent for " << longest * 50 << " ms";
    std::printf("loop %.2f s, peak %d, %zu windows, longest quiet %d ms\n", song.loop_seconds, peak,
                levels.size(), longest * 50);
}

TEST(MusicThroughLibxmp, EveryChannelPlaysItsPart)
{
    for (int channel = 0; channel < 4; ++channel) {
        std::vector<int> others;
        for (int c = 0; c < 4; ++c)
            if (c != channel)
                others.push_back(c);
        Rendering alone = render(others, 0);
        std::vector<double> levels = window_levels(alone.samples);
        ASSERT_FALSE(levels.empty());
        size_t sounding = size_t(std::count_if(levels.begin(), levels.end(), [](double l) { return l >= silence; }));
        // Drums are short hits, the rest holds notes; none may sit out long.
        std::printf("channel %d sounds in %zu of %zu windows\n", channel + 1, sounding, levels.size());
        // Integer arithmetic is used here; for example, 1200 windows requires more than 360
        // sounding windows.
        EXPECT_GT(sounding, levels.size() * 3 / 10) << "channel " << channel + 1;
    }
}

}  // namespace
