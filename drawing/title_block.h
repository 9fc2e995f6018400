// The drawing's title block: what was asked and what was found, in French,
// as lines of Windows-1252 text. Numbers with a decimal comma; the typed
// inputs as the calculator writes them. Portable.
#ifndef DENTOPLEX_TITLE_BLOCK_H
#define DENTOPLEX_TITLE_BLOCK_H

#include <cstddef>

#include "calc/design_procedure.h"
#include "drawing/gear_pair.h"

const int title_line_limit = 28;
const size_t title_line_size = 96;

struct TitleBlock {
    char heading[title_line_size];   // the program and the sheet's name
    char line[title_line_limit][title_line_size];
    int count;
};

// run->outcome must be design_found; pair is describe_pair's of it.
void write_title_block(const DesignRun *run, const GearPair *pair, TitleBlock *block);

#endif
