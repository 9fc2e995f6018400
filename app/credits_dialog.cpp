// The credits dialog: only " Ok je vote !" closes it.
#include "app/credits_dialog.h"

#include "resources/resource_ids.h"

static void init_credits_dialog(HWND dialog)
{
    HINSTANCE instance = GetModuleHandleA(NULL);
    HICON icon = LoadIconA(instance, MAKEINTRESOURCEA(ICON_GROUP_CHIP));
    SendMessageA(dialog, WM_SETICON, ICON_SMALL, (LPARAM)icon);
    SendMessageA(dialog, WM_SETICON, ICON_BIG, (LPARAM)icon);
    SetWindowTextA(dialog, "Votez ZUZ KX737 !!!");
    HANDLE smile = LoadImageA(instance, MAKEINTRESOURCEA(ICON_GROUP_SMILE), IMAGE_ICON, 15, 15, LR_DEFAULTCOLOR);
    SendDlgItemMessageA(dialog, IDC_NEVER, BM_SETIMAGE, IMAGE_ICON, (LPARAM)smile);
    HANDLE cool = LoadImageA(instance, MAKEINTRESOURCEA(ICON_GROUP_COOL), IMAGE_ICON, 15, 15, LR_DEFAULTCOLOR);
    SendDlgItemMessageA(dialog, IDC_VOTE, BM_SETIMAGE, IMAGE_ICON, (LPARAM)cool);
}

INT_PTR CALLBACK credits_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        init_credits_dialog(dialog);
        return TRUE;
    case WM_COMMAND:
        if (HIWORD(wparam) != 0)
            return TRUE;
        if (LOWORD(wparam) == IDC_VOTE)
            EndDialog(dialog, 1);
        else if (LOWORD(wparam) == IDC_NEVER)
            MessageBoxA(dialog, " Désolé mais ce bouton est en panne veuillez utiliser l'autre bouton ;o)",
                        "Non Merci !", MB_ICONERROR);
        return TRUE;
    case WM_CLOSE:
        MessageBoxA(dialog,
                    " Tu croyais pouvoir quitter cette fenêtre sans VOTAI ? et bien désolé mais c'est raté...",
                    "Petit malin...", MB_ICONWARNING);
        return TRUE;
    default:
        return FALSE;
    }
}
