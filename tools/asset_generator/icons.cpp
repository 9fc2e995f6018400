/*
 * Draws the icons' pictures, each on a Canvas from make_canvas that is built up by fill_shape and
 * fill_shader layers, later ones over earlier ones, and turned into a Picture by resolve_canvas.
 * The gears icon is geometric: in_gear tests a sample against a gear's teeth and hole with an
 * optional outward growth, place meshes one gear with another, and the group is then scaled to fit
 * the icon. The face icons share draw_face's shaded disc. The question mark comes from the
 * lettering font through render_text and sample_text, and the hero is pixel art passed to
 * picture_from_rows.
 */
#include "tools/asset_generator/icons.h"

#include <algorithm>
#include <cmath>

#include "tools/asset_generator/text_mask.h"

namespace {

constexpr float pi = 3.14159265358979f;

// Centre and pitch are fractions of the icon's size; light and dark are the two ends of the
// shading.
struct Gear {
    float cx, cy;   // centre, in units of the icon's size
    float pitch;    // pitch radius
    int teeth;
    float turn;     // tooth phase, in teeth
    Rgba light, dark;
};

// Position of the sample inside the gear's outline (teeth included) and
// outside its hole.
bool in_gear(const Gear &g, float size, float x, float y, float grow)
{
    // The sample, given in pixels, is turned into icon units measured from the gear's centre.
    float dx = x / size - g.cx, dy = y / size - g.cy;
    float r = std::sqrt(dx * dx + dy * dy);
    // The addendum is 2.2 * pitch / teeth, so a 12-tooth gear of pitch 0.264 reaches 0.0484 above
    // and below its pitch circle; grow widens root and tip alike to make rims.
    float addendum = g.pitch * 2.0f / g.teeth * 1.1f;
    float root = g.pitch - addendum + grow, tip = g.pitch + addendum + grow;
    // The hole is 28 % of the pitch radius and shrinks as grow rises, so a rim also rings the
    // hole.
    float hole = g.pitch * 0.28f - grow;
    if (r < hole)
        return false;
    // Inside the root circle the gear is solid.
    if (r < root)
        return true;
    if (r > tip)
        return false;
    // Phase counts teeth round the circle, plus the gear's turn; only its fraction matters.
    float phase = std::atan2(dy, dx) / (2 * pi) * g.teeth + g.turn;
    phase -= std::floor(phase);
    float off_centre = std::fabs(phase - 0.5f);  // tooth centred on phase 0.5
    float depth = (r - root) / (tip - root);
    // A tooth reaches 0.27 of a period either side of its centre at the root, narrowing to 0.16 at
    // the tip. grow * teeth / (2 pi pitch) turns a radial growth into periods, since one period is
    // 2 pi pitch / teeth of arc.
    return off_centre < 0.27f - 0.11f * depth + grow * g.teeth / (2 * pi * g.pitch);
}

bool in_circle(float x, float y, float cx, float cy, float radius)
{
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) < radius * radius;
}

Rgba mix(Rgba a, Rgba b, float k)
{
    return Rgba{a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
}

}  // namespace

