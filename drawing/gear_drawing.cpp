/*
 * Builds the drawing of a found design in memory. It describes the gear pair and estimates the
 * outline point count from one tooth of each gear, refusing early when that estimate alone would
 * pass the size limit. It then lays out both gears in mesh with the title block and hands the
 * sheet to the SVG or DXF writer, which fills a size-limited buffer. DrawingWork owns the title
 * text and the moved outline coordinates that the sheet only points into, so it is freed only
 * after the writer returns.
 */
#include "drawing/gear_drawing.h"

#include <cstdlib>
#include <cstring>

#include "drawing/drawing_sheet.h"
#include "drawing/exact_maths.h"
#include "drawing/gear_outline.h"
#include "drawing/gear_pair.h"
#include "drawing/sheet_files.h"
#include "drawing/title_block.h"

// Each value indexes drawing_layers, so drawing_layer_count must stay last to size that table.
enum DrawingLayer {
    layer_pinion_outline, layer_pinion_bore, layer_wheel_outline, layer_wheel_bore,
    layer_pitch_circles, layer_axes, layer_title_block, drawing_layer_count
};

// Drawn in this order: the shaded gears under everything else.
static const SheetLayer drawing_layers[drawing_layer_count] = {
    {"PIGNON_CONTOUR", 7, 0.35, false, true},
    {"PIGNON_ALESAGE", 1, 0.35, false, false},
    {"ROUE_CONTOUR", 7, 0.35, false, true},
    {"ROUE_ALESAGE", 1, 0.35, false, false},
    {"CERCLES_PRIMITIFS", 3, 0.18, true, false},
    {"AXES", 8, 0.18, false, false},
    {"CARTOUCHE", 7, 0.25, false, false},
};
// These three tables are indexed by gear k: 0 is the pinion, 1 the wheel.
static const int outline_layers[2] = {layer_pinion_outline, layer_wheel_outline};
static const int bore_layers[2] = {layer_pinion_bore, layer_wheel_bore};
static const char *const gear_captions[2] = {"Pignon", "Roue"};

// Sheet layout, mm.
static const double margin = 10;
static const double title_gap = 10;        // between the gears and the title block
static const double heading_height = 3.5;
static const double text_height = 2.5;
static const double line_pitch = 1.6;      // baseline to baseline, in text heights
static const double character_width = 0.62;  // a wide estimate, in text heights
static const double title_padding = 3;
static const double caption_gap = 4;       // tip circle to the caption's cap height

// Everything the sheet borrows, kept until the file is written.
struct DrawingWork {
    GearPair pair;
    TitleBlock title;
    // Moved outline coordinates of gear k, which sheet.polylines[k] points into; they stay null
    // until place_outline allocates them.
    double *x[2];
    double *y[2];
    Sheet sheet;
};

static void add_line(Sheet *sheet, int layer, double x0, double y0, double x1, double y1)
{
    SheetLine *line = &sheet->lines[sheet->line_count++];
    *line = {layer, x0, y0, x1, y1};
}

static void add_circle(Sheet *sheet, int layer, double x, double y, double radius)
{
    sheet->circles[sheet->circle_count++] = {layer, x, y, radius};
}

static void add_text(Sheet *sheet, int layer, const char *text, double x, double y, double height, SheetAnchor anchor)
{
    sheet->texts[sheet->text_count++] = {layer, text, x, y, height, anchor};
}

static double larger(double a, double b)
{
    return a > b ? a : b;
}

// Up to the next whole millimetre.
static double whole_millimetres_up(double value)
{
    // The cast truncates: 123.2 gives 123, which is below 123.2, so the result is 124; 124.0 stays
    // 124.
    double whole = (double)(long long)value;
    return whole < value ? whole + 1 : whole;
}

// Gear k's outline turned into mesh and moved to its centre on the sheet.
static bool place_outline(DrawingWork *work, int k, double centre_x, double centre_y)
{
    GearOutline outline = {};
    if (!trace_gear_outline(&work->pair.gear[k], outline_tolerance, &outline))
        return false;
    // At least one element is asked for, so malloc never gets a zero size.
    work->x[k] = (double *)std::malloc(sizeof(double) * (outline.count ? outline.count : 1));
    work->y[k] = (double *)std::malloc(sizeof(double) * (outline.count ? outline.count : 1));
    if (!work->x[k] || !work->y[k]) {
        free_gear_outline(&outline);
        return false;
    }
    double s, c;
    // The outline is rotated by the pair's mesh turn, then translated, so the wheel's space faces
    // the pinion's tooth 0.
    exact_sin_cos(work->pair.turn[k], &s, &c);
    for (int v = 0; v < outline.count; v++) {
        work->x[k][v] = centre_x + (c * outline.x[v] - s * outline.y[v]);
        work->y[k][v] = centre_y + (s * outline.x[v] + c * outline.y[v]);
    }
    // The hole index stays -1 here; lay_out sets it once the bore circle exists.
    work->sheet.polylines[work->sheet.polyline_count++] =
        {outline_layers[k], work->x[k], work->y[k], outline.count, -1};
    free_gear_outline(&outline);
    return true;
}

