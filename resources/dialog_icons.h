// The icons every dialog of the program sets up at initialisation: its
// window icon and an image beside the text of each push button.
#ifndef DENTOPLEX_DIALOG_ICONS_H
#define DENTOPLEX_DIALOG_ICONS_H

#include <windows.h>

// Icon group `group` at the system's icon size, small then big, one handle.
void set_dialog_icon(HWND dialog, HINSTANCE instance, int group);
// Icon group `group` at width x height, shown beside the button's text; each
// group and size is loaded once for the whole process and shared by every
// opening of every dialog.
void set_button_image(HWND dialog, HINSTANCE instance, int button, int group, int width, int height);

#endif
