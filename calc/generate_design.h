// "Générer !": reads the main window's seven fields, runs the design and
// shows its results.
#ifndef DENTOPLEX_GENERATE_DESIGN_H
#define DENTOPLEX_GENERATE_DESIGN_H

#include <windows.h>

void generate_design(HWND main_window);

#endif