Picture draw_gears_icon(int size)
{
    // Three gears of one module: pitch radii in proportion to tooth counts,
    // centres one pitch-radius sum apart, teeth facing gaps on each line of
    // centres. The smallest icon gets fewer, bigger teeth that still show.
    const bool tiny = size <= 16;
    // One pitch radius per tooth gives every gear the same module: with 12, 9 and 7 teeth the
    // pitches are 0.264, 0.198 and 0.154.
    const float unit = tiny ? 0.036f : 0.022f;  // pitch radius per tooth
    const int teeth_big = tiny ? 8 : 12, teeth_middle = tiny ? 6 : 9, teeth_small = tiny ? 5 : 7;
    Gear big{0.36f, 0.38f, teeth_big * unit, teeth_big, 0, rgb(214, 216, 222), rgb(136, 138, 146)};
    Gear middle{0, 0, teeth_middle * unit, teeth_middle, 0, rgb(160, 162, 172), rgb(92, 94, 104)};
    Gear small{0, 0, teeth_small * unit, teeth_small, 0, rgb(190, 192, 200), rgb(116, 118, 126)};
    auto place = [&](const Gear &from, Gear &to, float angle) {
        // Meshing gears sit one pitch-radius sum apart along the given angle.
        float d = from.pitch + to.pitch;
        to.cx = from.cx + d * std::cos(angle);
        to.cy = from.cy + d * std::sin(angle);
        // from has a tooth or a gap at `angle`; to must show the other
        float from_phase = angle / (2 * pi) * from.teeth + from.turn;
        float back = angle + pi;
        // The new gear meets the contact point at back, half a turn from angle. Setting its phase
        // there to from's phase plus half a tooth puts a gap opposite a tooth.
        to.turn = from_phase + 0.5f - back / (2 * pi) * to.teeth;
    };
    place(big, middle, 0.75f);
    place(big, small, -0.80f);

    // Fit the three outlines into the icon.
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (const Gear *g : {&big, &middle, &small}) {
        // reach is the tip radius: the pitch plus the 2.2 * pitch / teeth addendum.
        float reach = g->pitch * (1.0f + 2.2f / g->teeth);
        left = std::min(left, g->cx - reach);
        right = std::max(right, g->cx + reach);
        top = std::min(top, g->cy - reach);
        bottom = std::max(bottom, g->cy + reach);
    }
    // The larger side of the group's box spans 96 % of the icon, leaving 2 % on each side.
    float fit = 0.96f / std::max(right - left, bottom - top);
    for (Gear *g : {&big, &middle, &small}) {
        g->cx = 0.5f + (g->cx - (left + right) / 2) * fit;
        g->cy = 0.5f + (g->cy - (top + bottom) / 2) * fit;
        // Addendum and hole follow pitch, so they scale too; turn is counted in teeth and needs no
        // change.
        g->pitch *= fit;
    }

    const Gear *gears[3] = {&big, &middle, &small};
    Canvas canvas = make_canvas(size, size, 8);
    // A dark rim parts the gears; the smallest icon has room for the rim
    // round the whole group only, and lets the greys part the gears.
    float outline = std::max(0.6f, size / 40.0f);
    if (tiny) {
        fill_shape(canvas, rgb(40, 42, 48), 0, 0, float(size), float(size), [&](float x, float y) {
            // The union of the three gears, grown by the rim, goes down first as one dark
            // backdrop.
            return in_gear(big, float(size), x, y, outline / size) || in_gear(middle, float(size), x, y, outline / size) ||
                   in_gear(small, float(size), x, y, outline / size);
        });
        // With no outline, each gear's own dark layer below matches its body and adds no rim.
        outline = 0.0f;
    }
    // Gears are painted big, middle, small, so each later rim cuts into the gears drawn before it.
    for (const Gear *g : gears) {
        const Gear &gear = *g;
        fill_shape(canvas, rgb(48, 50, 56), 0, 0, float(size), float(size),
                   [&](float x, float y) { return in_gear(gear, float(size), x, y, outline / size); });
        fill_shader(canvas, 0, 0, float(size), float(size), [&](float x, float y) {
            if (!in_gear(gear, float(size), x, y, 0))
                return Rgba{0, 0, 0, 0};
            // lit from the top left, with a darker ring round the hub
            float dx = x / size - gear.cx, dy = y / size - gear.cy;
            // k is 0.5 at the centre and falls toward 0 (light) up and to the left: at dx = dy =
            // -0.5 pitch it is 0.5 - 1 / 2.2, about 0.05.
            float k = std::clamp(0.5f + (dx + dy) / (2.2f * gear.pitch), 0.0f, 1.0f);
            Rgba c = mix(gear.light, gear.dark, k);
            float r = std::sqrt(dx * dx + dy * dy);
            // The disc within half the pitch radius darkens, except on the smallest icon.
            if (r < gear.pitch * 0.5f && !tiny)
                c = mix(c, gear.dark, 0.45f);
            return c;
        });
    }
    return resolve_canvas(canvas);
}

static const Rgba face_yellow = rgb(255, 214, 40), face_edge = rgb(150, 96, 0), face_ink = rgb(70, 40, 0);

// A 7.3-radius edge disc with a 6.3-radius shaded disc on top leaves a one-pixel dark ring. The
// shading runs from pale at the top left to full yellow where x + y reaches 24.
static void draw_face(Canvas &canvas)
{
    fill_shape(canvas, face_edge, 0, 0, 15, 15, [](float x, float y) { return in_circle(x, y, 7.5f, 7.5f, 7.3f); });
    fill_shader(canvas, 0, 0, 15, 15, [](float x, float y) {
        if (!in_circle(x, y, 7.5f, 7.5f, 6.3f))
            return Rgba{0, 0, 0, 0};
        float k = std::clamp((x + y - 6.0f) / 18.0f, 0.0f, 1.0f);
        return mix(rgb(255, 240, 120), face_yellow, k);
    });
}

