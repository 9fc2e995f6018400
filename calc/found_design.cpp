/*
 * Keeps a copy of the last DesignRun that found a design with positive tooth counts.
 */
#include "calc/found_design.h"

FoundDesign found_design;

bool keep_found_design(const DesignRun *run)
{
    if (run->outcome != design_found || run->gears.input_teeth <= 0 || run->gears.output_teeth <= 0)
        return false;
    found_design.run = *run;
    found_design.found = true;
    return true;
}
