// DXF R12 (AC1009), ASCII. Lines end in CR LF, as AutoCAD writes them on
// Windows, where most files of this program are opened: every reader takes
// CR LF, while some older Windows tools show an LF-only file as one line.
#include "drawing/sheet_files.h"

static const char line_end[] = "\r\n";
// The line type name of unbroken layers, written both as the LTYPE table entry and as the line
// type of layer 0 and of every undashed layer, so the two must stay one string.
static const char continuous[] = "CONTINUOUS";
// The dashed line type's name; dashed layers refer to it by this string, so renaming it here
// renames both the table entry and the references.
static const char chain[] = "MIXTE";

// One group: its code right-aligned in three columns, then its value.
static void append_code(ByteBuffer *out, int code)
{
    // Pads to three columns: code 8 becomes "  8", code 40 " 40", and code 100 or more gets no
    // padding.
    if (code < 10)
        append_text(out, "  ");
    else if (code < 100)
        append_text(out, " ");
    append_integer(out, code);
    append_text(out, line_end);
}

static void group_text(ByteBuffer *out, int code, const char *value)
{
    append_code(out, code);
    append_text(out, value);
    append_text(out, line_end);
}

static void group_integer(ByteBuffer *out, int code, long long value)
{
    append_code(out, code);
    append_integer(out, value);
    append_text(out, line_end);
}

static void group_millimetres(ByteBuffer *out, int code, double value)
{
    append_code(out, code);
    append_millimetres(out, value);
    append_text(out, line_end);
}

// A point's 10/20/30 groups (or 11/21/31 with offset 1); z when asked.
static void group_point(ByteBuffer *out, int offset, double x, double y, bool with_z)
{
    // Code 10, 20 or 30 plus the offset, so offset 1 gives the second point's 11, 21, 31; z is
    // always written as 0.
    group_millimetres(out, 10 + offset, x);
    group_millimetres(out, 20 + offset, y);
    if (with_z)
        group_millimetres(out, 30 + offset, 0);
}

// A header variable: its $ name under code 9, then a point with z.
static void header_point(ByteBuffer *out, const char *name, double x, double y)
{
    group_text(out, 9, name);
    group_point(out, 0, x, y, true);
}

// Every entity, including each VERTEX and the SEQEND, starts with its type under code 0 and its
// layer's name under 8; the layer index must lie within sheet->layers.
static void begin_entity(ByteBuffer *out, const Sheet *sheet, const char *kind, int layer)
{
    group_text(out, 0, kind);
    group_text(out, 8, sheet->layers[layer].name);
}

static void append_header(ByteBuffer *out, const Sheet *sheet)
{
    group_text(out, 0, "SECTION");
    group_text(out, 2, "HEADER");
    group_text(out, 9, "$ACADVER");
    group_text(out, 1, "AC1009");
    group_text(out, 9, "$DWGCODEPAGE");
    group_text(out, 3, "ANSI_1252");
    // The extents are points with z, while the limits are 2D points without a 30 group.
    header_point(out, "$INSBASE", 0, 0);
    header_point(out, "$EXTMIN", 0, 0);
    header_point(out, "$EXTMAX", sheet->width, sheet->height);
    group_text(out, 9, "$LIMMIN");
    group_point(out, 0, 0, 0, false);
    group_text(out, 9, "$LIMMAX");
    group_point(out, 0, sheet->width, sheet->height, false);
    group_text(out, 0, "ENDSEC");
}

