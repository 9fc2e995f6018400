// The title block's lines: the values a reader checks, worked out here from
// the textbook formulas, and the labels the main window shows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calc/design_procedure.h"
#include "drawing/gear_pair.h"
#include "drawing/title_block.h"

namespace {

const double pi = 3.14159265358979323846;

// The design inputs as the text a user types, in the window's field order.
struct Design {
    const char *text[design_input_count];
};

// Fields in order: ratio, centre distance, power in kW, input speed in rpm, pressure angle in
// degrees, elastic limit, safety factor; 76.5 = 3 × (15 + 36) / 2.
const Design default_design = {{"2.4", "76.5", "3", "1500", "20", "300", "2"}};
const Design capped_design = {{"3", "26", "0.5", "1000", "20", "300", "2"}};

// Runs the design from its text, expects a design to be found, then builds the pair and the title
// block and returns the block's lines.
std::vector<std::string> title_lines(const Design &design)
{
    DesignRun run;
    run_design(design.text, &run);
    EXPECT_EQ(run.outcome, design_found);
    GearPair pair;
    describe_pair(&run, &pair);
    TitleBlock block;
    write_title_block(&run, &pair, &block);
    std::vector<std::string> lines;
    for (int k = 0; k < block.count; k++)
        lines.push_back(block.line[k]);
    return lines;
}

// The numbers of a line, decimal commas read as points.
std::vector<double> numbers_in(const std::string &line)
{
    std::vector<double> numbers;
    // Scans for digit runs; a comma continues a number only when a digit follows, so "12,5" reads
    // as 12.5 while "45, " ends at 45; minus signs and points are not read, so "-1.5" gives 1 and
    // 5.
    for (size_t at = 0; at < line.size();) {
        if (line[at] >= '0' && line[at] <= '9') {
            size_t end = at;
            while (end < line.size() && ((line[end] >= '0' && line[end] <= '9') ||
                                         (line[end] == ',' && end + 1 < line.size() && line[end + 1] >= '0' &&
                                          line[end + 1] <= '9')))
                end++;
            std::string number = line.substr(at, end - at);
            for (char &c : number)
                if (c == ',')
                    c = '.';
            numbers.push_back(std::atof(number.c_str()));
            at = end;
        } else {
            at++;
        }
    }
    return numbers;
}

// The first line that holds the piece, after line `from`.
size_t line_with(const std::vector<std::string> &lines, const std::string &piece, size_t from = 0)
{
    // The search starts at index from, inclusive.
    for (size_t k = from; k < lines.size(); k++)
        if (lines[k].find(piece) != std::string::npos)
            return k;
    ADD_FAILURE() << "no line holds \"" << piece << "\"";
    // On a miss it returns the last index, so the caller can still index lines after the failure
    // is recorded.
    return lines.size() - 1;
}

// Contact ratio of two standard gears with addendum m meshing at centre distance r1 + r2: the two
// addendum path lengths minus a sin α, over the base pitch π m cos α; for m 3 with 15 and 36
// teeth, (14.256 + 25.964 − 26.165) / 8.856 ≈ 1.587.
double involute_rack_contact(double m, int z1, int z2, double alpha)
{
    double r1 = m * z1 / 2, r2 = m * z2 / 2;
    double rb1 = r1 * std::cos(alpha), rb2 = r2 * std::cos(alpha);
    double ra1 = r1 + m, ra2 = r2 + m;
    return (std::sqrt(ra1 * ra1 - rb1 * rb1) + std::sqrt(ra2 * ra2 - rb2 * rb2) - (r1 + r2) * std::sin(alpha)) /
           (pi * m * std::cos(alpha));
}

TEST(TitleBlock, DefaultDesignValues)
{
    std::vector<std::string> lines = title_lines(default_design);
    const double m = 3, alpha = 20 * pi / 180;
    const int teeth[2] = {15, 36};
    size_t at = 0;
    for (int k = 0; k < 2; k++) {
        at = line_with(lines, "diamètres", at + 1);
        double d = m * teeth[k];
        std::vector<double> found = numbers_in(lines[at]);
        ASSERT_EQ(found.size(), 4u) << lines[at];
        // Pitch, tip (d + 2m), root (d − 2.5m) and base (d cos α) diameters; for 15 teeth these
        // are 45, 51, 37.5 and about 42.286.
        const double expected[4] = {d, d + 2 * m, d - 2.5 * m, d * std::cos(alpha)};
        for (int n = 0; n < 4; n++)
            EXPECT_NEAR(found[n], expected[n], 0.0005) << lines[at];
    }
    std::vector<double> width = numbers_in(lines[line_with(lines, "Largeur de denture")]);
    // Face width is read as the line's last number: 16 m, which is 48 here.
    EXPECT_NEAR(width.back(), 16 * m, 1e-9);
    std::vector<double> contact = numbers_in(lines[line_with(lines, "Rapport de conduite")]);
    ASSERT_EQ(contact.size(), 1u);
    EXPECT_NEAR(contact[0], involute_rack_contact(m, 15, 36, alpha), 0.005);
    EXPECT_NEAR(contact[0], 1.59, 0.01);

    // Bores: torsion with Tresca's allowable shear Re / (2 s).
    const double power = 3000, omega1 = 1500 * 2 * pi / 60, ratio = 2.4, shear = 300 / (2.0 * 2);
    // Torques in N·m are P / ω, and the wheel turns ratio times slower: 3000 / 157.08 ≈ 19.10 for
    // the pinion and about 45.84 for the wheel.
    const double torque[2] = {power / omega1, power / (omega1 / ratio)};
    const char *const names[2] = {"alésage pignon", "alésage roue"};
    for (int k = 0; k < 2; k++) {
        std::vector<double> bore = numbers_in(lines[line_with(lines, names[k])]);
        ASSERT_EQ(bore.size(), 2u);
        // Solid shaft in torsion, d³ = 16 T / (π τ) with T in N·mm: 16 × 19099 / (π × 75) ≈ 1297,
        // whose cube root is about 10.9, so the pinion bore reads 11.
        double needed = std::cbrt(16 * torque[k] * 1000 / (pi * shear));
        EXPECT_EQ(bore[0], std::ceil(needed)) << names[k];
        EXPECT_NEAR(bore[1], torque[k], 0.05) << names[k];
    }
}

// Undercut without profile shift below 2 / sin^2 alpha teeth (17 at 20 degrees).
TEST(TitleBlock, UndercutNamedOnTheGearThatHasIt)
{
    const Design *designs[] = {&default_design, &capped_design};
    for (const Design *design : designs) {
        std::vector<std::string> lines = title_lines(*design);
        size_t pinion = line_with(lines, "Pignon");
        size_t wheel = line_with(lines, "Roue");
        DesignRun run;
        run_design(design->text, &run);
        // 2 / sin² 20° ≈ 17.1, so a 15-tooth pinion is flagged and a 36-tooth wheel is not.
        double limit = 2 / std::pow(std::sin(20 * pi / 180), 2);
        EXPECT_EQ(lines[pinion].find("sous-coupe") != std::string::npos, run.input_teeth < limit) << lines[pinion];
        EXPECT_EQ(lines[wheel].find("sous-coupe") != std::string::npos, run.output_teeth < limit) << lines[wheel];
    }
}

TEST(TitleBlock, CappedBoreSaysSo)
{
    const Design *designs[] = {&default_design, &capped_design};
    for (const Design *design : designs) {
        DesignRun run;
        run_design(design->text, &run);
        std::vector<std::string> lines = title_lines(*design);
        const char *const names[2] = {"alésage pignon", "alésage roue"};
        const float counts[2] = {run.input_teeth, run.output_teeth};
        double omega1 = run.inputs[3] * 2 * pi / 60;
        const double omega[2] = {omega1, omega1 / run.inputs[0]};
        for (int k = 0; k < 2; k++) {
            std::string line = lines[line_with(lines, names[k])];
            double shear = run.inputs[5] / (2.0 * run.inputs[6]);
            // inputs[2] in kW times 1000 gives W, dividing by ω gives N·m, and the second 1000
            // gives N·mm.
            double needed = std::cbrt(16 * run.inputs[2] * 1000 / omega[k] * 1000 / (pi * shear));
            // 0.6 times the root diameter m (z − 2.5); that is 22.5 for the default pinion, so its
            // 11 bore is not capped.
            double cap = 0.6 * run.module * (counts[k] - 2.5);
            bool capped = std::ceil(needed) > cap;
            EXPECT_EQ(line.find("limité") != std::string::npos, capped) << line;
            if (capped) {
                // A capped bore's first number must not exceed the cap.
                EXPECT_LE(numbers_in(line)[0], cap) << line;
            }
        }
    }
}

// The UTF-8 of the resource script as this program's Windows-1252 bytes.
std::string windows_1252(const std::string &utf8)
{
    std::string bytes;
    for (size_t k = 0; k < utf8.size(); k++) {
        // A lead byte C2 or C3 and its continuation byte encode a code point up to 0xFF, written
        // as one byte: é, C3 A9, gives (3 << 6) | 0x29 = 0xE9; other bytes are copied unchanged.
        unsigned char c = utf8[k];
        if (c >= 0xC2 && c <= 0xC3 && k + 1 < utf8.size())
            bytes += (char)(((c & 0x1F) << 6) | (utf8[++k] & 0x3F));
        else
            bytes += (char)c;
    }
    return bytes;
}

// The label the resource script puts before the field named `field`.
std::string window_label(const std::string &field)
{
    std::ifstream rc(DENTOPLEX_RC_FILE);
    EXPECT_TRUE(rc) << DENTOPLEX_RC_FILE;
    std::string line, label;
    // Remembers the text of the latest Static CONTROL line and returns it, converted, at the first
    // line naming the field followed by a comma.
    while (std::getline(rc, line)) {
        if (line.find(" " + field + ",") != std::string::npos)
            return windows_1252(label);
        size_t open = line.find("CONTROL \"");
        if (open != std::string::npos && line.find("\"Static\"") != std::string::npos)
            label = line.substr(open + 9, line.find('"', open + 9) - open - 9);
    }
    ADD_FAILURE() << "no field " << field;
    return "";
}

TEST(TitleBlock, InputsUnderTheWindowsLabels)
{
    struct Field {
        const char *id;
        const char *value;
    };
    const Field fields[] = {
        {"IDC_RATIO", "2,4"}, {"IDC_CENTRE_DISTANCE", "76,5"}, {"IDC_POWER", "3"},
        {"IDC_INPUT_SPEED", "1500"}, {"IDC_PRESSURE_ANGLE", "20"}, {"IDC_ELASTIC_LIMIT", "300"},
        {"IDC_SAFETY_FACTOR", "2"}, {"IDC_MODULE", "3"}, {"IDC_INPUT_TEETH", "15"}, {"IDC_OUTPUT_TEETH", "36"},
    };
    std::vector<std::string> lines = title_lines(default_design);
    for (const Field &field : fields) {
        // Each input must appear as a whole line: the window's label, a space, then the value with
        // a decimal comma.
        std::string expected = window_label(field.id) + " " + field.value;
        bool found = false;
        for (const std::string &line : lines)
            found = found || line == expected;
        EXPECT_TRUE(found) << "no line \"" << expected << "\"";
    }
}

TEST(TitleBlock, ProfileAndUnits)
{
    std::vector<std::string> lines = title_lines(default_design);
    std::vector<double> fillet = numbers_in(lines[line_with(lines, "rayon de pied")]);
    ASSERT_FALSE(fillet.empty());
    EXPECT_NEAR(fillet[fillet.size() - 1], 0.38, 1e-9);   // 20 degrees: the rack's own
    // The results are unused; each call only records a failure when no line holds the phrase.
    line_with(lines, "crémaillère de référence normalisée");
    line_with(lines, "sans déport");
    line_with(lines, "sans jeu de fonctionnement");
    line_with(lines, "Cotes en millimètres");
    line_with(lines, "Échelle 1:1");
}

}  // namespace
