// How much of a core the music takes: mixes the program's module as the
// playback thread does (1024-frame buffers, hits queued and drained) and
// prints seconds of music per second of processor time. Not a test: run it
// natively, and under Wine with tools/wine-run.sh.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "music/music_mixer.h"

static std::string module_path()
{
    std::string path = DENTOPLEX_ROOT "/resources/music.mod";
#ifdef _WIN32
    path = "Z:" + path;  // Wine's drive for the Unix root
#endif
    return path;
}

int main(int argc, char **argv)
{
    const double music_seconds = argc > 1 ? std::atof(argv[1]) : 600;
    std::ifstream file(module_path(), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    static MusicSyncSchedule schedule;
    sync_schedule_clear(&schedule);
    MusicMixer mixer;
    if (!music_mixer_load(&mixer, bytes.data(), (uint32_t)bytes.size(), 44100, true)) {
        std::fprintf(stderr, "cannot load %s\n", module_path().c_str());
        return 1;
    }
    std::vector<int16_t> buffer(1024 * 2);
    const uint64_t frames = (uint64_t)(music_seconds * 44100);
    uint64_t hits = 0;
    auto start = std::chrono::steady_clock::now();
    for (uint64_t done = 0; done < frames; done += 1024) {
        music_mixer_render(&mixer, buffer.data(), 1024, &schedule);
        hits += schedule.count;
        sync_schedule_clear(&schedule);
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    music_mixer_free(&mixer);
    double ratio = music_seconds / seconds;
    std::printf("mixed %.0f s of music (%llu notes) in %.3f s: %.0fx real time, %.3f %% of a core\n",
                music_seconds, (unsigned long long)hits, seconds, ratio, 100 / ratio);
    return 0;
}
