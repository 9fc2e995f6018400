// SVG 1.1 at true size: the viewBox in millimetres, y down.
#include "drawing/sheet_files.h"

// Windows-1252's 0x80..0x9F; its five unassigned bytes become U+FFFD.
static const unsigned short cp1252_high[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

// The shading of filled layers.
static const char shading[] = "#e4e4e4";

// Maps the layer's AutoCAD colour index to an SVG colour: 1 red, 3 green, 5 blue and 8 grey. Any
// other index draws black.
static const char *colour_of(int aci)
{
    switch (aci) {
    case 1: return "#d00000";
    case 3: return "#008a00";
    case 5: return "#0030d0";
    case 8: return "#808080";
    default: return "#000000";
    }
}

// Windows-1252 text as UTF-8 character data, markup characters escaped.
static void append_xml_text(ByteBuffer *out, const char *text)
{
    for (const unsigned char *at = (const unsigned char *)text; *at; at++) {
        unsigned code = *at;
        // Bytes from 0xA0 to 0xFF are the same code points in Windows-1252 and Unicode, so only
        // 0x80..0x9F need the table.
        if (code >= 0x80 && code < 0xA0)
            code = cp1252_high[code - 0x80];
        if (code == '&')
            append_text(out, "&amp;");
        else if (code == '<')
            append_text(out, "&lt;");
        else if (code == '>')
            append_text(out, "&gt;");
        else if (code == '"')
            append_text(out, "&quot;");
        else if (code < 0x20)
            append_text(out, " ");   // XML 1.0 allows no other controls
        else if (code < 0x80) {
            char c = (char)code;
            append_bytes(out, &c, 1);
        } else {
            char utf8[3];
            int length;
            // Every code here is below 0x10000 (the table's largest is 0xFFFD), so two or three
            // UTF-8 bytes suffice. For example, 0xE9 becomes C3 A9 and 0x20AC becomes E2 82 AC.
            if (code < 0x800) {
                utf8[0] = (char)(0xC0 | code >> 6);
                utf8[1] = (char)(0x80 | (code & 0x3F));
                length = 2;
            } else {
                utf8[0] = (char)(0xE0 | code >> 12);
                utf8[1] = (char)(0x80 | ((code >> 6) & 0x3F));
                utf8[2] = (char)(0x80 | (code & 0x3F));
                length = 3;
            }
            append_bytes(out, utf8, length);
        }
    }
}

// The one place the sheet's y-up becomes the SVG's y-down.
static double svg_y(const Sheet *sheet, double y)
{
    // With a sheet height of 297, a point at y 10 lands at SVG y 287.
    return sheet->height - y;
}

static void append_point(ByteBuffer *out, const Sheet *sheet, double x, double y)
{
    append_millimetres(out, x);
    append_text(out, " ");
    append_millimetres(out, svg_y(sheet, y));
}

static void append_attribute(ByteBuffer *out, const char *name, double millimetres)
{
    append_text(out, " ");
    append_text(out, name);
    append_text(out, "=\"");
    append_millimetres(out, millimetres);
    append_text(out, "\"");
}

static void append_polyline(ByteBuffer *out, const Sheet *sheet, const SheetPolyline *polyline)
{
    // `polyline->layer` must index `sheet->layers`; the layer is read only for its fill.
    const SheetLayer *layer = &sheet->layers[polyline->layer];
    // The first point follows M, the second is prefixed with L, and later points are
    // space-separated as implicit line-tos, then Z closes the path. Three points give "M0 297L10
    // 297 10 287Z".
    append_text(out, "<path d=\"M");
    for (int k = 0; k < polyline->count; k++) {
        if (k == 1)
            append_text(out, "L");
        else if (k > 1)
            append_text(out, " ");
        append_point(out, sheet, polyline->x[k], polyline->y[k]);
    }
    append_text(out, "Z");
    // A hole adds a second closed subpath, so the evenodd fill leaves the disc inside it unfilled.
    // A single arc cannot start and end at the same point, so the path moves to x + r, arcs to x −
    // r, then arcs back. The flags "0 1 0" mean no rotation, large arc and sweep 0.
    if (polyline->hole_circle >= 0) {
        const SheetCircle *hole = &sheet->circles[polyline->hole_circle];
        // Two half circles.
        for (int half = 0; half < 3; half++) {
            double sign = half == 1 ? -1 : 1;
            append_text(out, half == 0 ? "M" : "A");
            if (half > 0) {
                append_millimetres(out, hole->radius);
                append_text(out, " ");
                append_millimetres(out, hole->radius);
                append_text(out, " 0 1 0 ");
            }
            append_point(out, sheet, hole->x + sign * hole->radius, hole->y);
        }
        append_text(out, "Z");
    }
    append_text(out, "\"");
    // Unfilled polylines keep the `fill="none"` of the layer's group.
    if (layer->filled) {
        append_text(out, " fill=\"");
        append_text(out, shading);
        append_text(out, "\" fill-rule=\"evenodd\"");
    }
    append_text(out, "/>\n");
}

static void append_circle(ByteBuffer *out, const Sheet *sheet, const SheetCircle *circle)
{
    append_text(out, "<circle");
    append_attribute(out, "cx", circle->x);
    append_attribute(out, "cy", svg_y(sheet, circle->y));
    append_attribute(out, "r", circle->radius);
    append_text(out, "/>\n");
}

static void append_line(ByteBuffer *out, const Sheet *sheet, const SheetLine *line)
{
    append_text(out, "<line");
    append_attribute(out, "x1", line->x0);
    append_attribute(out, "y1", svg_y(sheet, line->y0));
    append_attribute(out, "x2", line->x1);
    append_attribute(out, "y2", svg_y(sheet, line->y1));
    append_text(out, "/>\n");
}

static void append_sheet_text(ByteBuffer *out, const Sheet *sheet, const SheetText *text)
{
    // `text->anchor` must be 0, 1 or 2 to index this table.
    static const char *const anchors[] = {"start", "middle", "end"};
    append_text(out, "<text");
    append_attribute(out, "x", text->x);
    append_attribute(out, "y", svg_y(sheet, text->y));
    // The font size is the text height in millimetres, since a user unit is one millimetre.
    append_attribute(out, "font-size", text->height);
    append_text(out, " text-anchor=\"");
    append_text(out, anchors[text->anchor]);
    append_text(out, "\">");
    append_xml_text(out, text->text);
    append_text(out, "</text>\n");
}

// Elements are painted in document order: a white background, then one group per layer in layer
// order. Within a group come polylines, circles, lines and then texts, so later layers, and texts,
// are drawn over earlier ones.
bool write_svg_sheet(const Sheet *sheet, ByteBuffer *out)
{
    append_text(out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"");
    append_text(out, " width=\"");
    append_millimetres(out, sheet->width);
    append_text(out, "mm\" height=\"");
    append_millimetres(out, sheet->height);
    // The viewBox matches the width and height in millimetres, which makes one user unit one
    // millimetre at true size.
    append_text(out, "mm\" viewBox=\"0 0 ");
    append_millimetres(out, sheet->width);
    append_text(out, " ");
    append_millimetres(out, sheet->height);
    append_text(out, "\">\n<title>");
    append_xml_text(out, sheet->title);
    append_text(out, "</title>\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n");
    for (int index = 0; index < sheet->layer_count; index++) {
        const SheetLayer *layer = &sheet->layers[index];
        append_text(out, "<g id=\"");
        append_text(out, layer->name);
        append_text(out, "\" fill=\"none\" stroke=\"");
        append_text(out, colour_of(layer->colour));
        append_text(out, "\"");
        // The pen is a stroke width in millimetres, inherited by every element of the group.
        append_attribute(out, "stroke-width", layer->pen);
        append_text(out, " stroke-linejoin=\"round\"");
        if (layer->dashed) {
            append_text(out, " stroke-dasharray=\"");
            // Every dashed layer uses the same `sheet_dashes` pattern, in millimetres.
            for (int k = 0; k < sheet_dash_count; k++) {
                if (k)
                    append_text(out, " ");
                append_millimetres(out, sheet_dashes[k]);
            }
            append_text(out, "\"");
        }
        append_text(out, ">\n");
        for (int k = 0; k < sheet->polyline_count; k++)
            if (sheet->polylines[k].layer == index)
                append_polyline(out, sheet, &sheet->polylines[k]);
        for (int k = 0; k < sheet->circle_count; k++)
            if (sheet->circles[k].layer == index)
                append_circle(out, sheet, &sheet->circles[k]);
        for (int k = 0; k < sheet->line_count; k++)
            if (sheet->lines[k].layer == index)
                append_line(out, sheet, &sheet->lines[k]);
        // The inner group is opened only when this layer has at least one text. It is needed
        // because the outer group's `fill="none"` and stroke would otherwise render the glyphs as
        // outlines.
        bool texts = false;
        for (int k = 0; k < sheet->text_count; k++)
            texts = texts || sheet->texts[k].layer == index;
        if (texts) {
            append_text(out, "<g stroke=\"none\" fill=\"");
            append_text(out, colour_of(layer->colour));
            append_text(out, "\" font-family=\"DejaVu Sans, Arial, sans-serif\" xml:space=\"preserve\">\n");
            for (int k = 0; k < sheet->text_count; k++)
                if (sheet->texts[k].layer == index)
                    append_sheet_text(out, sheet, &sheet->texts[k]);
            append_text(out, "</g>\n");
        }
        append_text(out, "</g>\n");
    }
    append_text(out, "</svg>\n");
    // `failed` sticks once set, so this reports any failure from the whole write.
    return !out->failed;
}
