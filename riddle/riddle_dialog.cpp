// The riddle dialog (template 102) and its answer check.
#include "riddle/riddle_dialog.h"

#include <stdlib.h>

#include "resources/dialog_icons.h"
#include "resources/resource_ids.h"
#include "riddle/award_flow.h"
#include "riddle/riddle_answer.h"

static const char too_short_text[] = "Stupid : Tu n'as rien entré...";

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
    // Stored first, because every later command finds the status line through this value.
    SetWindowLongPtrA(dialog, DWLP_USER, (LONG_PTR)main);
    HINSTANCE instance = GetModuleHandleA(NULL);
    set_dialog_icon(dialog, instance, ICON_GROUP_QUESTION);
    SetWindowTextA(dialog, "Enigme ={)");
    // Cached 15 by 15 images, shared with every other opening.
    set_button_image(dialog, instance, IDC_LOL, ICON_GROUP_SMILE, 15, 15);
    set_button_image(dialog, instance, IDC_KNOW_ANSWER, ICON_GROUP_COOL, 15, 15);
}

// Gives every reply; returns 1 when the dialog is to close.
int check_riddle_answer(HWND dialog, HWND main)
{
    int length = GetWindowTextLengthA(GetDlgItem(dialog, IDC_ANSWER));
    // Only the length is checked, before any read: a single character is refused like an empty
    // field, and the dialog stays open.
    if (length < 2) {
        MessageBoxA(dialog, too_short_text, "...", MB_OK | MB_ICONWARNING | MB_SETFOREGROUND);
        set_status(main, too_short_text);
        return 0;
    }
    char *answer = (char *)malloc((size_t)length + 1);
    // Without memory there is no reply at all, and the dialog stays open.
    if (!answer)
        return 0;
    // A failed read leaves an empty string, which is judged wrong.
    if (GetDlgItemTextA(dialog, IDC_ANSWER, answer, length + 1) <= 0)
        answer[0] = 0;
    RiddleVerdict verdict = judge_riddle_answer(answer);
    // Freed before replying; the award flow reads the field again by itself.
    free(answer);

    switch (verdict) {
    case RIDDLE_RIGHT:
        MessageBoxA(dialog,
                    "Bien joué vous avez gagné 1 baton !\nSelectionnez maintenant le fichier où est crypté "
                    "votre nombre de bâtons... Si vous n'en n'avez pas encore indiquez juste votre surnom "
                    "il sera stocké dans le fichier créée !",
                    "Contragulations !", MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
        set_status(main, "Bien joué vous avez gagné 1 bâton !");
        // The award's own outcome may replace this status text; the dialog closes whatever that
        // outcome is.
        award_baton(dialog, main);
        return 1;
    case RIDDLE_FORTY_TWO:
        set_status(main, "Eh oh c'est pas le ZUZ Algebox ici !");
        return 0;
    case RIDDLE_HAP:
        set_status(main, "Go R+V :hap:");
        return 0;
    default:
        MessageBoxA(dialog, "Mauvaise réponse...", "eh non...", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
        set_status(main, "Echec : Vous n'avez pas reussi à répondre...");
        return 0;
    }
}

INT_PTR CALLBACK riddle_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_INITDIALOG:
        init_riddle_dialog(dialog, (HWND)lparam);
        return TRUE;
    case WM_COMMAND:
        // A nonzero high word is a notification, such as a change in the edit field; only button
        // clicks (code 0) act.
        if (HIWORD(wparam) != 0)
            return TRUE;
        if (LOWORD(wparam) == IDC_KNOW_ANSWER) {
            // A right answer closes the dialog through WM_CLOSE once the award flow returns.
            if (check_riddle_answer(dialog, status_window(dialog)))
                SendMessageA(dialog, WM_CLOSE, 0, 0);
        } else if (LOWORD(wparam) == IDC_LOL) {
            set_status(status_window(dialog), "C'est tout ? pas de réponse plus constructive ?");
            SendMessageA(dialog, WM_CLOSE, 0, 0);
        }
        return TRUE; // Escape's cancel command among others: the dialog stays
    case WM_CLOSE:
        // Every way out ends with 1, so the caller cannot tell them apart.
        EndDialog(dialog, 1);
        return TRUE;
    default:
        // FALSE leaves the message to the dialog manager's default handling.
        return FALSE;
    }
}
