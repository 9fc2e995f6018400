// The reference picture for the page's panel: one frame of the Windows
// panel's drawing code on Mesa's off-screen renderer, at a given animation
// time, beat and scroll, with the default gears.
//   web_panel_reference TIME BEAT SCROLL WIDTH HEIGHT LOGO FONT OUT
// OUT gets WIDTH x HEIGHT RGBA pixels, bottom row first.
#include <cstdio>
#include <cstdlib>

#include <GL/gl.h>

#include "display/frame_drawing.h"
#include "display/overlay.h"
#include "display/scene_state.h"
#include "resources/resource_ids.h"
#include "tests/display/osmesa_panel.h"
#include "tests/display/resource_files.h"

int main(int argc, char **argv)
{
    if (argc != 9) {
        std::fprintf(stderr, "usage: %s TIME BEAT SCROLL WIDTH HEIGHT LOGO FONT OUT\n", argv[0]);
        return 2;
    }
    OsMesaPanel panel;
    if (!open_osmesa_panel(panel, std::atoi(argv[4]), std::atoi(argv[5]))) {
        std::fprintf(stderr, "no OSMesa context\n");
        return 1;
    }
    if (!serve_resource_file(IDR_LOGO, argv[6]) || !serve_resource_file(IDR_FONT_STRIP, argv[7])) {
        std::fprintf(stderr, "cannot read the images\n");
        return 1;
    }
    load_overlay_textures();
    build_glyph_table();
    scene.gears = default_gears;
    scene.scene_time = (float)std::atof(argv[1]);
    scene.beat.store((float)std::atof(argv[2]));
    scene.scroll = (float)std::atof(argv[3]);
    draw_scene_3d();
    draw_scene_overlay();
    glFinish();
    std::FILE *out = std::fopen(argv[8], "wb");
    if (!out || std::fwrite(panel.rgba.data(), 1, panel.rgba.size(), out) != panel.rgba.size())
        return 1;
    std::fclose(out);
    close_osmesa_panel(panel);
    return 0;
}
