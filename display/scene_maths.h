// The numbers behind each frame, apart from the GL calls that use them:
// projection, lights, camera, scroller, pacing and clocks. Portable.
#ifndef DENTOPLEX_SCENE_MATHS_H
#define DENTOPLEX_SCENE_MATHS_H

#include <cstdint>

// Frames are paced to this many milliseconds, counted from the end of the
// previous frame; a frame that is already late still sleeps the minimum.
enum { FRAME_MS = 16, LATE_FRAME_SLEEP_MS = 10 };

// Vertical field of view in degrees at animation time t (seconds): a slow
// breathing, widened by the beat pulse while -0.5 < beat < 0.5.
float field_of_view(float t, float beat);

// The two lights, index 0 and 1, as glLightfv takes them.
struct SceneLights {
    float ambient[2][4];
    float diffuse[2][4];
    float position[2][4];        // scene space, positional (w = 1)
    float constant_attenuation[2];
    float linear_attenuation[2];
    float quadratic_attenuation[2];
};
void scene_lights(float t, SceneLights *lights);

// The camera looks at the origin, up along y, from here.
void camera_eye(float t, float eye[3]);

// How long a frame sleeps when `elapsed` ms have passed since the last one.
int32_t pacing_sleep_ms(int32_t elapsed);

// Moves the scroller on by the last interval; back to 0 once it has run
// past the text and the panel's width.
void advance_scroll(void);

// Takes the clock reading `now` (ms) at the end of a frame: measures the
// interval and moves the beat and the animation time on by it.
void advance_clocks(int32_t now);

// The uniform scale of the gear pass; false when the centre distance gives
// none (0, infinite or not a number), in which case no gear is drawn.
bool gear_pass_scale(float centre_distance, float *scale);

// Whether a gear of this root radius, scaled by `scale` (its faces at
// z = -+0.2 root radius, its axis along z), hides its back faces from an
// eye at height eye_z: an eye in front of the front faces sees the gear
// from outside and from the front, so the front faces and the walls,
// a closed surface with the back faces, cover those whole.
bool gear_back_faces_hidden(float eye_z, float root_radius, float scale);

#endif
