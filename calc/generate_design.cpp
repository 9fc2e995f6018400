#include "calc/generate_design.h"

void generate_design(HWND) {}
