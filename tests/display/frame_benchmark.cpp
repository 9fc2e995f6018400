// Times the drawing part of a frame (everything but the sleep and the
// swap) with Mesa's software renderer at the panel's size.
//   display_frame_benchmark [WIDTHxHEIGHT] [FRAMES] [LOGO.dds FONT.png]
// Without the two image files the overlay has no textures and draws only
// its state changes.
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "display/frame_drawing.h"
#include "display/overlay.h"
#include "display/scene_maths.h"
#include "display/scene_state.h"
#include "osmesa_panel.h"
#include "resources/resource_ids.h"
#include "resource_files.h"

static void report(const char *what, std::vector<double> &ms)
{
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double m : ms)
        sum += m;
    std::printf("%-12s ms: median %.3f  p99 %.3f  mean %.3f  max %.3f\n", what, ms[ms.size() / 2],
                ms[(size_t)(ms.size() * 0.99)], sum / ms.size(), ms.back());
}

int main(int argc, char **argv)
{
    int width = 330, height = 150, frames = 2000;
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
    auto since = [](std::chrono::steady_clock::time_point t) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
    };
    for (int i = 0; i < frames + 50; ++i) {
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
    close_osmesa_panel(panel);
    return 0;
}
