// The main window's form as the end-to-end tests drive it: the seven input
// fields and the six result fields, in the design procedure's order.
#pragma once

#include "calc/design_procedure.h"
#include "resource_ids.h"

const int input_controls[design_input_count] = {
    IDC_RATIO, IDC_CENTRE_DISTANCE, IDC_POWER, IDC_INPUT_SPEED,
    IDC_PRESSURE_ANGLE, IDC_ELASTIC_LIMIT, IDC_SAFETY_FACTOR,
};
const int result_controls[design_result_count] = {
    IDC_OUTPUT_SPEED, IDC_INPUT_DIAMETER, IDC_OUTPUT_DIAMETER,
    IDC_MODULE, IDC_INPUT_TEETH, IDC_OUTPUT_TEETH,
};