static bool lay_out(const DesignRun *run, DrawingWork *work)
{
    Sheet *sheet = &work->sheet;
    const GearPair *pair = &work->pair;
    write_title_block(run, pair, &work->title);
    sheet->title = work->title.heading;
    sheet->layers = drawing_layers;
    sheet->layer_count = drawing_layer_count;

    // The gears' box, captions included.
    double tip[2] = {pair->gear[0].tip_radius, pair->gear[1].tip_radius};
    double reach = larger(tip[0], tip[1]);
    double gears_width = tip[0] + pair->centre_distance + tip[1];
    // Both tips reach the same height above and below the shared centre line, and the caption sits
    // under the lower one.
    double gears_height = 2 * reach + caption_gap + heading_height;

    // The heading counts in body-text characters, scaled by 3.5 / 2.5: a 20-character heading
    // counts as 28.
    size_t widest = std::strlen(work->title.heading) * heading_height / text_height;
    for (int k = 0; k < work->title.count; k++)
        if (std::strlen(work->title.line[k]) > widest)
            widest = std::strlen(work->title.line[k]);
    // For example, 40 characters give 40 × 2.5 × 0.62 + 6 = 68 mm.
    double title_width = widest * text_height * character_width + 2 * title_padding;
    // For example, 6 lines give (3.5 + 15) × 1.6 + 6 = 35.6 mm.
    double title_height = (heading_height + work->title.count * text_height) * line_pitch + 2 * title_padding;

    // Beside the gears or below them, whichever makes the smaller sheet.
    double beside_width = gears_width + title_gap + title_width;
    double beside_height = larger(gears_height, title_height);
    double below_width = larger(gears_width, title_width);
    double below_height = gears_height + title_gap + title_height;
    // The comparison is by area, and a tie puts the title beside the gears.
    bool beside = beside_width * beside_height <= below_width * below_height;
    sheet->width = whole_millimetres_up(2 * margin + (beside ? beside_width : below_width));
    sheet->height = whole_millimetres_up(2 * margin + (beside ? beside_height : below_height));

    // Y grows upward. Beside, the gears hang from the top margin; below, they sit above the title
    // block and its gap.
    double gears_bottom = beside ? sheet->height - margin - gears_height : margin + title_height + title_gap;
    double centre_y = gears_bottom + caption_gap + heading_height + reach;
    // The pinion's tip touches the left margin, and the wheel's centre lies centre_distance to its
    // right.
    double centre_x[2] = {margin + tip[0], margin + tip[0] + pair->centre_distance};
    double title_left = beside ? margin + gears_width + title_gap : margin;
    double title_top = beside ? sheet->height - margin : margin + title_height;

    // The two outlines are added in order to a sheet that starts with no polylines, so
    // polylines[k] is gear k's outline.
    for (int k = 0; k < 2; k++)
        if (!place_outline(work, k, centre_x[k], centre_y))
            return false;
    for (int k = 0; k < 2; k++) {
        const GearBlank *gear = &pair->gear[k];
        double bore_radius = pair->bore[k] / 2;
        // The outline takes the index of the bore circle added next, linking the tooth outline to
        // its hole.
        work->sheet.polylines[k].hole_circle = sheet->circle_count;
        add_circle(sheet, bore_layers[k], centre_x[k], centre_y, bore_radius);
        add_circle(sheet, layer_pitch_circles, centre_x[k], centre_y, gear->pitch_radius);
        // The centre mark reaches 40% of the way from the bore to the root circle.
        double arm = bore_radius + 0.4 * (gear->root_radius - bore_radius);
        add_line(sheet, layer_axes, centre_x[k] - arm, centre_y, centre_x[k] + arm, centre_y);
        add_line(sheet, layer_axes, centre_x[k], centre_y - arm, centre_x[k], centre_y + arm);
        // The baseline is caption_gap plus the heading height below the tip, so the caption's cap
        // height sits caption_gap under the tip circle.
        add_text(sheet, layer_title_block, gear_captions[k], centre_x[k], centre_y - tip[k] - caption_gap - heading_height,
                 heading_height, anchor_centre);
    }

    // The title block: framed, its heading ruled off.
    double right = title_left + title_width;
    double bottom = title_top - title_height;
    add_line(sheet, layer_title_block, title_left, title_top, right, title_top);
    add_line(sheet, layer_title_block, right, title_top, right, bottom);
    add_line(sheet, layer_title_block, right, bottom, title_left, bottom);
    add_line(sheet, layer_title_block, title_left, bottom, title_left, title_top);
    add_text(sheet, layer_title_block, work->title.heading, title_left + title_padding,
             title_top - title_padding - heading_height, heading_height, anchor_left);
    double rule = title_top - title_padding - heading_height * line_pitch;
    add_line(sheet, layer_title_block, title_left, rule, right, rule);
    for (int k = 0; k < work->title.count; k++) {
        double baseline = rule - text_height * (line_pitch * k + 1.3);
        add_text(sheet, layer_title_block, work->title.line[k], title_left + title_padding, baseline, text_height,
                 anchor_left);
    }
    return true;
}

