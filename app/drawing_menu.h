// The animated panel's context menu and the saving of the gear drawing it
// offers: the Save dialog, the file written whole, a box on failure.
#ifndef DENTOPLEX_DRAWING_MENU_H
#define DENTOPLEX_DRAWING_MENU_H

#include <windows.h>

// Lets the panel take the keyboard focus by Tab, so that Shift+F10 and the
// menu key open its menu. The focus still starts where the template puts it.
void make_panel_reachable(HWND main_window);

// Answers a WM_CONTEXTMENU that reached the main window: the menu when it
// came up from the panel (or its frame), at the pointer or, from the
// keyboard, at the panel's centre. False for any other window's.
bool show_panel_menu(HWND main_window, HWND clicked, LPARAM position);

#endif
