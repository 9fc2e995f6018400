/*
 * A build without the riddle: the key-stream reset does nothing, and the dialog swallows commands
 * and closes only on WM_CLOSE.
 */
#include "riddle/key_stream.h"
#include "riddle/riddle_dialog.h"

void key_stream_reset(void) {}

INT_PTR CALLBACK riddle_dialog_proc(HWND dialog, UINT message, WPARAM, LPARAM)
{
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message == WM_CLOSE) {
        EndDialog(dialog, 1);
        return TRUE;
    }
    return message == WM_COMMAND;
}
