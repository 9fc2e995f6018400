// Sines, arc tangents and cube roots built from + - * / and sqrt alone,
// which IEEE rounds the same everywhere: the C libraries of the native,
// i686 Windows and WebAssembly builds each round their own sin or cbrt
// differently, and the drawing must give the same bytes in all three.
// Within a few units in the last place of the true values. Portable.
#ifndef DENTOPLEX_EXACT_MATHS_H
#define DENTOPLEX_EXACT_MATHS_H

const double exact_pi = 3.14159265358979323846;

// Any finite angle in radians; accurate reduction up to |x| of about 1e9.
double exact_sin(double x);
double exact_cos(double x);
void exact_sin_cos(double x, double *sine, double *cosine);
double exact_tan(double x);

double exact_atan(double x);
// The angle of (x, y) in [-pi, pi]; 0 for the origin.
double exact_atan2(double y, double x);
// Arguments beyond [-1, 1] are taken as -1 or 1.
double exact_asin(double x);
double exact_acos(double x);

double exact_cbrt(double x);

// The correctly rounded square root, from the instruction itself: the
// Windows C library's sqrt, which a build for size calls in its place,
// rounds some results differently.
double exact_sqrt(double x);

#endif
