// The riddle dialog (template 102) and its answer check.
#include "riddle/riddle_dialog.h"

#include <stdlib.h>

#include "resources/dialog_icons.h"
#include "resources/resource_ids.h"
#include "riddle/award_flow.h"
#include "riddle/riddle_reply.h"

static void set_status(HWND main, const char *text)
{
    SetDlgItemTextA(main, IDC_STATUS, text);
}

// The window whose status line the replies go to: the dialog's creation
// parameter, kept with the dialog.
static HWND status_window(HWND dialog)
{
    return (HWND)GetWindowLongPtrA(dialog, DWLP_USER);
}

static void init_riddle_dialog(HWND dialog, HWND main)
{
    SetWindowLongPtrA(dialog, DWLP_USER, (LONG_PTR)main);
    HINSTANCE instance = GetModuleHandleA(NULL);
    set_dialog_icon(dialog, instance, ICON_GROUP_QUESTION);
    SetWindowTextA(dialog, "Enigme ={)");
    set_button_image(dialog, instance, IDC_LOL, ICON_GROUP_SMILE, 15, 15);
    set_button_image(dialog, instance, IDC_KNOW_ANSWER, ICON_GROUP_COOL, 15, 15);
}

static const UINT box_styles[] = {0, MB_ICONWARNING, MB_ICONINFORMATION, MB_ICONERROR};

// Gives every reply; returns 1 when the dialog is to close.
int check_riddle_answer(HWND dialog, HWND main)
{
    int length = GetWindowTextLengthA(GetDlgItem(dialog, IDC_ANSWER));
    char *answer = (char *)malloc((size_t)(length > 0 ? length : 0) + 1);
    if (!answer)
        return 0;
    if (length < 1 || GetDlgItemTextA(dialog, IDC_ANSWER, answer, length + 1) <= 0)
        answer[0] = 0;
    RiddleReply reply;
    riddle_reply(answer, length, &reply);
    free(answer);

    if (reply.box != RIDDLE_BOX_NONE)
        MessageBoxA(dialog, reply.box_text, reply.box_caption, MB_OK | box_styles[reply.box] | MB_SETFOREGROUND);
    set_status(main, reply.status_text);
    if (!reply.award)
        return 0;
    award_baton(dialog, main);
    return 1;
}

INT_PTR CALLBACK riddle_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_INITDIALOG:
        init_riddle_dialog(dialog, (HWND)lparam);
        return TRUE;
    case WM_COMMAND:
        if (HIWORD(wparam) != 0)
            return TRUE;
        if (LOWORD(wparam) == IDC_KNOW_ANSWER) {
            if (check_riddle_answer(dialog, status_window(dialog)))
                SendMessageA(dialog, WM_CLOSE, 0, 0);
        } else if (LOWORD(wparam) == IDC_LOL) {
            set_status(status_window(dialog), riddle_lol_status);
            SendMessageA(dialog, WM_CLOSE, 0, 0);
        }
        return TRUE; // Escape's cancel command among others: the dialog stays
    case WM_CLOSE:
        EndDialog(dialog, 1);
        return TRUE;
    default:
        return FALSE;
    }
}