const char drawing_too_large_message[] =
    "Ce plan dépasserait 10 Mo : les engrenages ont trop de dents pour un dessin "
    "que les logiciels de DAO et les découpeuses laser acceptent.";

// Each outline point takes at least this many bytes in either file ("x,y "
// of the SVG's smallest numbers): more points than the limit allows at
// that rate are refused before any is made.
static const long long least_bytes_a_point = 4;

DrawingOutcome make_gear_drawing(const DesignRun *run, DrawingFormat format, DrawingFile *file)
{
    // The file is cleared first, so every failure return leaves it empty.
    file->bytes = nullptr;
    file->size = 0;
    // calloc zeroes the counts and the outline pointers, so the cleanup frees work safely even
    // when place_outline never ran.
    DrawingWork *work = (DrawingWork *)std::calloc(1, sizeof *work);
    if (!work)
        return drawing_out_of_memory;
    describe_pair(run, &work->pair);
    long long points = 0;
    for (int k = 0; k < 2; k++) {
        long long count = gear_outline_point_count(&work->pair.gear[k], outline_tolerance);
        // A negative count means tracing a tooth ran out of memory.
        if (count < 0) {
            std::free(work);
            return drawing_out_of_memory;
        }
        points += count;
    }
    // With the 10,000,000-byte limit, more than 2,500,000 points are refused before any outline is
    // built.
    if (points * least_bytes_a_point > (long long)drawing_size_limit) {
        std::free(work);
        return drawing_too_large;
    }

    ByteBuffer out = {};
    // The writers stop at this limit and set too_large instead of growing the buffer further.
    out.limit = drawing_size_limit;
    bool made = lay_out(run, work);
    if (made)
        made = format == drawing_svg ? write_svg_sheet(&work->sheet, &out) : write_dxf_sheet(&work->sheet, &out);
    // Outline arrays are freed only after writing, since the sheet's polylines point into them.
    for (int k = 0; k < 2; k++) {
        std::free(work->x[k]);
        std::free(work->y[k]);
    }
    std::free(work);
    if (!made) {
        // Any failure not flagged too_large, including a failed layout, is reported as out of
        // memory.
        DrawingOutcome outcome = out.too_large ? drawing_too_large : drawing_out_of_memory;
        free_bytes(&out);
        return outcome;
    }
    file->bytes = out.bytes;
    file->size = out.size;
    return drawing_made;
}

void free_gear_drawing(DrawingFile *file)
{
    // Nulling the pointer and size makes a repeated call harmless.
    std::free(file->bytes);
    file->bytes = nullptr;
    file->size = 0;
}

void gear_drawing_file_name(const DesignRun *run, DrawingFormat format, char name[drawing_file_name_size])
{
    // The teeth counts and the module are taken as text from result_text entries 4, 5 and 3.
    const char *const pieces[] = {"engrenages-z", run->result_text[4], "-z", run->result_text[5],
                                  "-m", run->result_text[3], format == drawing_svg ? ".svg" : ".dxf"};
    size_t length = 0;
    // Copying stops one short of the buffer, so a long name is cut but always terminated.
    for (const char *piece : pieces)
        for (const char *at = piece; *at && length < drawing_file_name_size - 1; at++)
            name[length++] = *at;
    name[length] = '\0';
}
