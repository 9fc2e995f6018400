#include "resources/dialog_icons.h"

// Button images are loaded once for the life of the process and never
// released: a button does not own its image, and dialogs open thousands of
// times in a long session, so each opening must reuse the same handles
// (a process gets 10,000 GDI objects, two per icon). One record per group
// and size the program asks for; it asks for six.
struct ButtonImage {
    HINSTANCE instance;
    int group;
    int width;
    int height;
    HANDLE image;
};

static const int button_image_limit = 16;
static ButtonImage button_images[button_image_limit];
static int button_image_count;

// The image for this group and size, loaded on first use. Null when it
// cannot be loaded or the table is full (the button then shows its text
// alone, which is better than an image more per opening).
static HANDLE button_image(HINSTANCE instance, int group, int width, int height)
{
    for (int i = 0; i < button_image_count; i++) {
        const ButtonImage *known = &button_images[i];
        if (known->instance == instance && known->group == group && known->width == width &&
            known->height == height)
            return known->image;
    }
    if (button_image_count == button_image_limit)
        return NULL;
    HANDLE image = LoadImageA(instance, MAKEINTRESOURCEA(group), IMAGE_ICON, width, height, LR_DEFAULTCOLOR);
    if (image == NULL)
        return NULL;  // tried again at the next opening
    ButtonImage *added = &button_images[button_image_count++];
    added->instance = instance;
    added->group = group;
    added->width = width;
    added->height = height;
    added->image = image;
    return image;
}

void set_dialog_icon(HWND dialog, HINSTANCE instance, int group)
{
    // LoadIconA hands out the system's shared copy of the group: the same
    // handle at every opening, nothing more to keep.
    HICON icon = LoadIconA(instance, MAKEINTRESOURCEA(group));
    SendMessageA(dialog, WM_SETICON, ICON_SMALL, (LPARAM)icon);
    SendMessageA(dialog, WM_SETICON, ICON_BIG, (LPARAM)icon);
}

void set_button_image(HWND dialog, HINSTANCE instance, int button, int group, int width, int height)
{
    HANDLE image = button_image(instance, group, width, height);
    SendDlgItemMessageA(dialog, button, BM_SETIMAGE, IMAGE_ICON, (LPARAM)image);
}
