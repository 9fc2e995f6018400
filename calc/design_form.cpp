#include "calc/design_form.h"

#include <cstdlib>

#include "calc/found_design.h"

const char design_warning_title[] = "/!\\ Attention ! /!\\";

static void free_fields(char *texts[design_input_count])
{
    for (int field = 0; field < design_input_count; field++)
        free(texts[field]);
}

bool generate_design_on_form(const DesignForm *form)
{
    // A later field is not read once one is empty.
    char *texts[design_input_count] = {};
    for (int field = 0; field < design_input_count; field++) {
        if (!form->read_field(form->form, field, &texts[field])) {
            free_fields(texts);
            return false;
        }
        if (texts[field] == NULL)
            break;
    }

    // Its own record per run: the message box below may run a message loop.
    DesignRun run;
    run_design(texts, &run);
    free_fields(texts);
    bool found = keep_found_design(&run);

    if (run.message != NULL)
        form->show_warning(form->form, run.message);
    if (run.outcome == design_field_empty)
        return false;

    // The status line is never cleared, only replaced after a failed search.
    if (run.status_text != NULL)
        form->set_status(form->form, run.status_text);
    for (int result = 0; result < design_result_count; result++)
        form->set_result(form->form, result, run.result_text[result]);
    form->set_gears(form->form, &run.gears);
    return found;
}
