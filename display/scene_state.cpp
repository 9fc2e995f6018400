/*
 * Holds the shared scene record. The beat is changed from two threads, and each side retries
 * compare_exchange_weak, which reloads beat on failure, until its update applies to the value it
 * read.
 */
#include "display/scene_state.h"

SceneState scene;

const GearDisplay default_gears = {15, 36, 45.0f, 108.0f, 76.5f, 2.4f};

void set_gear_display(int32_t input_teeth, int32_t output_teeth,
                      float input_diameter, float output_diameter,
                      float centre_distance, float ratio)
{
    scene.gears.input_teeth = input_teeth;
    scene.gears.output_teeth = output_teeth;
    scene.gears.input_diameter = input_diameter;
    scene.gears.output_diameter = output_diameter;
    scene.gears.centre_distance = centre_distance;
    scene.gears.ratio = ratio;
}

void beat_sync(uint32_t, uint32_t, uint32_t)
{
    float beat = scene.beat.load();
    float pulled;
    do {
        // Only a beat between 0.2 and 0.5 is pulled back by 0.2 (0.35 becomes 0.15); any other
        // beat restarts at 0.
        pulled = (beat > 0.2f && beat < 0.5f) ? beat - 0.2f : 0.0f;
    } while (!scene.beat.compare_exchange_weak(beat, pulled));
}

void advance_beat(float interval)
{
    float beat = scene.beat.load();
    while (!scene.beat.compare_exchange_weak(beat, beat + interval)) {
    }
}
