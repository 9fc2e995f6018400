#include "resources/dialog_icons.h"

void set_dialog_icon(HWND dialog, HINSTANCE instance, int group)
{
    HICON icon = LoadIconA(instance, MAKEINTRESOURCEA(group));
    SendMessageA(dialog, WM_SETICON, ICON_SMALL, (LPARAM)icon);
    SendMessageA(dialog, WM_SETICON, ICON_BIG, (LPARAM)icon);
}

void set_button_image(HWND dialog, HINSTANCE instance, int button, int group, int width, int height)
{
    HANDLE image = LoadImageA(instance, MAKEINTRESOURCEA(group), IMAGE_ICON, width, height, LR_DEFAULTCOLOR);
    SendDlgItemMessageA(dialog, button, BM_SETIMAGE, IMAGE_ICON, (LPARAM)image);
}
