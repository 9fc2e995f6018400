// "Générer !": the window side of the design procedure. Reads the seven
// fields up to the first empty one, shows the run's message box, writes
// the results and hands the gears to the animated panel.
#include "calc/generate_design.h"

#include <cstdlib>

#include "calc/design_procedure.h"
#include "display/scene_state.h"
#include "resources/resource_ids.h"

static const int input_controls[design_input_count] = {
    IDC_RATIO, IDC_CENTRE_DISTANCE, IDC_POWER, IDC_INPUT_SPEED,
    IDC_PRESSURE_ANGLE, IDC_ELASTIC_LIMIT, IDC_SAFETY_FACTOR,
};

static const int result_controls[design_result_count] = {
    IDC_OUTPUT_SPEED, IDC_INPUT_DIAMETER, IDC_OUTPUT_DIAMETER,
    IDC_MODULE, IDC_INPUT_TEETH, IDC_OUTPUT_TEETH,
};

static const char warning_title[] = "/!\\ Attention ! /!\\";

// Reads a field into a fresh block; *text stays null when it is empty.
// False when no memory could be had for the text.
static bool read_field(HWND main_window, int control, char **text)
{
    *text = NULL;
    int length = GetWindowTextLengthA(GetDlgItem(main_window, control));
    if (length <= 0)
        return true;
    *text = (char *)malloc((size_t)length + 1);
    if (*text == NULL)
        return false;
    (*text)[0] = '\0';
    GetDlgItemTextA(main_window, control, *text, length + 1);
    return true;
}

static void free_fields(char *texts[design_input_count])
{
    for (int field = 0; field < design_input_count; field++)
        free(texts[field]);
}

void generate_design(HWND main_window)
{
    // A later field is not read once one is empty.
    char *texts[design_input_count] = {};
    for (int field = 0; field < design_input_count; field++) {
        if (!read_field(main_window, input_controls[field], &texts[field])) {
            // Out of memory: better no run than one that blames an empty field.
            free_fields(texts);
            return;
        }
        if (texts[field] == NULL)
            break;
    }

    // Its own record per run: the message box below runs a message loop.
    DesignRun run;
    run_design(texts, &run);
    free_fields(texts);

    if (run.message != NULL)
        MessageBoxA(main_window, run.message, warning_title, MB_OK | MB_ICONWARNING | MB_SETFOREGROUND);
    if (run.outcome == design_field_empty)
        return;

    // The status line is never cleared, only replaced after a failed search.
    if (run.status_text != NULL)
        SetDlgItemTextA(main_window, IDC_STATUS, run.status_text);
    for (int result = 0; result < design_result_count; result++)
        SetDlgItemTextA(main_window, result_controls[result], run.result_text[result]);
    set_gear_display(run.gears.input_teeth, run.gears.output_teeth,
                     run.gears.input_diameter, run.gears.output_diameter,
                     run.gears.centre_distance, run.gears.ratio);
}
