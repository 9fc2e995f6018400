// The panel's one-item menu, built when asked for, and the save it starts.
#include "app/drawing_menu.h"

#include <commdlg.h>
#include <dlgs.h>
#include <string.h>

#include "calc/found_design.h"
#include "drawing/gear_drawing.h"
#include "resources/resource_ids.h"
#include "riddle/whole_file.h"

// The id that TrackPopupMenu returns for the one item. It must not be 0, because 0 means the menu
// was dismissed.
static const UINT save_drawing_command = 1;

// Without the members Windows 2000 added (as the award's Save dialog).
static const DWORD save_dialog_record_size = 76;

// In the order of the Save dialog's types (its filter index less one).
static const DrawingFormat format_of_type[] = {drawing_svg, drawing_dxf};
// This must stay in step with format_of_type and with the order of the filter string in
// save_gear_drawing. type_count is the shared length.
static const char *const extension_of_type[] = {"svg", "dxf"};
static const int type_count = 2;

// The panel itself is the frame's first child, found with FindWindowExA by no class and no title.
static HWND panel_frame(HWND main_window)
{
    return GetDlgItem(main_window, IDC_FRAME);
}

void make_panel_reachable(HWND main_window)
{
    // The dialog manager looks for Tab stops inside a control parent.
    HWND frame = panel_frame(main_window);
    SetWindowLongA(frame, GWL_EXSTYLE, GetWindowLongA(frame, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
    HWND panel = FindWindowExA(frame, NULL, NULL, NULL);
    // With WS_TABSTOP set, the panel can take the focus by Tab.
    SetWindowLongA(panel, GWL_STYLE, GetWindowLongA(panel, GWL_STYLE) | WS_TABSTOP);
}

// Only a is lowercased, and only A to Z, so b must already be lowercase. For example, "DXF"
// matches "dxf", but "dxfx" does not, since both strings must end together.
static bool same_letters(const char *a, const char *b)
{
    for (; *a && *b; a++, b++) {
        char x = *a >= 'A' && *a <= 'Z' ? (char)(*a - 'A' + 'a') : *a;
        if (x != *b)
            return false;
    }
    return *a == *b;
}

// The type whose extension ends the name ("plan.DXF"), or -1.
static int type_of_name(const char *name)
{
    const char *dot = strrchr(name, '.');
    // A slash after the last dot means the dot belongs to a folder name, so "my.plans\\drawing"
    // gives -1. "plan." also gives -1, because an empty extension matches no type.
    if (!dot || strchr(dot, '\\') || strchr(dot, '/'))
        return -1;
    for (int type = 0; type < type_count; type++)
        if (same_letters(dot + 1, extension_of_type[type]))
            return type;
    return -1;
}

// When the user picks the other type, the name offered follows it, unless
// they typed a name of their own.
static UINT_PTR CALLBACK save_dialog_hook(HWND hook, UINT message, WPARAM, LPARAM lparam)
{
    // Every path returns 0, which leaves each message to the Save dialog's own handling.
    if (message != WM_NOTIFY || ((NMHDR *)lparam)->code != CDN_TYPECHANGE)
        return 0;
    const OPENFILENAMEA *save = ((OFNOTIFYA *)lparam)->lpOFN;
    // nFilterIndex counts from 1 (1 is SVG, 2 is DXF). Index 0, which means a custom filter, gives
    // -1 and is ignored.
    int type = (int)save->nFilterIndex - 1;
    if (type < 0 || type >= type_count)
        return 0;
    (void)hook;
    // CDM messages go to the Save dialog itself, hwndFrom, and not to the hook's child dialog.
    HWND dialog = ((NMHDR *)lparam)->hwndFrom;
    char name[MAX_PATH];
    // Nothing is done when there is no name or it does not fit: the message returns 0 or a
    // negative value.
    if (SendMessageA(dialog, CDM_GETSPEC, sizeof name, (LPARAM)name) <= 0)
        return 0;
    int named = type_of_name(name);
    // A name the user made up, such as "plan.txt" or "plan", is kept. So is a name that already
    // has the new type's extension.
    if (named < 0 || named == type)
        return 0;
    // type_of_name proved there is a dot followed by a known extension, and both extensions have
    // three letters, so the copy fits. For example, "plan.svg" becomes "plan.dxf".
    strcpy(strrchr(name, '.') + 1, extension_of_type[type]);
    // The name box is an edit or a combo box, after the dialog's age.
    SendMessageA(dialog, CDM_SETCONTROLTEXT, cmb13, (LPARAM)name);
    SendMessageA(dialog, CDM_SETCONTROLTEXT, edt1, (LPARAM)name);
    // A name typed later without an extension then gets the new type's extension.
    SendMessageA(dialog, CDM_SETDEFEXT, 0, (LPARAM)extension_of_type[type]);
    return 0;
}

static int write_drawing(FILE *file, const void *contents)
{
    const DrawingFile *drawing = (const DrawingFile *)contents;
    // The callback for write_whole_file. It returns 0 only when every byte of the drawing was
    // written.
    return fwrite(drawing->bytes, 1, drawing->size, file) == drawing->size ? 0 : -1;
}

static void tell_failure(HWND main_window, const char *path, const char *reason)
{
    static const char before[] = "Le plan n'a pas pu être enregistré dans « ";
    static const char after[] = " ».\n";
    // The buffer holds both fixed parts, a full path and 200 bytes of reason. Each part is cut to
    // the room left, keeping one byte for the terminator, so a long reason is truncated.
    char text[sizeof before + MAX_PATH + sizeof after + 200];
    size_t used = 0;
    const char *parts[] = {before, path, after, reason};
    for (const char *part : parts) {
        size_t length = strlen(part);
        if (length > sizeof text - 1 - used)
            length = sizeof text - 1 - used;
        memcpy(text + used, part, length);
        used += length;
    }
    text[used] = 0;
    MessageBoxA(main_window, text, "Plan des engrenages", MB_ICONERROR);
}

static void save_gear_drawing(HWND main_window)
{
    static const char filter[] = "Dessin SVG (*.svg)\0*.svg\0Plan DXF (*.dxf)\0*.dxf\0";
    const DesignRun *run = &found_design.run;
    char path[MAX_PATH];
    // The name offered first suits type 0, SVG, to match nFilterIndex 1.
    gear_drawing_file_name(run, format_of_type[0], path);
    OPENFILENAMEA save = {};
    save.lStructSize = save_dialog_record_size;
    save.hwndOwner = main_window;
    save.lpstrFilter = filter;
    save.nFilterIndex = 1;
    save.lpstrFile = path;
    save.nMaxFile = MAX_PATH;
    save.lpstrTitle = "Enregistrer le plan des engrenages";
    save.lpstrDefExt = extension_of_type[0];
    save.lpfnHook = save_dialog_hook;
    save.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST |
                 OFN_NOCHANGEDIR;
    // Returns false on cancel as well as on failure, and nothing is shown in either case.
    if (!GetSaveFileNameA(&save))
        return;

    // A name ending in one of the extensions says the format; else the type.
    int type = type_of_name(path);
    // For a name like "plan.txt", the chosen type decides: index 2 gives DXF, and anything else
    // gives SVG.
    if (type < 0)
        type = save.nFilterIndex == 2 ? 1 : 0;
    DrawingFile drawing = {};
    DrawingOutcome made = make_gear_drawing(run, format_of_type[type], &drawing);
    // drawing_too_large has its own message; every other failure is reported as lack of memory.
    if (made != drawing_made) {
        tell_failure(main_window, path,
                     made == drawing_too_large ? drawing_too_large_message : "La mémoire a manqué pour le dessiner.");
        return;
    }
    WholeFileOutcome outcome = write_whole_file(&system_file_steps, path, write_drawing, &drawing);
    // The buffer is freed whatever write_whole_file returned. Outcomes other than the two failures
    // below show no box.
    free_gear_drawing(&drawing);
    if (outcome == WHOLE_FILE_CANNOT_WRITE)
        tell_failure(main_window, path,
                     "Le fichier est en lecture seule ou le dossier refuse l'écriture : "
                     "le fichier qui s'y trouvait n'a pas été modifié.");
    else if (outcome == WHOLE_FILE_WRITE_FAILED)
        tell_failure(main_window, path,
                     "L'écriture a échoué (disque plein ?) : "
                     "le fichier qui s'y trouvait n'a pas été modifié.");
}

bool show_panel_menu(HWND main_window, HWND clicked, LPARAM position)
{
    HWND frame = panel_frame(main_window);
    // False lets a context menu from any other window go to default handling.
    if (clicked != frame && clicked != FindWindowExA(frame, NULL, NULL, NULL))
        return false;
    // The coordinates are screen coordinates taken as signed values, because they can be negative
    // on a monitor to the left of or above the primary one.
    int x = (short)LOWORD(position), y = (short)HIWORD(position);
    if (position == -1) {
        // From the keyboard: the panel fills the frame but for its edge.
        RECT outer;
        // The centre of the frame's screen rectangle.
        GetWindowRect(frame, &outer);
        x = (outer.left + outer.right) / 2;
        y = (outer.top + outer.bottom) / 2;
    }
    HMENU menu = CreatePopupMenu();
    // Returns true even without a menu, since the message was the panel's.
    if (!menu)
        return true;
    // The item is greyed until a design has been found.
    AppendMenuA(menu, MF_STRING | (found_design.found ? MF_ENABLED : MF_GRAYED), save_drawing_command,
                "Enregistrer le plan des engrenages…");
    // TPM_RETURNCMD makes the call return the chosen id instead of posting WM_COMMAND, and returns
    // 0 when the menu is dismissed. TPM_NONOTIFY suppresses the menu's notifications.
    UINT chosen = (UINT)TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, x, y, 0,
                                       main_window, NULL);
    DestroyMenu(menu);
    if (chosen == save_drawing_command && found_design.found)
        save_gear_drawing(main_window);
    return true;
}
