/*
 * Derives each frame's field of view, lights, camera eye, sleep time and gear-pass checks from
 * time and the shared scene record. advance_clocks and advance_scroll write the record; the rest
 * are pure. advance_clocks stores last_interval, and advance_scroll moves the text by whatever
 * interval was last stored there.
 */
#include "display/scene_maths.h"

#include <cmath>

#include "display/overlay_layout.h"
#include "display/scene_state.h"

static bool beat_pulse_acts(float beat)
{
    return beat > -0.5f && beat < 0.5f;
}

float field_of_view(float t, float beat)
{
    float fov = 65.0f + 5.0f * std::sin(t);
    if (beat_pulse_acts(beat)) {
        // At beat 0 the pulse is 0.5 and widens the view by 7.5 degrees; at beat 0.4 it adds only
        // 0.3.
        float pulse = 0.5f - beat;
        fov += 30.0f * pulse * pulse;
    }
    return fov;
}

void scene_lights(float t, SceneLights *lights)
{
    for (int i = 0; i < 2; ++i) {
        for (int c = 0; c < 4; ++c)
            lights->ambient[i][c] = 0.0f;
        lights->constant_attenuation[i] = 1.0f;
    }
    lights->diffuse[0][0] = 1.0f;
    lights->diffuse[0][1] = 1.0f;
    lights->diffuse[0][2] = 1.0f;
    lights->diffuse[0][3] = 1.0f;
    lights->diffuse[1][0] = 0.5f + 0.5f * std::cos(t);
    lights->diffuse[1][1] = 0.5f + 0.5f * std::sin(0.3f * t);
    lights->diffuse[1][2] = 0.5f + 0.5f * std::sin(0.124f * t);
    lights->diffuse[1][3] = 1.0f;

    lights->position[0][0] = std::cos(t);
    lights->position[0][1] = std::cos(t) + std::sin(t);
    lights->position[0][2] = 2.1f;
    lights->position[0][3] = 1.0f;
    lights->position[1][0] = std::sin(t);
    lights->position[1][1] = 2.0f;
    lights->position[1][2] = 0.1f;
    lights->position[1][3] = 1.0f;

    lights->linear_attenuation[0] = 14.0f;
    lights->quadratic_attenuation[0] = 8.0f;
    lights->linear_attenuation[1] = 6.0f;
    lights->quadratic_attenuation[1] = 4.0f;
}

void camera_eye(float t, float eye[3])
{
    eye[0] = 1.4f * std::cos(0.2f * t);
    eye[1] = 0.6f + 0.3f * std::sin(t);
    eye[2] = 0.8f + std::fabs(std::sin(0.2f * t));
}

int32_t pacing_sleep_ms(int32_t elapsed)
{
    int32_t left = FRAME_MS - elapsed;
    // After 11 ms elapsed the frame sleeps 5 ms; at 16 ms or more it sleeps the 10 ms minimum.
    return left > 0 ? left : LATE_FRAME_SLEEP_MS;
}

void advance_scroll(void)
{
    scene.scroll += 10.0f * scene.last_interval;
    // Wraps once the scroll passes the text plus a panel's width in glyphs: 406 glyphs and 640
    // pixels give a limit of about 477.1.
    if (scene.scroll > (float)scene.glyph_count + (float)scene.panel_width / (float)GLYPH_WIDTH)
        scene.scroll = 0.0f;
}

void advance_clocks(int32_t now)
{
    // The millisecond difference is taken in integers before dividing, so 17 ms becomes 0.017 s.
    float interval = (float)(now - scene.last_ticks) / 1000.0f;
    scene.last_interval = interval;
    advance_beat(interval);
    scene.scene_time += interval;
    scene.last_ticks = now;
}

bool gear_pass_scale(float centre_distance, float *scale)
{
    if (!std::isfinite(centre_distance) || centre_distance == 0.0f)
        return false;
    // A tiny (denormal) distance still overflows the scale.
    float s = 1.0f / centre_distance;
    if (!std::isfinite(s))
        return false;
    *scale = s;
    return true;
}

bool gear_back_faces_hidden(float eye_z, float root_radius, float scale)
{
    float back = -0.2f * root_radius * scale;
    // A root radius of 20 at scale 0.05 puts the faces at -0.2 and 0.2, so an eye at z = 1.0 hides
    // the back faces.
    float front = 0.2f * root_radius * scale;
    // Not finite, flat or turned over (a negative radius or scale): all of it.
    return std::isfinite(back) && std::isfinite(front) && front > back && eye_z > front;
}
