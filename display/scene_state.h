// The one record of the animated panel, shared by the display window, the
// frame, the gear pass and the overlay. Portable: no windows.h here.
#ifndef DENTOPLEX_SCENE_STATE_H
#define DENTOPLEX_SCENE_STATE_H

#include <atomic>
#include <cstdint>

// What the gear pass draws; set by the calculator through set_gear_display.
struct GearDisplay {
    int32_t input_teeth;
    int32_t output_teeth;
    float input_diameter;   // mm
    float output_diameter;  // mm
    float centre_distance;  // mm
    float ratio;
};

// A module-3 pair: 15 and 36 teeth, 45 and 108 mm, 76.5 mm apart.
extern const GearDisplay default_gears;

struct SceneState {
    // Seconds since the current beat pulse began; the music thread pulls it
    // back in beat_sync while the frame pushes it on, both by compare-and-swap.
    std::atomic<float> beat;
    float scroll;            // scroller position, in glyphs
    float last_interval;     // seconds
    uint32_t glyph_count;
    int32_t panel_width;     // pixels
    int32_t panel_height;
    float scene_time;        // seconds
    GearDisplay gears;
    uint32_t font_texture;   // OpenGL texture names
    uint32_t logo_texture;
    float *glyph_u;
    int32_t last_ticks;      // milliseconds
};

extern SceneState scene;

// Copies the six values into scene.gears, untested.
void set_gear_display(int32_t input_teeth, int32_t output_teeth,
                      float input_diameter, float output_diameter,
                      float centre_distance, float ratio);

// The music's instrument sync: restarts (or pulls back) the beat pulse.
// Called on the music thread; the three values are unused.
void beat_sync(uint32_t sync, uint32_t data, uint32_t user);

// The frame's side of the beat: the pulse runs on by this many seconds.
void advance_beat(float interval);

#endif
