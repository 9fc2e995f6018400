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

// run->outcome must be design_found. False for want of memory.
bool make_gear_drawing(const DesignRun *run, DrawingFormat format, DrawingFile *file);
void free_gear_drawing(DrawingFile *file);

// "engrenages-z15-z36-m3.svg": the counts and the module as the result
// fields show them.
const size_t drawing_file_name_size = 80;
void gear_drawing_file_name(const DesignRun *run, DrawingFormat format, char name[drawing_file_name_size]);

#endif
