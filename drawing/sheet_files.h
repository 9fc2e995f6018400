// A sheet written out as an SVG (true size, UTF-8) or as an R12 DXF
// (ASCII, Windows-1252 texts, 1 unit = 1 mm). Both append to the buffer and
// return false when it ran out of memory. Portable.
#ifndef DENTOPLEX_SHEET_FILES_H
#define DENTOPLEX_SHEET_FILES_H

#include "drawing/drawing_sheet.h"
#include "drawing/sheet_text.h"

bool write_svg_sheet(const Sheet *sheet, ByteBuffer *out);
bool write_dxf_sheet(const Sheet *sheet, ByteBuffer *out);

#endif
