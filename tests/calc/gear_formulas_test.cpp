// The worked values of the formulas, compared bit for bit: nine significant
// digits name one single-precision value.
#include <cmath>

#include <gtest/gtest.h>

#include "calc/gear_formulas.h"

namespace {

// Holds the label shown on failure, the value the formula returned, and the exact float expected.
struct FormulaCase {
    const char *name;
    float result;
    float expected;
};

// The cases chain together: 76.5 and 2.4 give a diameter of 45, which gives 108, and 108 feeds the
// torque, force and module cases, using the 157.079605 speed found earlier.
TEST(GearFormulas, WorkedValues)
{
    const float alpha = 0.34906578f;
    const FormulaCase cases[] = {
        {"deg_to_rad(20)", deg_to_rad(20.0f), 0.349065781f},
        {"rpm_to_rad_per_s(1500)", rpm_to_rad_per_s(1500.0f), 157.079605f},
        {"input_pitch_diameter(76.5, 2.4)", input_pitch_diameter(76.5f, 2.4f), 45.0f},
        {"output_pitch_diameter(45, 76.5)", output_pitch_diameter(45.0f, 76.5f), 108.0f},
        {"shaft_torque(157.079605, 3)", shaft_torque(157.079605f, 3.0f), 19.0985966f},
        {"tooth_normal_force", tooth_normal_force(19.0985966f, 108.0f, alpha), 376.375946f},
        {"tangential_force", tangential_force(376.375946f, alpha), 353.677704f},
        {"allowable_stress(300, 2)", allowable_stress(300.0f, 2.0f), 150.0f},
        {"minimum_module", minimum_module(353.677704f, 16.0f, 150.0f), 0.898284853f},
        {"base_diameter(108, alpha)", base_diameter(108.0f, alpha), 101.486809f},
        {"root_diameter(108, 3)", root_diameter(108.0f, 3.0f), 100.5f},
        // Whole only because the wide quotient is rounded once to single.
        {"input_tooth_count(76.5, 3, 2.4)", input_tooth_count(76.5f, 3.0f, 2.4f), 15.0f},
        {"output_tooth_count(15, 2.4)", output_tooth_count(15.0f, 2.4f), 36.0f},
    };
    for (const FormulaCase &c : cases)
        EXPECT_EQ(c.result, c.expected) << c.name;
}

TEST(GearFormulas, PiHasSevenFigures)
{
    // With the full pi the speed would be 157.079633.
    EXPECT_NE(rpm_to_rad_per_s(1500.0f), 157.079633f);
    // Exactly 3.141592f for 180 degrees shows the converter uses pi cut to seven figures.
    EXPECT_EQ(deg_to_rad(180.0f), 3.141592f);
}

// No formula rejects bad arguments: division by zero gives infinity or NaN, and those values pass
// on to later steps.
TEST(GearFormulas, DegenerateArgumentsFlowOn)
{
    EXPECT_EQ(output_speed(157.0f, 0.0f), INFINITY);
    EXPECT_TRUE(std::isnan(output_speed(0.0f, 0.0f)));
    EXPECT_TRUE(std::isnan(minimum_module(-353.0f, 16.0f, 150.0f)));
    EXPECT_EQ(allowable_stress(300.0f, 0.0f), INFINITY);
    // An infinite allowable stress gives a minimum module of exactly 0.
    EXPECT_EQ(minimum_module(353.0f, 16.0f, INFINITY), 0.0f);
}

}  // namespace
