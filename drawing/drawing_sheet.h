// A drawing sheet as the two writers see it: a size, layers, and what lies
// on them (closed polylines, circles, lines, texts). Coordinates in
// millimetres, y up, origin at the sheet's lower left corner; the SVG
// writer turns y down itself. Portable.
#ifndef DENTOPLEX_DRAWING_SHEET_H
#define DENTOPLEX_DRAWING_SHEET_H

// The one broken line type: a thin chain line (dash, gap, dot, gap), mm,
// as drawings show pitch circles.
const int sheet_dash_count = 4;
const double sheet_dashes[sheet_dash_count] = {6.0, 1.5, 0.5, 1.5};

struct SheetLayer {
    const char *name;   // ASCII, no spaces
    int colour;         // AutoCAD colour index: 1 red, 3 green, 5 blue, 7 black, 8 grey
    double pen;         // stroke width, mm (the SVG's; R12 has no line weights)
    bool dashed;        // drawn with sheet_dashes
    bool filled;        // its polylines shaded (the SVG's)
};

// Closed: the last point joins the first. Points borrowed, not owned.
struct SheetPolyline {
    int layer;
    const double *x;
    const double *y;
    int count;
    // Circles of the same layer cut out of the shading (a gear's bore).
    int hole_circle;   // index into Sheet::circles, or -1
};

struct SheetCircle {
    int layer;
    double x, y, radius;
};

struct SheetLine {
    int layer;
    double x0, y0, x1, y1;
};

enum SheetAnchor { anchor_left, anchor_centre, anchor_right };

// One line of text, its baseline at y; x is its left end, middle or right
// end by the anchor.
struct SheetText {
    int layer;
    const char *text;   // Windows-1252, borrowed
    double x, y, height;
    SheetAnchor anchor;
};

const int sheet_polyline_limit = 2;
const int sheet_circle_limit = 8;
const int sheet_line_limit = 16;
const int sheet_text_limit = 48;

struct Sheet {
    double width, height;   // mm
    const char *title;      // Windows-1252, borrowed
    const SheetLayer *layers;
    int layer_count;
    SheetPolyline polylines[sheet_polyline_limit];
    int polyline_count;
    SheetCircle circles[sheet_circle_limit];
    int circle_count;
    SheetLine lines[sheet_line_limit];
    int line_count;
    SheetText texts[sheet_text_limit];
    int text_count;
};

#endif
