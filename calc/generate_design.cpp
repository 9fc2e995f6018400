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

// Field text in a fresh block, or null when the field is empty.
static char *read_field(HWND main_window, int control)
{
    int length = GetWindowTextLengthA(GetDlgItem(main_window, control));
    if (length <= 0)
        return NULL;
    char *text = (char *)malloc((size_t)length + 1);
    if (text == NULL)
        return NULL;
    text[0] = '\0';
    GetDlgItemTextA(main_window, control, text, length + 1);
    return text;
}

void generate_design(HWND main_window)
{
    // A later field is not read once one is empty.
    char *texts[design_input_count] = {};
    for (int field = 0; field < design_input_count; field++) {
        texts[field] = read_field(main_window, input_controls[field]);
        if (texts[field] == NULL)
            break;
    }

    static DesignRun run;
    run_design(texts, &run);
    for (int field = 0; field < design_input_count; field++)
        free(texts[field]);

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
