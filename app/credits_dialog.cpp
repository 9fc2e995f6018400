// The credits dialog: only " Ok je vote !" closes it.
#include "app/credits_dialog.h"

#include "resources/dialog_icons.h"
#include "resources/resource_ids.h"

// Sets the dialog's icon, its caption and the images of its two buttons, all from this process's
// own module.
static void init_credits_dialog(HWND dialog)
{
    HINSTANCE instance = GetModuleHandleA(NULL);
    set_dialog_icon(dialog, instance, ICON_GROUP_CHIP);
    SetWindowTextA(dialog, "Votez ZUZ KX737 !!!");
    set_button_image(dialog, instance, IDC_NEVER, ICON_GROUP_SMILE, 15, 15);
    set_button_image(dialog, instance, IDC_VOTE, ICON_GROUP_COOL, 15, 15);
}

INT_PTR CALLBACK credits_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        init_credits_dialog(dialog);
        return TRUE;
    case WM_COMMAND:
        // Only notification code 0 (a button click or a menu command) acts; every other
        // notification is still answered as handled.
        if (HIWORD(wparam) != 0)
            return TRUE;
        // Only IDC_VOTE ends the dialog, with result 1. IDC_NEVER shows an error box and leaves
        // the dialog open. Any other id does nothing, including the cancel that Escape sends.
        if (LOWORD(wparam) == IDC_VOTE)
            EndDialog(dialog, 1);
        else if (LOWORD(wparam) == IDC_NEVER)
            MessageBoxA(dialog, " Désolé mais ce bouton est en panne veuillez utiliser l'autre bouton ;o)",
                        "Non Merci !", MB_ICONERROR);
        return TRUE;
    case WM_CLOSE:
        // Closing from the title bar or the system menu only shows a warning, and returning TRUE
        // keeps the dialog open.
        MessageBoxA(dialog,
                    " Tu croyais pouvoir quitter cette fenêtre sans VOTAI ? et bien désolé mais c'est raté...",
                    "Petit malin...", MB_ICONWARNING);
        return TRUE;
    default:
        // FALSE leaves every other message to the dialog manager.
        return FALSE;
    }
}
