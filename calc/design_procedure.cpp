/*
 * Turns the seven input texts of one run into working values, a standard module, tooth counts and
 * display texts, all stored in the caller's DesignRun. run_design clears the record, checks and
 * parses the fields in order, then calls derive_working_values, search_module and write_results,
 * each reading what the step before it stored in the record. The module table is walked upward, so
 * the first entry that passes the strength, root-circle and tooth tests is the one kept. Message
 * and status texts point at static strings, so a record can be copied whole without owning any
 * memory.
 */
#include "calc/design_procedure.h"

#include <cstring>

#include "calc/gear_formulas.h"

// Must stay in ascending order: search_module takes the first entry above the minimum module, so
// the smallest usable module wins.
const float standard_modules[standard_module_count] = {
    0.5f, 0.55f, 0.6f, 0.7f, 0.75f, 0.8f, 0.9f, 1.0f, 1.125f, 1.25f, 1.375f, 1.5f,
    1.75f, 2.0f, 2.25f, 2.5f, 2.75f, 3.0f, 3.25f, 3.5f, 3.75f, 4.0f, 4.5f, 5.0f,
    5.5f, 6.0f, 6.5f, 7.0f, 8.0f, 9.0f, 10.0f, 11.0f, 12.0f, 14.0f, 16.0f, 18.0f,
    20.0f, 22.0f, 25.0f, 28.0f, 32.0f, 36.0f, 40.0f, 45.0f, 50.0f,
};

// Indexed by field number, in the order of DesignRun::inputs; run_design picks the entry of the
// first empty field.
static const char *const empty_field_messages[design_input_count] = {
    "Entrez un coefficient de réduction !",
    "Entrez l'entraxe !",
    "Entrez la puissance transmise !",
    "Entrez la vitesse d'entrée en tr/s !",  // the field itself is in rev/min
    "Entrez l'angle d'incidence en ° !",
    "Entrez la résistance élastique !",
    "Entrez un coefficient de sécurité !",
};

static const char too_few_teeth_message[] =
    "Nombre de dents de l'engrenage d'entrée inférieur à 13, mauvais engrenage !";
static const char not_whole_status[] = "Impossible : Nombres de dents non-entier !";
static const char failure_text[] = "Echec !";

// Converting an out-of-range float to int32_t is undefined, so the range is checked before the
// cast. The upper bound is exclusive because 2147483648.0f is exactly 2^31, one past INT32_MAX.
int32_t tooth_count_integer(float count)
{
    // Also false for an undefined count.
    if (!(count >= -2147483648.0f && count < 2147483648.0f))
        return INT32_MIN;
    return (int32_t)count;
}

bool tooth_count_is_whole(float count)
{
    // A NaN never equals anything, and other out-of-range counts do not equal INT32_MIN either, so
    // both give false; 14.5 truncates to 14 and 14.0 != 14.5, so it is not whole.
    return count == (float)tooth_count_integer(count);
}

const char *empty_field_message(int field)
{
    return empty_field_messages[field];
}

static void derive_working_values(DesignRun *run)
{
    float ratio = run->inputs[0];
    float centre_distance = run->inputs[1];
    float power = run->inputs[2];
    float rpm = run->inputs[3];
    float degrees = run->inputs[4];
    float elastic_limit = run->inputs[5];
    float safety_factor = run->inputs[6];

    // Example: ratio 2.4 and centre distance 76.5 give an input diameter of 2 * 76.5 / 3.4 = 45
    // and an output diameter of (76.5 - 22.5) * 2 = 108.
    run->pressure_angle = deg_to_rad(degrees);
    run->input_speed = rpm_to_rad_per_s(rpm);
    run->output_speed = output_speed(run->input_speed, ratio);
    run->input_diameter = input_pitch_diameter(centre_distance, ratio);
    run->output_diameter = output_pitch_diameter(run->input_diameter, centre_distance);
    run->torque = shaft_torque(run->input_speed, power);
    // The input torque over half the output diameter, not the input's: the
    // calculator's modules are known by this rule, and the worked examples
    // (tests/calc/design_examples.h) hold it.
    run->normal_force = tooth_normal_force(run->torque, run->output_diameter, run->pressure_angle);
    run->tangential_force = tangential_force(run->normal_force, run->pressure_angle);
    run->allowable = allowable_stress(elastic_limit, safety_factor);
    run->minimum_module = minimum_module(run->tangential_force, module_factor, run->allowable);
}

