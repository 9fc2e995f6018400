// "Générer !": the window side of the design procedure. The main window's
// fields, message box and status line serve as the form; the gears go to
// the animated panel.
#include "calc/generate_design.h"

#include <cstdlib>

#include "calc/design_form.h"
#include "display/scene_state.h"
#include "resources/resource_ids.h"

// Field k of the form maps to the k-th control, so this order must follow DesignRun::inputs.
static const int input_controls[design_input_count] = {
    IDC_RATIO, IDC_CENTRE_DISTANCE, IDC_POWER, IDC_INPUT_SPEED,
    IDC_PRESSURE_ANGLE, IDC_ELASTIC_LIMIT, IDC_SAFETY_FACTOR,
};

// Result k maps to the k-th control, in the order of DesignRun::result_text.
static const int result_controls[design_result_count] = {
    IDC_OUTPUT_SPEED, IDC_INPUT_DIAMETER, IDC_OUTPUT_DIAMETER,
    IDC_MODULE, IDC_INPUT_TEETH, IDC_OUTPUT_TEETH,
};

static bool read_field(void *form, int field, char **text)
{
    HWND main_window = (HWND)form;
    int control = input_controls[field];
    *text = NULL;
    int length = GetWindowTextLengthA(GetDlgItem(main_window, control));
    // An empty control leaves *text null yet reports success, which is what makes
    // generate_design_on_form stop reading later fields.
    if (length <= 0)
        return true;
    *text = (char *)malloc((size_t)length + 1);
    if (*text == NULL)
        return false;
    (*text)[0] = '\0';
    // The buffer holds length characters plus the terminator; the '\0' written before keeps it a
    // valid empty string if the copy brings nothing.
    GetDlgItemTextA(main_window, control, *text, length + 1);
    return true;
}

static void show_warning(void *form, const char *text)
{
    MessageBoxA((HWND)form, text, design_warning_title, MB_OK | MB_ICONWARNING | MB_SETFOREGROUND);
}

static void set_status(void *form, const char *text)
{
    SetDlgItemTextA((HWND)form, IDC_STATUS, text);
}

static void set_result(void *form, int result, const char *text)
{
    SetDlgItemTextA((HWND)form, result_controls[result], text);
}

// The form pointer is not needed here: the gears go to the panel through set_gear_display.
static void set_gears(void *, const DesignGears *gears)
{
    set_gear_display(gears->input_teeth, gears->output_teeth, gears->input_diameter,
                     gears->output_diameter, gears->centre_distance, gears->ratio);
}

void generate_design(HWND main_window)
{
    // Initialisers must follow the member order of DesignForm; the window handle travels as the
    // form pointer and each procedure casts it back.
    DesignForm form = {read_field, show_warning, set_status, set_result, set_gears, main_window};
    generate_design_on_form(&form);
}
