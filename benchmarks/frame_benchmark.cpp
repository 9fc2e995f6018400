// Times the drawing part of a frame (everything but the sleep and the
// swap) with Mesa's software renderer at the panel's size.
//   display_frame_benchmark [WIDTHxHEIGHT] [FRAMES] [LOGO.dds FONT.png] [--save|--compare FOLDER]
// Without the two image files the overlay has no textures and draws only
// its state changes. Besides the times, it prints the CPU time a frame costs
// all the process's threads (Mesa's rasteriser threads with it), which a
// busy machine disturbs far less than the times. Every 100th whole frame
// can be saved as a PPM file (--save) or compared with saved ones
// (--compare: the largest difference of a channel), to show that a change
// of the drawing leaves its pictures as they were.
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "display/frame_drawing.h"
#include "display/overlay.h"
#include "display/scene_maths.h"
#include "display/scene_state.h"
#include "tests/display/osmesa_panel.h"
#include "resources/resource_ids.h"
#include "tests/display/resource_files.h"

static void report(const char *what, std::vector<double> &ms)
{
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double m : ms)
        sum += m;
    std::printf("%-12s ms: median %.3f  p99 %.3f  mean %.3f  max %.3f\n", what, ms[ms.size() / 2],
                ms[(size_t)(ms.size() * 0.99)], sum / ms.size(), ms.back());
}

static double cpu_ms(void)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

static std::string read_whole(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The largest difference of a channel between two PPM files of one size;
// -1 when either is missing or their sizes differ.
static int largest_difference(const std::string &a, const std::string &b)
{
    std::string x = read_whole(a), y = read_whole(b);
    if (x.empty() || x.size() != y.size())
        return -1;
    int largest = 0;
    size_t header = x.find("255\n") + 4;  // pixels follow the maximum value
    for (size_t i = header; i < x.size(); ++i)
        largest = std::max(largest, std::abs((unsigned char)x[i] - (unsigned char)y[i]));
    return largest;
}

int main(int argc, char **argv)
{
    int width = 330, height = 150, frames = 2000;
    std::string save_to, compare_with;
    for (int i = 1; i + 1 < argc; ++i) {
        std::string option = argv[i];
        if (option == "--save" || option == "--compare") {
            (option == "--save" ? save_to : compare_with) = argv[i + 1];
            argc = i;  // the positional arguments come first
            break;
        }
    }
    if (argc > 1 && std::sscanf(argv[1], "%dx%d", &width, &height) != 2)
        return 2;
    if (argc > 2)
        frames = std::atoi(argv[2]);
    if (argc > 4) {
        for (auto [number, path] : {std::pair{IDR_LOGO, argv[3]}, {IDR_FONT_STRIP, argv[4]}})
            if (!serve_resource_file(number, path)) {
                std::fprintf(stderr, "cannot read %s\n", path);
                return 2;
            }
    }

    OsMesaPanel panel;
    if (!open_osmesa_panel(panel, width, height)) {
        std::fprintf(stderr, "no OSMesa context\n");
        return 1;
    }
    std::printf("renderer: %s\n", (const char *)glGetString(GL_RENDERER));
    load_overlay_textures();
    build_glyph_table();
    scene.gears = default_gears;

    // As in the program: 16 ms frames, a beat every half second. The 3D
    // pass and the overlay are also timed apart (each finished on its own,
    // which costs a little more than the whole frame at once).
    std::vector<double> ms, gears_ms, overlay_ms;
    double cpu_start = 0;
    int largest = 0, pictures = 0;
    auto since = [](std::chrono::steady_clock::time_point t) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
    };
    for (int i = 0; i < frames + 50; ++i) {
        if (i == 50)
            cpu_start = cpu_ms();
        if (i % 31 == 0)
            beat_sync(0, 0, 0);
        bool apart = i % 2 == 1;
        auto start = std::chrono::steady_clock::now();
        if (apart) {
            advance_scroll();
            draw_scene_3d();
            glFinish();
            double gears = since(start);
            auto overlay_start = std::chrono::steady_clock::now();
            draw_scene_overlay();
            glFinish();
            if (i >= 50) {
                gears_ms.push_back(gears);
                overlay_ms.push_back(since(overlay_start));
            }
        } else {
            draw_frame();
            glFinish();
            if (i >= 50)  // warm-up: shader compilation and first uploads
                ms.push_back(since(start));
            if (i % 100 == 0 && (!save_to.empty() || !compare_with.empty())) {
                std::string name = "/frame-" + std::to_string(i) + ".ppm";
                if (!save_to.empty()) {
                    save_ppm(panel, (save_to + name).c_str());
                } else {
                    std::string drawn = compare_with + "/drawn" + name.substr(1);
                    save_ppm(panel, drawn.c_str());
                    int d = largest_difference(compare_with + name, drawn);
                    std::remove(drawn.c_str());
                    if (d < 0) {
                        std::fprintf(stderr, "no picture %s%s of this size\n", compare_with.c_str(), name.c_str());
                        return 1;
                    }
                    largest = std::max(largest, d);
                }
                ++pictures;
            }
        }
        scene.last_interval = 0.016f;
        advance_beat(0.016f);
        scene.scene_time += 0.016f;
    }
    std::printf("panel %dx%d, %d frames, textures %s\n", width, height, frames,
                scene.font_texture && scene.logo_texture ? "loaded" : "missing");
    report("whole frame", ms);
    report("3D pass", gears_ms);
    report("overlay", overlay_ms);
    std::printf("CPU time a frame, all threads: %.3f ms\n", (cpu_ms() - cpu_start) / frames);
    if (!save_to.empty())
        std::printf("%d pictures saved in %s\n", pictures, save_to.c_str());
    if (!compare_with.empty())
        std::printf("%d pictures compared with %s: largest difference of a channel %d\n", pictures,
                    compare_with.c_str(), largest);
    close_osmesa_panel(panel);
    return 0;
}
