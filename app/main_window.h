// The main window: the calculator's form, a modeless dialog (template 100).
#ifndef DENTOPLEX_MAIN_WINDOW_H
#define DENTOPLEX_MAIN_WINDOW_H

#include <windows.h>

// Set once at start-up; the riddle and the award flow write to the status
// line (control 205) through it.
extern HWND main_window;

INT_PTR CALLBACK main_dialog_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

#endif