static void append_tables(ByteBuffer *out, const Sheet *sheet)
{
    group_text(out, 0, "SECTION");
    group_text(out, 2, "TABLES");

    group_text(out, 0, "TABLE");
    group_text(out, 2, "LTYPE");
    // Code 70 gives the number of entries in the table: the unbroken type and the chain.
    group_integer(out, 70, 2);
    group_text(out, 0, "LTYPE");
    group_text(out, 2, continuous);
    group_integer(out, 70, 0);
    group_text(out, 3, "Solid line");
    group_integer(out, 72, 65);
    group_integer(out, 73, 0);
    group_millimetres(out, 40, 0);
    group_text(out, 0, "LTYPE");
    group_text(out, 2, chain);
    group_integer(out, 70, 0);
    group_text(out, 3, "Trait mixte fin ____ . ____ .");
    group_integer(out, 72, 65);
    // With the dashes 6, 1.5, 0.5, 1.5 the pattern is 9.5 mm long, written as 6, -1.5, 0.5, -1.5,
    // since code 49 gives gaps as negative lengths.
    group_integer(out, 73, sheet_dash_count);
    double length = 0;
    for (int k = 0; k < sheet_dash_count; k++)
        length += sheet_dashes[k];
    group_millimetres(out, 40, length);
    for (int k = 0; k < sheet_dash_count; k++)   // gaps negative
        group_millimetres(out, 49, k % 2 ? -sheet_dashes[k] : sheet_dashes[k]);
    group_text(out, 0, "ENDTAB");

    group_text(out, 0, "TABLE");
    group_text(out, 2, "LAYER");
    // One more than the sheet's layers, for layer 0, which is always written, colour 7 and
    // unbroken.
    group_integer(out, 70, sheet->layer_count + 1);
    group_text(out, 0, "LAYER");
    group_text(out, 2, "0");
    group_integer(out, 70, 0);
    group_integer(out, 62, 7);
    group_text(out, 6, continuous);
    for (int index = 0; index < sheet->layer_count; index++) {
        const SheetLayer *layer = &sheet->layers[index];
        group_text(out, 0, "LAYER");
        group_text(out, 2, layer->name);
        group_integer(out, 70, 0);
        group_integer(out, 62, layer->colour);
        group_text(out, 6, layer->dashed ? chain : continuous);
    }
    group_text(out, 0, "ENDTAB");

    group_text(out, 0, "TABLE");
    group_text(out, 2, "STYLE");
    // A single text style; the fixed height of 0 lets each TEXT carry its own height under code
    // 40.
    group_integer(out, 70, 1);
    group_text(out, 0, "STYLE");
    group_text(out, 2, "STANDARD");
    group_integer(out, 70, 0);
    group_millimetres(out, 40, 0);
    group_millimetres(out, 41, 1);
    group_millimetres(out, 50, 0);
    group_integer(out, 71, 0);
    group_millimetres(out, 42, 2.5);
    group_text(out, 3, "txt");
    group_text(out, 4, "");
    group_text(out, 0, "ENDTAB");

    group_text(out, 0, "ENDSEC");
}

static void append_entities(ByteBuffer *out, const Sheet *sheet)
{
    group_text(out, 0, "SECTION");
    group_text(out, 2, "ENTITIES");
    // Entities go out by kind, polylines, circles, lines, then texts, whatever order the sheet was
    // filled in.
    for (int k = 0; k < sheet->polyline_count; k++) {
        const SheetPolyline *polyline = &sheet->polylines[k];
        begin_entity(out, sheet, "POLYLINE", polyline->layer);
        // Code 66 set to 1 says VERTEX entities follow; the polyline's own point is a placeholder
        // at the origin.
        group_integer(out, 66, 1);
        group_point(out, 0, 0, 0, true);
        group_integer(out, 70, 1);   // closed
        for (int v = 0; v < polyline->count; v++) {
            begin_entity(out, sheet, "VERTEX", polyline->layer);
            group_point(out, 0, polyline->x[v], polyline->y[v], false);
        }
        // SEQEND closes the vertex sequence; a reader expects it after the last VERTEX.
        begin_entity(out, sheet, "SEQEND", polyline->layer);
    }
    for (int k = 0; k < sheet->circle_count; k++) {
        const SheetCircle *circle = &sheet->circles[k];
        begin_entity(out, sheet, "CIRCLE", circle->layer);
        group_point(out, 0, circle->x, circle->y, true);
        group_millimetres(out, 40, circle->radius);
    }
    for (int k = 0; k < sheet->line_count; k++) {
        const SheetLine *line = &sheet->lines[k];
        begin_entity(out, sheet, "LINE", line->layer);
        group_point(out, 0, line->x0, line->y0, true);
        group_point(out, 1, line->x1, line->y1, true);
    }
    for (int k = 0; k < sheet->text_count; k++) {
        const SheetText *text = &sheet->texts[k];
        begin_entity(out, sheet, "TEXT", text->layer);
        group_point(out, 0, text->x, text->y, true);
        group_millimetres(out, 40, text->height);
        group_text(out, 1, text->text);
        // Left-anchored text writes only its first point; for the others code 72 is 1 for centre
        // and 2 for right, and the alignment point repeats the same x and y.
        if (text->anchor != anchor_left) {
            // Justified text is placed by its alignment point.
            group_integer(out, 72, text->anchor == anchor_centre ? 1 : 2);
            group_point(out, 1, text->x, text->y, true);
        }
    }
    group_text(out, 0, "ENDSEC");
}

// Writes the header, the tables, then the entities, ended by EOF; the result is false when the
// buffer's failed flag is set by any of the appends.
bool write_dxf_sheet(const Sheet *sheet, ByteBuffer *out)
{
    append_header(out, sheet);
    append_tables(out, sheet);
    append_entities(out, sheet);
    group_text(out, 0, "EOF");
    return !out->failed;
}