// Walks the module table; sets module, counts, outcome and the message.
static void search_module(DesignRun *run)
{
    float ratio = run->inputs[0];
    float centre_distance = run->inputs[1];
    float alpha = run->pressure_angle;
    float d1 = run->input_diameter;
    float d2 = run->output_diameter;

    // Module stays 0 when no table entry exceeds the minimum, and write_results then shows "0";
    // otherwise it keeps the last candidate tried.
    run->module = 0.0f;
    run->input_teeth = 0.0f;
    run->output_teeth = 0.0f;
    for (int entry = 0; entry < standard_module_count; entry++) {
        float candidate = standard_modules[entry];
        // Negated so that a NaN minimum skips every entry and the run ends exhausted; a module
        // exactly equal to the minimum is not taken.
        if (!(candidate > run->minimum_module))
            continue;
        run->module = candidate;
        float db2 = base_diameter(d2, alpha);
        float df2 = root_diameter(d2, run->module);
        float db1 = base_diameter(d1, alpha);
        float df1 = root_diameter(d1, run->module);
        // The root circle must stay inside the base circle, output gear first.
        if (!(db2 > df2 && db1 > df1))
            continue;
        run->input_teeth = input_tooth_count(centre_distance, run->module, ratio);
        run->output_teeth = output_tooth_count(run->input_teeth, ratio);
        // Truncation makes 12.9 count as 12. Larger modules only lower 2a / ((1 + i) m), so no
        // later entry could give more input teeth and the search stops here.
        if (tooth_count_integer(run->input_teeth) <= 12) {
            run->message = too_few_teeth_message;
            run->outcome = design_too_few_teeth;
            return;
        }
        // Both counts must be whole: a 15-tooth input with ratio 2.5 gives 37.5 output teeth, so
        // the next module is tried.
        if (tooth_count_is_whole(run->output_teeth) && tooth_count_is_whole(run->input_teeth)) {
            run->outcome = design_found;
            return;
        }
    }
    // Zeroed counts reach write_results as whole zeros: the results show "0", the status line is
    // set and keep_found_design refuses the run.
    run->outcome = design_exhausted;
    run->input_teeth = 0.0f;
    run->output_teeth = 0.0f;
}

static void write_results(DesignRun *run)
{
    // A found design leaves status_text null, so the form keeps whatever status line it showed
    // before.
    if (run->input_teeth == 0.0f || run->output_teeth == 0.0f)
        run->status_text = not_whole_status;

    write_number(run->output_speed, run->result_text[0]);
    write_number(run->input_diameter, run->result_text[1]);
    write_number(run->output_diameter, run->result_text[2]);
    write_number(run->module, run->result_text[3]);
    // Fractional counts reach here only when the run stopped on too few teeth.
    if (tooth_count_is_whole(run->output_teeth) && tooth_count_is_whole(run->input_teeth)) {
        write_number(run->input_teeth, run->result_text[4]);
        write_number(run->output_teeth, run->result_text[5]);
    } else {
        std::strcpy(run->result_text[4], failure_text);
        std::strcpy(run->result_text[5], failure_text);
    }

    // Truncated, so the display gets whole counts; after exhaustion both are 0.
    run->gears.input_teeth = tooth_count_integer(run->input_teeth);
    run->gears.output_teeth = tooth_count_integer(run->output_teeth);
    run->gears.input_diameter = run->input_diameter;
    run->gears.output_diameter = run->output_diameter;
    run->gears.centre_distance = run->inputs[1];
    run->gears.ratio = run->inputs[0];
}

void run_design(const char *const text[design_input_count], DesignRun *run)
{
    // Clearing starts message and status_text as null and every result text empty; outcome's zero
    // value is design_field_empty, so it is overwritten on every path.
    std::memset(run, 0, sizeof *run);
    run->empty_field = -1;
    for (int field = 0; field < design_input_count; field++) {
        // A field after an empty one is never parsed. A text with no number passes this check and
        // reads as 0.
        if (text[field] == nullptr || text[field][0] == '\0') {
            run->outcome = design_field_empty;
            run->empty_field = field;
            run->message = empty_field_messages[field];
            return;
        }
        // Narrowed to float here: every later formula takes and returns single precision.
        run->inputs[field] = (float)read_number(text[field]);
    }
    derive_working_values(run);
    search_module(run);
    write_results(run);
}