// The test is half-open on the right and bottom, so integer bounds cover whole pixels: (5, 4, 6,
// 7) is one column of three rows.
static bool in_rect(float x, float y, float left, float top, float right, float bottom)
{
    return x >= left && x < right && y >= top && y < bottom;
}

Picture draw_smile_icon()
{
    Canvas canvas = make_canvas(15, 15, 8);
    draw_face(canvas);
    fill_shape(canvas, face_ink, 0, 0, 15, 15, [](float x, float y) {
        // Each eye is one pixel wide and three tall, at columns 5 and 9.
        bool eyes = in_rect(x, y, 5, 4, 6, 7) || in_rect(x, y, 9, 4, 10, 7);
        float r = std::sqrt((x - 7.5f) * (x - 7.5f) + (y - 7.0f) * (y - 7.0f));
        // A ring between radii 3.1 and 4.4 round (7.5, 7), kept only below y = 8.4, makes the
        // smile's arc.
        bool smile = y > 8.4f && r > 3.1f && r < 4.4f;
        return eyes || smile;
    });
    return resolve_canvas(canvas);
}

Picture draw_cool_icon()
{
    Canvas canvas = make_canvas(15, 15, 8);
    draw_face(canvas);
    // Grin: a dark mouth on whole pixel rows, a row of white teeth on top.
    fill_shape(canvas, face_ink, 0, 0, 15, 15, [](float x, float y) {
        // The mouth is a disc of radius 4.3 cut to rows 9 to 11.
        return y >= 9.0f && y < 12.0f && in_circle(x, y, 7.5f, 8.0f, 4.3f);
    });
    fill_shape(canvas, rgb(255, 255, 255), 0, 0, 15, 15, [](float x, float y) {
        // The teeth cover row 9, columns 4 to 10, over the mouth's top row.
        return y >= 9.0f && y < 10.0f && x >= 4.0f && x < 11.0f;
    });
    // Sunglasses on whole pixel rows: a bar across, two dark lenses, a glint.
    fill_shape(canvas, rgb(10, 10, 14), 0, 0, 15, 15, [](float x, float y) {
        bool bar = in_rect(x, y, 2, 6, 13, 7);
        bool lenses = in_rect(x, y, 3, 6, 7, 8) || in_rect(x, y, 8, 6, 12, 8);
        return bar || lenses;
    });
    fill_shape(canvas, rgb(120, 170, 255), 0, 0, 15, 15, [](float x, float y) {
        // One glint pixel sits at the top left of each lens.
        return in_rect(x, y, 4, 6, 5, 7) || in_rect(x, y, 9, 6, 10, 7);
    });
    // Red cap over the top of the head, its white brim out to the right.
    auto in_brim = [](float x, float y, float grow) {
        // An ellipse round (11.6, 4.7) with half-axes 3.3 and 1.15; grow widens both axes for the
        // dark edge.
        float dx = (x - 11.6f) / (3.3f + grow), dy = (y - 4.7f) / (1.15f + grow);
        return dx * dx + dy * dy < 1.0f;
    };
    auto in_dome = [](float x, float y, float grow) {
        // The dome is a disc cut off below y = 5, so the cap ends in a straight line across the
        // forehead.
        return y < 5.0f + grow && in_circle(x, y, 6.6f, 5.4f, 5.5f + grow);
    };
    // The grown dome and brim go first in dark red as the cap's outline, then the shaded dome,
    // then the brim on top.
    fill_shape(canvas, rgb(90, 0, 0), 0, 0, 15, 15, [&](float x, float y) {
        return in_dome(x, y, 0.8f) || in_brim(x, y, 0.7f);
    });
    fill_shader(canvas, 0, 0, 15, 15, [&](float x, float y) {
        if (!in_dome(x, y, 0))
            return Rgba{0, 0, 0, 0};
        return mix(rgb(255, 80, 70), rgb(200, 10, 10), std::clamp((x + y) / 14.0f, 0.0f, 1.0f));
    });
    fill_shape(canvas, rgb(255, 255, 255), 0, 0, 15, 15, [&](float x, float y) { return in_brim(x, y, 0); });
    return resolve_canvas(canvas);
}

