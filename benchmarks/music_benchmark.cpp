// How much of a core the music takes: mixes the program's module as the
// playback thread does (1024-frame buffers, hits queued and drained) and
// prints seconds of music per second of processor time: the thread's own
// processor time, so that a busy machine does not count, and the wall
// clock's. Not a test: run it natively, and under Wine with
// tools/wine/wine-run.sh.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "music/music_mixer.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <time.h>
#endif

// Seconds of processor time this thread has used.
static double thread_seconds()
{
#ifdef _WIN32
    FILETIME created, exited, kernel, user;
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
    auto ticks = [](const FILETIME &t) { return ((uint64_t)t.dwHighDateTime << 32 | t.dwLowDateTime); };
    return (double)(ticks(kernel) + ticks(user)) * 1e-7;
#else
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
#endif
}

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
    double start_cpu = thread_seconds();
    for (uint64_t done = 0; done < frames; done += 1024) {
        music_mixer_render(&mixer, buffer.data(), 1024, &schedule);
        hits += schedule.count;
        sync_schedule_clear(&schedule);
    }
    double cpu = thread_seconds() - start_cpu;
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    music_mixer_free(&mixer);
    double ratio = music_seconds / cpu;
    std::printf("mixed %.0f s of music (%llu notes) in %.3f s of processor time (%.3f s on the clock): "
                "%.0fx real time, %.3f %% of a core\n",
                music_seconds, (unsigned long long)hits, cpu, seconds, ratio, 100 / ratio);
    return 0;
}
