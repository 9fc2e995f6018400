// Writes many whole runs, each with the bits of every working value, to the
// file named on the command line. Built natively and for the target; a test
// compares the two files, so the builds must agree bit for bit.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "calc/design_procedure.h"

namespace {

uint32_t bits_of(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A number text: some digits, maybe a point, sometimes a sign or exponent.
std::string random_text(std::mt19937 &random, int whole_digits)
{
    std::string text;
    if (random() % 40 == 0)
        text += '-';
    int digits = 1 + (int)(random() % (unsigned)whole_digits);
    for (int i = 0; i < digits; i++)
        text += (char)('0' + random() % 10);
    if (random() % 2) {
        text += '.';
        int decimals = (int)(random() % 4);
        for (int i = 0; i < decimals; i++)
            text += (char)('0' + random() % 10);
    }
    if (random() % 50 == 0)
        text += "e" + std::to_string((int)(random() % 9) - 4);
    return text;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: design_sweep OUTPUT\n");
        return 2;
    }
    FILE *out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    // Digits before the point per field: ratio, distance, power, speed,
    // angle, elastic limit, safety factor.
    const int whole_digits[design_input_count] = {1, 4, 3, 4, 2, 3, 1};
    std::mt19937 random(20121212);
    int outcomes[4] = {};
    for (int run_number = 0; run_number < 30000; run_number++) {
        std::string texts[design_input_count];
        const char *text[design_input_count];
        for (int field = 0; field < design_input_count; field++) {
            texts[field] = random_text(random, whole_digits[field]);
            text[field] = texts[field].c_str();
        }
        DesignRun run;
        run_design(text, &run);
        outcomes[run.outcome]++;

        for (int field = 0; field < design_input_count; field++)
            std::fprintf(out, "%s ", text[field]);
        std::fprintf(out, "| %d %d %d |", (int)run.outcome, run.message != nullptr,
                     run.status_text != nullptr);
        for (int i = 0; i < design_result_count; i++)
            std::fprintf(out, " %s;", run.result_text[i]);
        const float values[] = {
            run.pressure_angle, run.input_speed, run.output_speed, run.input_diameter,
            run.output_diameter, run.torque, run.normal_force, run.tangential_force,
            run.allowable, run.minimum_module, run.module, run.input_teeth, run.output_teeth,
            run.gears.input_diameter, run.gears.output_diameter,
            run.gears.centre_distance, run.gears.ratio,
        };
        std::fprintf(out, " |");
        for (float value : values)
            std::fprintf(out, " %08lx", (unsigned long)bits_of(value));
        std::fprintf(out, " %ld %ld\n", (long)run.gears.input_teeth, (long)run.gears.output_teeth);
    }
    std::fprintf(out, "outcomes: found %d, too few teeth %d, exhausted %d\n",
                 outcomes[design_found], outcomes[design_too_few_teeth], outcomes[design_exhausted]);
    return std::fclose(out) == 0 ? 0 : 1;
}
