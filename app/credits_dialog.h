// The credits dialog (template 101): vote for the list, or else.
#ifndef DENTOPLEX_CREDITS_DIALOG_H
#define DENTOPLEX_CREDITS_DIALOG_H

#include <windows.h>

INT_PTR CALLBACK credits_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

#endif
