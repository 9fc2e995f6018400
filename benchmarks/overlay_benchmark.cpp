// Times the overlay passes alone (logo and scroller, with the embedded
// images) on Mesa's software renderer at the panel's size.
//   overlay_benchmark [WIDTHxHEIGHT] [FRAMES]
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "display/overlay.h"
#include "display/scene_state.h"
#include "tests/overlay/overlay_panel.h"

int main(int argc, char **argv)
{
    // By default the panel is 382 by 167 and 2000 frames are timed. A size argument must yield
    // both numbers, or the program exits with 2.
    int width = 382, height = 167, frames = 2000;
    if (argc > 1 && std::sscanf(argv[1], "%dx%d", &width, &height) != 2)
        return 2;
    if (argc > 2)
        frames = std::atoi(argv[2]);
    OverlayPanel panel;
    if (!open_overlay_panel(panel, width, height)) {
        std::fprintf(stderr, "no OSMesa context\n");
        return 1;
    }
    load_overlay_textures();
    build_glyph_table();
    // The run goes on without the images, timing whatever still draws.
    if (!scene.font_texture || !scene.logo_texture)
        std::fprintf(stderr, "warning: the images did not load\n");

    std::vector<double> ms;
    // The first 50 frames are warm-up and are not recorded, so ms ends up with frames samples.
    for (int i = 0; i < frames + 50; ++i) {
        start_overlay(panel);
        // A beat every 31 frames, about half a second at 16 ms a frame.
        if (i % 31 == 0)
            beat_sync(0, 0, 0);
        auto start = std::chrono::steady_clock::now();
        draw_logo();
        draw_scroller();
        // Waits for the renderer to finish, so the time covers its work and not just the queued
        // calls.
        glFinish();
        auto stop = std::chrono::steady_clock::now();
        if (i >= 50)
            ms.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
        scene.scroll += 0.16f;
        // The scroll restarts at 0 once it passes glyph_count plus width / 9. At width 382 that
        // margin is about 42.4.
        if (scene.scroll > scene.glyph_count + width / 9.0f)
            scene.scroll = 0;
        // beat is read with load() and written back, one step of 0.016 a frame.
        scene.beat = scene.beat.load() + 0.016f;
        scene.scene_time += 0.016f;
    }
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double m : ms)
        sum += m;
    // The median is at index size / 2 and p99 at 99 % of the count: for 2000 samples, indices 1000
    // and 1980.
    std::printf("overlay %dx%d, %d frames: median %.3f ms, p99 %.3f ms, mean %.3f ms, max %.3f ms\n",
                width, height, frames, ms[ms.size() / 2], ms[(size_t)(ms.size() * 0.99)],
                sum / ms.size(), ms.back());
    close_overlay_panel(panel);
    return 0;
}
