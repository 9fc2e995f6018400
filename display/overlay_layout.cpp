/*
 * Pure functions that place the overlay from the beat, time and scroll position. None of them
 * reads the scene record, so each result depends only on its arguments.
 */
#include "display/overlay_layout.h"

#include <cmath>

bool beat_pulse_on(float beat)
{
    return beat > -0.5f && beat < 0.5f;
}

float logo_height(float beat, int copy)
{
    if (!beat_pulse_on(beat))
        return -0.2f;
    // At beat 0, copy 0 gets k = 0.5 and height 1.4 x 0.25 - 0.2 = 0.15, while copy 1 gets k = 0.4
    // and height 0.024.
    float k = 0.5f - std::fabs(beat) - 0.1f * (float)copy;
    return 1.4f * k * k - 0.2f;
}

int logo_alpha(float time)
{
    return (int)(242.0 * std::fabs(std::cos((double)time)));
}

int trailing_logo_alpha(int copy)
{
    return 150 - 20 * copy;
}

GlyphWindow visible_glyphs(float scroll, int32_t panel_width)
{
    GlyphWindow window;
    // With scroll 30.7 and a 640-pixel panel, last = 30, 640 / -9 = -71, so first = 30 - 71 - 1 =
    // -42.
    window.last = (int32_t)scroll;
    // C division cuts towards zero, so this is n - floor(width / glyph) - 1.
    window.first = window.last + panel_width / -GLYPH_WIDTH - 1;
    return window;
}

float glyph_wave(uint32_t j, float scroll)
{
    return (float)std::sin(0.1 * ((double)j - scroll));
}

float glyph_stretch(uint32_t j, float scroll, float beat)
{
    double stretch = 1.0 + 0.4 * std::sin((double)j - scroll);
    if (beat_pulse_on(beat)) {
        double pulse = 0.5 - std::fabs(beat);
        stretch += 4.5 * pulse * pulse;
    }
    return (float)stretch;
}
