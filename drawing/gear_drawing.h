// The drawing of a found design: both gears in mesh at true size with
// their bores, pitch circles, centre marks and a French title block, as an
// SVG or an R12 DXF file, whole in memory. The same design gives the same
// bytes in every build. Portable.
#ifndef DENTOPLEX_GEAR_DRAWING_H
#define DENTOPLEX_GEAR_DRAWING_H

#include <cstddef>

#include "calc/design_procedure.h"

enum DrawingFormat { drawing_svg, drawing_dxf };

struct DrawingFile {
    char *bytes;   // malloc'd
    size_t size;
};

// No file passes this size: CAD programs and laser cutters choke on more,
// and the calculator finds designs of any tooth count at pressure angles
// near zero.
const size_t drawing_size_limit = 10000000;

enum DrawingOutcome { drawing_made, drawing_too_large, drawing_out_of_memory };

// What the program says when a drawing would pass the limit.
extern const char drawing_too_large_message[];

// run->outcome must be design_found. Nothing is made (file empty) unless
// the outcome is drawing_made.
DrawingOutcome make_gear_drawing(const DesignRun *run, DrawingFormat format, DrawingFile *file);
void free_gear_drawing(DrawingFile *file);

// "engrenages-z15-z36-m3.svg": the counts and the module as the result
// fields show them.
const size_t drawing_file_name_size = 80;
void gear_drawing_file_name(const DesignRun *run, DrawingFormat format, char name[drawing_file_name_size]);

#endif
