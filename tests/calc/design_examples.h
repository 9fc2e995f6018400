// The worked examples of whole runs, shared by the unit table (both builds)
// and the end-to-end table through the real window. Inputs in the order
// i, a, P, N, alpha, Re, s; a null text is a field left empty.
#ifndef DENTOPLEX_TESTS_DESIGN_EXAMPLES_H
#define DENTOPLEX_TESTS_DESIGN_EXAMPLES_H

#include "calc/design_procedure.h"

namespace {

// Worked examples of whole design runs. Each row gives the seven typed texts, the outcome, the
// warning box text, the status line, the six result texts, the gear setter's values as text and
// the minimum module. The design form test rebuilds a run's expected call log from a row, and the
// found-design test walks the rows in table order.
const char few_teeth[] = "Nombre de dents de l'engrenage d'entrée inférieur à 13, mauvais engrenage !";
// Appears as the status line of every exhausted run and of the infinite-ratio run.
const char not_whole[] = "Impossible : Nombres de dents non-entier !";

struct RunCase {
    const char *name;
    // A null text and an empty text both count as an empty field; the run stops reading at the
    // first one.
    const char *text[design_input_count];
    DesignOutcome outcome;
    const char *message;                    // null: no message box
    const char *status;                     // null: status line untouched
    const char *result[design_result_count];  // fields 19, 20, 21, 23, 24, 25
    // Lists the input and output teeth, then the input and output diameters, the centre distance
    // and the ratio. In the first row, 15 and 36 teeth at module 3 give diameters of 45 and 108, a
    // centre distance of (45 + 108) / 2 = 76.5 and a ratio of 36 / 15 = 2.4.
    const char *gears;                      // setter arguments as texts
    const char *minimum_module;             // null: not checked
};

// The final row must not find a design, because the found-design test checks this. For rows whose
// outcome is an empty field, the result and gear columns are never compared, because the run ends
// at the warning box.
const RunCase run_cases[] = {
    {"found at module 3", {"2.4", "76.5", "3", "1500", "20", "300", "2"},
     design_found, nullptr, nullptr,
     {"65.4498", "45", "108", "3", "15", "36"}, "15 36 45 108 76.5 2.4", "0.898285"},
    {"too few teeth, whole counts", {"2", "21", "3", "1500", "20", "300", "2"},
     design_too_few_teeth, few_teeth, nullptr,
     {"78.5398", "14", "28", "2", "7", "14"}, "7 14 14 28 21 2", "1.7642"},
    {"too few teeth, counts not whole", {"3", "100", "5", "1450", "20", "250", "3"},
     design_too_few_teeth, few_teeth, nullptr,
     {"50.6145", "50", "150", "4", "Echec !", "Echec !"}, "12 37 50 150 100 3", "1.34277"},
    {"last module of the table", {"2.4", "1275", "3", "1500", "20", "300", "2"},
     design_found, nullptr, nullptr,
     {"65.4498", "750", "1800", "50", "15", "36"}, "15 36 750 1800 1275 2.4", nullptr},
    {"exhausted after 45 and 50", {"2.4", "1200", "3", "1500", "20", "300", "2"},
     design_exhausted, nullptr, not_whole,
     {"65.4498", "705.882", "1694.12", "50", "0", "0"}, "0 0 705.882 1694.12 1200 2.4", nullptr},
    {"minimum module above the table", {"2.4", "76.5", "100000", "100", "20", "300", "2"},
     design_exhausted, nullptr, not_whole,
     {"4.36332", "45", "108", "0", "0", "0"}, "0 0 45 108 76.5 2.4", "635.183"},
    {"zero ratio", {"0", "76.5", "3", "1500", "20", "300", "2"},
     design_exhausted, nullptr, not_whole,
     {"inf", "153", "0", "0", "0", "0"}, "0 0 153 0 76.5 0", "inf"},
    {"single space reads as 0", {" ", "76.5", "3", "1500", "20", "300", "2"},
     design_exhausted, nullptr, not_whole,
     {"inf", "153", "0", "0", "0", "0"}, "0 0 153 0 76.5 0", "inf"},
    {"zero speed", {"2.4", "76.5", "3", "0", "20", "300", "2"},
     design_exhausted, nullptr, not_whole,
     {"0", "45", "108", "0", "0", "0"}, "0 0 45 108 76.5 2.4", "inf"},
    {"zero speed and zero ratio", {"0", "76.5", "3", "0", "20", "300", "2"},
     design_exhausted, nullptr, not_whole,
     {"nan", "153", "0", "0", "0", "0"}, "0 0 153 0 76.5 0", "inf"},
    {"zero safety factor", {"2.4", "76.5", "3", "1500", "20", "300", "0"},
     design_found, nullptr, nullptr,
     {"65.4498", "45", "108", "3", "15", "36"}, "15 36 45 108 76.5 2.4", "0"},
    {"negative centre distance", {"2.4", "-76.5", "3", "1500", "20", "300", "2"},
     design_exhausted, nullptr, not_whole,
     {"65.4498", "-45", "-108", "0", "0", "0"}, "0 0 -45 -108 -76.5 2.4", "nan"},
    // d1 is infinite, d2 minus infinite: no module passes the root test.
    {"ratio of -1", {"-1", "76.5", "3", "1500", "20", "300", "2"},
     design_exhausted, nullptr, not_whole,
     {"-157.08", "inf", "-inf", "50", "0", "0"}, "0 0 inf -inf 76.5 -1", nullptr},
    // An infinite ratio: no input teeth at 3.75 mm, an undefined output count.
    {"infinite ratio by exponent", {"1e999", "76.5", "3", "1500", "20", "300", "2"},
     design_too_few_teeth, few_teeth, not_whole,
     {"0", "0", "153", "3.75", "Echec !", "Echec !"}, "0 -2147483648 0 153 76.5 inf", nullptr},
    {"comma ends the number", {"2,5", "21", "3", "1500", "20", "300", "2"},
     design_too_few_teeth, few_teeth, nullptr,
     {"78.5398", "14", "28", "2", "7", "14"}, "7 14 14 28 21 2", "1.7642"},
    {"exponent and trailing text", {"2.4", "76.5", "3", "1.5e3", "20deg", " 3e2", "2"},
     design_found, nullptr, nullptr,
     {"65.4498", "45", "108", "3", "15", "36"}, "15 36 45 108 76.5 2.4", "0.898285"},
    {"empty speed field", {"2.4", "76.5", "3", "", "20", "300", "2"},
     design_field_empty, "Entrez la vitesse d'entrée en tr/s !", nullptr,
     {"", "", "", "", "", ""}, "0 0 0 0 0 0", nullptr},
    {"empty speed field and later ones unread", {"2.4", "76.5", "3", "", nullptr, nullptr, nullptr},
     design_field_empty, "Entrez la vitesse d'entrée en tr/s !", nullptr,
     {"", "", "", "", "", ""}, "0 0 0 0 0 0", nullptr},
    {"all fields empty", {"", "", "", "", "", "", ""},
     design_field_empty, "Entrez un coefficient de réduction !", nullptr,
     {"", "", "", "", "", ""}, "0 0 0 0 0 0", nullptr},
};

}  // namespace

#endif
