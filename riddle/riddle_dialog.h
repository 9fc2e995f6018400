// The riddle dialog (template 102).
#ifndef DENTOPLEX_RIDDLE_DIALOG_H
#define DENTOPLEX_RIDDLE_DIALOG_H

#include <windows.h>

// Opened with DialogBoxParamA, the main window as its parameter: the replies
// go to that window's status line.
INT_PTR CALLBACK riddle_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Checks the answer in field 206 and gives every reply, the award flow's
// included; returns 1 when the dialog is to close.
int check_riddle_answer(HWND dialog, HWND main_window);

#endif