Picture draw_question_icon(const std::vector<unsigned char> &lettering_font)
{
    Canvas canvas = make_canvas(15, 15, 8);
    // Clamping the sample into the inner rectangle and testing its distance to that point gives a
    // square from 0.4 to 14.6 with corners of radius 3.4. inset moves every edge in and shrinks
    // the radius by the same amount.
    auto rounded = [](float x, float y, float inset) {
        float left = 0.4f + inset, right = 14.6f - inset, radius = 3.4f - inset;
        float cx = std::clamp(x, left + radius, right - radius);
        float cy = std::clamp(y, left + radius, right - radius);
        return in_circle(x, y, cx, cy, radius);
    };
    fill_shape(canvas, rgb(16, 46, 130), 0, 0, 15, 15, [&](float x, float y) { return rounded(x, y, 0); });
    // The 0.9 inset leaves a dark blue border round the gradient.
    fill_shader(canvas, 0, 0, 15, 15, [&](float x, float y) {
        if (!rounded(x, y, 0.9f))
            return Rgba{0, 0, 0, 0};
        return mix(rgb(90, 150, 255), rgb(24, 80, 210), std::clamp(y / 14.0f, 0.0f, 1.0f));
    });
    TextMask mark = render_text(lettering_font, U"?", 80.0f, 1.0f);
    // The mark is drawn 11 pixels tall at its own aspect ratio, centred across the icon from row 2
    // down.
    float height = 11.0f, width = height * mark.width / mark.height;
    float left = 7.5f - width / 2, top = 2.0f;
    fill_shader(canvas, 0, 0, 15, 15, [&](float x, float y) {
        // (x - left) / width and (y - top) / height map the mark's box onto 0 to 1.
        float cover = sample_text(mark, (x - left) / width, (y - top) / height);
        // The mark is white, with its coverage, capped at 1, as alpha.
        return Rgba{1, 1, 1, std::min(1.0f, cover)};
    });
    return resolve_canvas(canvas);
}

Picture draw_no_entry_icon()
{
    Canvas canvas = make_canvas(15, 15, 8);
    // A dark red disc, with the shaded disc 0.9 pixels smaller on top of it, forms the edge.
    fill_shape(canvas, rgb(120, 0, 0), 0, 0, 15, 15, [](float x, float y) { return in_circle(x, y, 7.5f, 7.5f, 7.3f); });
    fill_shader(canvas, 0, 0, 15, 15, [](float x, float y) {
        if (!in_circle(x, y, 7.5f, 7.5f, 6.4f))
            return Rgba{0, 0, 0, 0};
        return mix(rgb(255, 80, 70), rgb(200, 0, 0), std::clamp((x + y - 4.0f) / 20.0f, 0.0f, 1.0f));
    });
    fill_shape(canvas, rgb(255, 255, 255), 0, 0, 15, 15, [](float x, float y) {
        // The white bar covers columns 3 to 11 of rows 6 to 8.
        return in_rect(x, y, 3, 6, 12, 9);
    });
    return resolve_canvas(canvas);
}

Picture draw_hero_icon()
{
    // Pixel art, one character per pixel.
    static const std::vector<const char *> rows = {
        "......kkkkk.....",
        "....kkhhhhhkk...",
        "...khhhhhhhhhk..",
        "..khhhhhhhhhhhk.",
        "..kRRRRRRRRRRRkk",
        "..kRRRRRRRRRRRRk",
        "..khssssssssshkR",
        "..khsksssssksh.k",
        "..khsksssssksh..",
        "..kssssssssssk..",
        "...kssskkksssk..",
        "....kssssssk....",
        "....kkkssskk....",
        "..kkBBBRRRBBBkk.",
        ".kBBBBBRRRBBBBBk",
        ".kBBkBBBRBBBkBBk",
        ".kssk.BBBBB.kssk",
        ".kssk.BBBBB.kssk",
        "..kk.kYYYYYk.kk.",
        ".....kPPPPPPk...",
        ".....kPPPPPPPk..",
        ".....kPPkkPPPk..",
        ".....kPPk.kPPk..",
        ".....kPPk.kPPk..",
        ".....kPPk.kPPk..",
        ".....kPPk.kPPk..",
        "....kDDDk.kDDDk.",
        "...kDDDDk.kDDDDk",
        "...kkkkkk.kkkkkk",
    };
    // Maps each letter used in the rows to its colour.
    return picture_from_rows(rows, {
        {'k', rgb(28, 20, 24)},     // outline
        {'h', rgb(120, 64, 24)},    // hair
        {'R', rgb(220, 30, 30)},    // headband and shirt stripe
        {'s', rgb(250, 200, 150)},  // skin
        {'w', rgb(255, 255, 255)},  // eye glint
        {'B', rgb(40, 110, 220)},   // shirt
        {'Y', rgb(250, 200, 40)},   // belt
        {'P', rgb(60, 60, 90)},     // trousers
        {'D', rgb(120, 60, 30)},    // boots
    });
}
