// What one press of "Générer !" computes and shows, without the window:
// from the seven input texts to the result texts, the status text, the
// message box and the gear display values. Portable: no windows.h.
#ifndef DENTOPLEX_DESIGN_PROCEDURE_H
#define DENTOPLEX_DESIGN_PROCEDURE_H

#include <cstdint>

#include "calc/number_text.h"

const int design_input_count = 7;   // i, a, P, N, alpha, Re, s
const int design_result_count = 6;  // omega2, d1, d2, m, z1, z2
const int standard_module_count = 45;

extern const float standard_modules[standard_module_count];

// The strength rule's factor k: the face width the module rule assumes,
// in modules.
const float module_factor = 16.0f;

enum DesignOutcome {
    design_field_empty,     // stopped at the input check, nothing changes
    design_found,           // a module with whole tooth counts
    design_too_few_teeth,   // 12 input teeth or fewer at the first usable module
    design_exhausted,       // no module gave whole counts
};

// The gear display's six values: the setter's arguments, in order.
struct DesignGears {
    int32_t input_teeth;
    int32_t output_teeth;
    float input_diameter;
    float output_diameter;
    float centre_distance;
    float ratio;
};

struct DesignRun {
    DesignOutcome outcome;
    int empty_field;           // 0..6 after design_field_empty, else -1
    const char *message;       // message box text, or null
    const char *status_text;   // new status line text, or null: untouched
    // Texts of omega2, d1, d2, m, z1, z2, in the order they are written.
    char result_text[design_result_count][number_text_size];
    DesignGears gears;
    // Working values, kept for whoever wants to look.
    float inputs[design_input_count];
    float pressure_angle, input_speed, output_speed;
    float input_diameter, output_diameter;
    float torque, normal_force, tangential_force, allowable, minimum_module;
    float module, input_teeth, output_teeth;
};

// Integer part of a real tooth count: truncated toward zero; undefined or
// outside the 32-bit range gives INT32_MIN.
int32_t tooth_count_integer(float count);
// Whole when equal to its integer part back in single precision.
bool tooth_count_is_whole(float count);

// Message shown when input field k (0..6) is empty.
const char *empty_field_message(int field);

// One run. text[k] is field k's text; the first null or empty text ends
// the run at the input check, so later texts need not be read at all.
void run_design(const char *const text[design_input_count], DesignRun *run);

#endif
