// "Générer !" on a form, without saying what the form is: the fields are
// read up to the first empty one, the run's message box, status line,
// results and gears go back through the form's own procedures. The Windows
// main window and the web page each give theirs. Portable: no windows.h.
#ifndef DENTOPLEX_DESIGN_FORM_H
#define DENTOPLEX_DESIGN_FORM_H

#include "calc/design_procedure.h"

// Caption of the run's message box (a warning with an OK button).
extern const char design_warning_title[];

struct DesignForm {
    // Field k (0..6) as a fresh malloc'd text, or null when it is empty;
    // false when no memory could be had for it.
    bool (*read_field)(void *form, int field, char **text);
    // Shows the warning box and returns once it is closed.
    void (*show_warning)(void *form, const char *text);
    void (*set_status)(void *form, const char *text);
    // Result k (0..5), in the order of DesignRun::result_text.
    void (*set_result)(void *form, int result, const char *text);
    void (*set_gears)(void *form, const DesignGears *gears);
    void *form;
};

// One press of "Générer !". Nothing is shown when a field could not be
// read for want of memory: better no run than one that blames an empty field.
// True when the run found a design (then kept in found_design).
bool generate_design_on_form(const DesignForm *form);

#endif
