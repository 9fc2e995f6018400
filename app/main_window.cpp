// The main window's dialog procedure: icons, field colours, dragging by the
// background, the refused close and the commands of its buttons.
#include "app/main_window.h"

#include "app/credits_dialog.h"
#include "app/drawing_menu.h"
#include "resources/dialog_icons.h"
#include "calc/generate_design.h"
#include "display/display_window.h"
#include "resources/resource_ids.h"
#include "riddle/riddle_dialog.h"

HWND main_window;

static const COLORREF field_colour = RGB(42, 42, 42);
static const COLORREF field_text_colour = RGB(242, 242, 242);

static HBRUSH field_brush;
static HINSTANCE instance;

static void init_main_window(HWND window)
{
    instance = GetModuleHandleA(NULL);
    SetWindowTextA(window, "Darezazedi Dentoplex");
    set_dialog_icon(window, instance, ICON_GROUP_GEARS);
    set_button_image(window, instance, IDC_GENERATE, ICON_GROUP_GEARS, 32, 32);
    set_button_image(window, instance, IDC_RIDDLE, ICON_GROUP_QUESTION, 15, 15);
    set_button_image(window, instance, IDC_HEROES, ICON_GROUP_HERO, 16, 29);
    set_button_image(window, instance, IDC_QUIT, ICON_GROUP_NO_ENTRY, 18, 18);
    field_brush = CreateSolidBrush(field_colour);
    create_display_window(instance, GetDlgItem(window, IDC_FRAME));
    make_panel_reachable(window);
}

static void run_command(HWND window, int control)
{
    switch (control) {
    case IDC_GENERATE:
        generate_design(window);
        break;
    case IDC_HEROES:
    case IDC_FRAME:
        DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_CREDITS), NULL, credits_dialog_proc, 0);
        break;
    case IDC_RIDDLE:
        DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_RIDDLE), NULL, riddle_dialog_proc, (LPARAM)window);
        break;
    case IDC_QUIT:
        DeleteObject(field_brush);
        EndDialog(window, 1);
        PostQuitMessage(0);
        break;
    default:
        break; // Escape's cancel command among others
    }
}

INT_PTR CALLBACK main_dialog_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_INITDIALOG:
        init_main_window(window);
        // The panel comes first in Tab order; the focus starts in the
        // first field all the same.
        SendMessageA(window, WM_NEXTDLGCTL, (WPARAM)GetDlgItem(window, IDC_RATIO), TRUE);
        return FALSE;
    case WM_COMMAND:
        if (HIWORD(wparam) == 0)
            run_command(window, LOWORD(wparam));
        return TRUE;
    case WM_CTLCOLOREDIT:
        SetBkColor((HDC)wparam, field_colour);
        SetTextColor((HDC)wparam, field_text_colour);
        return (INT_PTR)field_brush;
    case WM_CONTEXTMENU:
        // The panel's comes up through its frame.
        return show_panel_menu(window, (HWND)wparam, lparam);
    case WM_LBUTTONDOWN:
        // No title bar: the background stands in for it.
        SendMessageA(window, WM_NCLBUTTONDOWN, HTCAPTION, 0);
        return TRUE;
    case WM_CLOSE:
        MessageBoxA(window,
                    " Après plusieurs tentatives il apparait que cliquer sur cette croix se révèle "
                    "inefficace pour fermer le programme... Mieux vaut utiliser le bouton 'Quitter' non ?",
                    "Echec !", MB_ICONWARNING);
        return TRUE;
    default:
        (void)lparam;
        return FALSE;
    }
}
