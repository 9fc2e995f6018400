// The gear drawing's WebAssembly module, loaded by the page the first time
// a drawing is saved (drawing_cores.js): the design run again from the
// seven texts of the last found design, then its SVG or DXF file and its
// default name. Built without Emscripten's script glue (standalone), so
// the page's door loads it itself and the page's first visit never does.
#include <cstdint>
#include <cstdlib>

#include "calc/design_procedure.h"
#include "drawing/gear_drawing.h"

#define EXPORT extern "C" __attribute__((used, visibility("default")))

// The last file made, until the next one.
struct WebDrawing {
    DrawingFile file;
    char name[drawing_file_name_size];
};

static WebDrawing web_drawing;

EXPORT void *drawing_alloc(uint32_t size) { return malloc(size); }
EXPORT void drawing_free(void *block) { free(block); }

// texts: the seven input texts (Windows-1252, zero-terminated), in the
// form's order; format: a DrawingFormat (drawing_svg, drawing_dxf). 1 once
// the file is made, 0 when the texts find no design, -1 for want of
// memory, -2 when the file would pass the size limit (drawing_refusal()
// says so).
EXPORT int drawing_make(const char *const *texts, int format)
{
    free_gear_drawing(&web_drawing.file);
    web_drawing.file = DrawingFile{};
    web_drawing.name[0] = '\0';
    DesignRun run;
    run_design(texts, &run);
    if (run.outcome != design_found)
        return 0;
    DrawingFormat drawing_format = format == drawing_dxf ? drawing_dxf : drawing_svg;
    DrawingOutcome outcome = make_gear_drawing(&run, drawing_format, &web_drawing.file);
    if (outcome != drawing_made)
        return outcome == drawing_too_large ? -2 : -1;
    gear_drawing_file_name(&run, drawing_format, web_drawing.name);
    return 1;
}

EXPORT const char *drawing_bytes(void) { return web_drawing.file.bytes; }
EXPORT uint32_t drawing_size(void) { return (uint32_t)web_drawing.file.size; }
EXPORT const char *drawing_name(void) { return web_drawing.name; }
EXPORT const char *drawing_refusal(void) { return drawing_too_large_message; }
