// The riddle dialog (template 102).
#ifndef DENTOPLEX_RIDDLE_DIALOG_H
#define DENTOPLEX_RIDDLE_DIALOG_H

#include <windows.h>

INT_PTR CALLBACK riddle_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

#endif
