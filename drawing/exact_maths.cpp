// Reduction to a short interval, then Taylor series in Horner form: the
// same sequence of correctly rounded operations in every build.
#include "drawing/exact_maths.h"

#include <cmath>
#if defined(__i386__) && defined(__SSE2__)
#include <emmintrin.h>
#endif

// pi / 2 in three pieces of 33 bits, so that k times each is exact for the
// quadrant counts the drawing meets (Cody and Waite's reduction).
static const double half_pi_1 = 1.57079632673412561417e+00;
static const double half_pi_2 = 6.07710050630396597660e-11;
static const double half_pi_3 = 2.02226624871116645580e-21;
static const double half_pi = 1.57079632679489661923;
static const double two_over_pi = 6.36619772367581382433e-01;

// |r| <= pi / 4: the next terms are below 1e-19.
static double sine_series(double r)
{
    double r2 = r * r;
    double p = 1.0 / 355687428096000.0;            // 1/17!
    p = p * r2 - 1.0 / 1307674368000.0;            // 1/15!
    p = p * r2 + 1.0 / 6227020800.0;               // 1/13!
    p = p * r2 - 1.0 / 39916800.0;                 // 1/11!
    p = p * r2 + 1.0 / 362880.0;                   // 1/9!
    p = p * r2 - 1.0 / 5040.0;
    p = p * r2 + 1.0 / 120.0;
    p = p * r2 - 1.0 / 6.0;
    return r + r * r2 * p;
}

static double cosine_series(double r)
{
    double r2 = r * r;
    double p = 1.0 / 6402373705728000.0;           // 1/18!
    p = p * r2 - 1.0 / 20922789888000.0;           // 1/16!
    p = p * r2 + 1.0 / 87178291200.0;              // 1/14!
    p = p * r2 - 1.0 / 479001600.0;                // 1/12!
    p = p * r2 + 1.0 / 3628800.0;                  // 1/10!
    p = p * r2 - 1.0 / 40320.0;
    p = p * r2 + 1.0 / 720.0;
    p = p * r2 - 1.0 / 24.0;
    p = p * r2 + 0.5;
    return 1.0 - r2 * p;
}

void exact_sin_cos(double x, double *sine, double *cosine)
{
    // floor is exact in every C library.
    double k = std::floor(x * two_over_pi + 0.5);
    double r = ((x - k * half_pi_1) - k * half_pi_2) - k * half_pi_3;
    double s = sine_series(r);
    double c = cosine_series(r);
    double quarter = k - 4.0 * std::floor(k * 0.25);
    if (quarter == 0.0) {
        *sine = s;
        *cosine = c;
    } else if (quarter == 1.0) {
        *sine = c;
        *cosine = -s;
    } else if (quarter == 2.0) {
        *sine = -s;
        *cosine = -c;
    } else {
        *sine = -c;
        *cosine = s;
    }
}

double exact_sin(double x)
{
    double s, c;
    exact_sin_cos(x, &s, &c);
    return s;
}

double exact_cos(double x)
{
    double s, c;
    exact_sin_cos(x, &s, &c);
    return c;
}

double exact_tan(double x)
{
    double s, c;
    exact_sin_cos(x, &s, &c);
    return s / c;
}

// 0 <= t <= 1. Three halvings of the angle, tan(a/2) = t / (1 + sqrt(1 +
// t^2)), bring t below tan(pi / 32) where the series needs nine terms.
static double arc_tangent_unit(double t)
{
    for (int halving = 0; halving < 3; halving++)
        t = t / (1.0 + exact_sqrt(1.0 + t * t));
    double t2 = t * t;
    double p = 1.0 / 17.0;
    p = -p * t2 + 1.0 / 15.0;
    p = -p * t2 + 1.0 / 13.0;
    p = -p * t2 + 1.0 / 11.0;
    p = -p * t2 + 1.0 / 9.0;
    p = -p * t2 + 1.0 / 7.0;
    p = -p * t2 + 1.0 / 5.0;
    p = -p * t2 + 1.0 / 3.0;
    return 8.0 * (t - t * t2 * p);
}

double exact_atan2(double y, double x)
{
    double ax = std::fabs(x), ay = std::fabs(y);
    if (ax == 0.0 && ay == 0.0)
        return 0.0;
    double a = ay <= ax ? arc_tangent_unit(ay / ax) : half_pi - arc_tangent_unit(ax / ay);
    if (x < 0.0)
        a = exact_pi - a;
    return y < 0.0 ? -a : a;
}

double exact_atan(double x)
{
    return exact_atan2(x, 1.0);
}

double exact_asin(double x)
{
    if (x > 1.0)
        x = 1.0;
    if (x < -1.0)
        x = -1.0;
    return exact_atan2(x, exact_sqrt((1.0 - x) * (1.0 + x)));
}

double exact_acos(double x)
{
    if (x > 1.0)
        x = 1.0;
    if (x < -1.0)
        x = -1.0;
    return exact_atan2(exact_sqrt((1.0 - x) * (1.0 + x)), x);
}

// Scaled by powers of 8 into [1, 8), Newton's steps from a chord of the
// curve, scaled back by the same powers of 2: all exact but the steps.
double exact_cbrt(double x)
{
    if (x == 0.0 || !(x - x == 0.0))
        return x;
    double a = std::fabs(x);
    double scale = 1.0;
    while (a >= 8.0) {
        a *= 0.125;
        scale *= 2.0;
    }
    while (a < 1.0) {
        a *= 8.0;
        scale *= 0.5;
    }
    double y = 1.0 + (a - 1.0) / 7.0;
    for (int step = 0; step < 6; step++)
        y = y - (y * y * y - a) / (3.0 * y * y);
    y *= scale;
    return x < 0.0 ? -y : y;
}

double exact_sqrt(double x)
{
#if defined(__i386__) && defined(__SSE2__)
    return _mm_cvtsd_f64(_mm_sqrt_sd(_mm_setzero_pd(), _mm_set_sd(x)));
#else
    return std::sqrt(x);
#endif
}
