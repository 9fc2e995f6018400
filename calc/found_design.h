// The last press of "Générer !" that found a design (a module with whole
// tooth counts): what the gear drawing is made from. Portable.
#ifndef DENTOPLEX_FOUND_DESIGN_H
#define DENTOPLEX_FOUND_DESIGN_H

#include "calc/design_procedure.h"

struct FoundDesign {
    bool found;      // false until the first design is found
    DesignRun run;
};

extern FoundDesign found_design;

// Kept when the run found a design (true); other runs leave the last one.
bool keep_found_design(const DesignRun *run);

#endif
