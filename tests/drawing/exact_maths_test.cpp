// The drawing's own sines, arc tangents and cube roots against the C
// library's, over the ranges the drawing uses and beyond.
#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>

#include "drawing/exact_maths.h"

namespace {

// Each entry pairs one of the drawing's routines with its C library counterpart and the closed
// interval sampled for it: tan stays within ±1.5, clear of its poles at ±pi/2, and asin and acos
// stay inside their domain [-1, 1].
struct Function {
    const char *name;
    double (*exact)(double);
    double (*reference)(double);
    double from, to;
};

// Each wrapper gives a plain double(double) address for one overloaded std function, so the table
// can hold pointers and the sweep can test f.reference == reference_cbrt.
double reference_sin(double x) { return std::sin(x); }
double reference_cos(double x) { return std::cos(x); }
double reference_tan(double x) { return std::tan(x); }
double reference_atan(double x) { return std::atan(x); }
double reference_asin(double x) { return std::asin(x); }
double reference_acos(double x) { return std::acos(x); }
double reference_cbrt(double x) { return std::cbrt(x); }

const Function functions[] = {
    {"sin", exact_sin, reference_sin, -100.0, 100.0},
    {"cos", exact_cos, reference_cos, -100.0, 100.0},
    {"tan", exact_tan, reference_tan, -1.5, 1.5},
    {"atan", exact_atan, reference_atan, -50.0, 50.0},
    {"asin", exact_asin, reference_asin, -1.0, 1.0},
    {"acos", exact_acos, reference_acos, -1.0, 1.0},
    {"cbrt", exact_cbrt, reference_cbrt, -1e6, 1e6},
};

// Relative to the value, or to the argument's scale where the value
// passes through zero (sin near multiples of pi).
void expect_close(const char *name, double x, double got, double want, double scale)
{
    // Worked example: want 0.5 at scale 100 allows 1e-14 × 0.5 + 4e-16 × 100 = 4.5e-14, so the
    // scaled term dominates for large arguments.
    double allowed = 1e-14 * std::fabs(want) + 4e-16 * scale;
    EXPECT_LE(std::fabs(got - want), allowed) << name << "(" << x << ") gave " << got << ", the C library "
                                              << want;
}

TEST(ExactMaths, AgreesWithTheCLibraryOverEachRange)
{
    // With 200001 samples, k = 0 gives from, k = 200000 gives to, and k = 100000 gives exactly the
    // middle, which is 0 for these symmetric ranges.
    const int samples = 200001;
    for (const Function &f : functions) {
        for (int k = 0; k < samples; k++) {
            double x = f.from + (f.to - f.from) * k / (samples - 1);
            // cbrt gets scale 0, so its check is purely relative; the others get max(1, |x|),
            // which is 4e-16 absolute for |x| ≤ 1 and grows to 4e-14 at x = 100.
            double scale = f.reference == reference_cbrt ? 0.0 : std::fmax(1.0, std::fabs(x));
            expect_close(f.name, x, f.exact(x), f.reference(x), scale);
        }
    }
}

TEST(ExactMaths, CubeRootsOfSmallAndLargeNumbers)
{
    // The values run from 1e-300 to 1e300 and include exact cubes (0.125, 8, 27) beside 7.999999
    // just under one; each is checked with both signs.
    const double values[] = {1e-300, 3e-200, 1e-20, 0.001, 0.125, 1.0, 7.999999, 8.0, 27.0, 1e20, 2e150, 1e300};
    for (double v : values) {
        expect_close("cbrt", v, exact_cbrt(v), std::cbrt(v), 0.0);
        expect_close("cbrt", -v, exact_cbrt(-v), std::cbrt(-v), 0.0);
    }
    // These two are exact equalities, not the relative bound.
    EXPECT_EQ(exact_cbrt(0.0), 0.0);
    EXPECT_EQ(exact_cbrt(27.0), 3.0);
}

TEST(ExactMaths, ArcTangentOfEveryQuadrant)
{
    // The angles run from -3.14159 to 3.14159, just inside ±pi, so no sample sits on the branch
    // cut where atan2 jumps sign; the three radii check that only the direction of (x, y) matters.
    for (int k = 0; k < 3600; k++) {
        double angle = -3.14159 + 6.28318 * k / 3599;
        for (double radius : {1e-3, 1.0, 7e4}) {
            double y = radius * std::sin(angle), x = radius * std::cos(angle);
            expect_close("atan2", angle, exact_atan2(y, x), std::atan2(y, x), 1.0);
        }
    }
    // The origin must give exactly 0; the other three points lie on the axes, where y/x is zero or
    // infinite.
    EXPECT_EQ(exact_atan2(0.0, 0.0), 0.0);
    expect_close("atan2", 0, exact_atan2(0.0, -1.0), std::atan2(0.0, -1.0), 1.0);
    expect_close("atan2", 0, exact_atan2(1.0, 0.0), std::atan2(1.0, 0.0), 1.0);
    expect_close("atan2", 0, exact_atan2(-1.0, 0.0), std::atan2(-1.0, 0.0), 1.0);
}

TEST(ExactMaths, SineAndCosineTogetherMatchEachAlone)
{
    // EXPECT_EQ on doubles: the combined call must give bit-identical results to the separate
    // calls.
    for (int k = 0; k < 10000; k++) {
        double x = -20.0 + 40.0 * k / 9999;
        double s, c;
        exact_sin_cos(x, &s, &c);
        EXPECT_EQ(s, exact_sin(x));
        EXPECT_EQ(c, exact_cos(x));
    }
}

}  // namespace
