// The scene's life on the user-interface thread: set up once, then one
// paced frame per pass of the main loop.
#include "display/scene.h"

#include "display/frame_drawing.h"
#include "display/frame_files.h"
#include "display/overlay.h"
#include "display/presentation.h"
#include "display/scene_maths.h"
#include "display/scene_state.h"

// Milliseconds since the process started, from the performance counter:
// monotonic and fine-grained, unlike the 15.6 ms system tick.
static LARGE_INTEGER clock_start = [] {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now;
}();

static int32_t clock_ms(void)
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return (int32_t)((now.QuadPart - clock_start.QuadPart) * 1000 / frequency.QuadPart);
}

#ifdef DENTOPLEX_TEST_STILL_SCENE
// Test builds: one moment of the animation, held, so that two builds draw
// the very same frames. The beat stays 0: the music's sync leaves a pulse
// at 0 where it is.
static const float still_scene_time = 1.0f;  // seconds
static const float still_scroll = 30.0f;     // glyphs: text across the panel
#endif

void init_scene(void)
{
    scene.beat.store(0.0f);
    load_overlay_textures();
    build_glyph_table();
    scene.gears = default_gears;
#ifdef DENTOPLEX_TEST_STILL_SCENE
    scene.scene_time = still_scene_time;
    scene.scroll = still_scroll;
#endif
}

void render_frame(HDC device_context)
{
    draw_frame();
#ifdef DENTOPLEX_TEST_FRAME_FILES
    write_frame_file();
#endif
    present_before_pacing(device_context);
    Sleep((DWORD)pacing_sleep_ms(clock_ms() - scene.last_ticks));
    present_after_pacing(device_context);
#ifdef DENTOPLEX_TEST_STILL_SCENE
    // The pacing still counts from here; the scene's clocks stand still.
    scene.last_ticks = clock_ms();
#else
    advance_clocks(clock_ms());
#endif
}
