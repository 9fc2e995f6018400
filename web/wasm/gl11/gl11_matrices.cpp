/*
 * Builds OpenGL-style column-major float matrices returned by value, so calls chain. translated,
 * scaled and rotated_z post-multiply by an elementary matrix, as glTranslatef and the like compose
 * onto the current matrix, and look_at ends with such a translation. transform_point applies any
 * of them to a homogeneous point.
 */
#include "web/wasm/gl11/gl11_matrices.h"

#include <cmath>

Matrix identity_matrix(void)
{
    Matrix r = {};
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}

Matrix multiply_matrices(const Matrix &a, const Matrix &b)
{
    Matrix r;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.m[k * 4 + row] * b.m[column * 4 + k];
            r.m[column * 4 + row] = sum;
        }
    return r;
}

Matrix translated(const Matrix &a, float x, float y, float z)
{
    Matrix t = identity_matrix();
    t.m[12] = x;
    t.m[13] = y;
    t.m[14] = z;
    return multiply_matrices(a, t);
}

Matrix scaled(const Matrix &a, float x, float y, float z)
{
    Matrix s = identity_matrix();
    s.m[0] = x;
    s.m[5] = y;
    s.m[10] = z;
    return multiply_matrices(a, s);
}

Matrix rotated_z(const Matrix &a, float degrees)
{
    // Positive degrees turn counter-clockwise about z: 90 gives m[1] = sin 90° = 1, taking x onto
    // y.
    double radians = degrees * 3.14159265358979323846 / 180.0;
    Matrix r = identity_matrix();
    r.m[0] = (float)cos(radians);
    r.m[1] = (float)sin(radians);
    r.m[4] = -r.m[1];
    r.m[5] = r.m[0];
    return multiply_matrices(a, r);
}

Matrix perspective_matrix(double fovy, double aspect, double near_z, double far_z)
{
    // f = cot(fovy / 2), halving and converting the degrees in one step; for fovy 90, f is 1.
    // m[11] = -1 puts -z_eye into w.
    double f = 1.0 / tan(fovy * 3.14159265358979323846 / 360.0);
    Matrix p = {};
    p.m[0] = (float)(f / aspect);
    p.m[5] = (float)f;
    p.m[10] = (float)((far_z + near_z) / (near_z - far_z));
    p.m[11] = -1.0f;
    p.m[14] = (float)(2.0 * far_z * near_z / (near_z - far_z));
    return p;
}

// glOrtho with near -1 and far 1.
Matrix ortho_2d_matrix(double left, double right, double bottom, double top)
{
    Matrix o = identity_matrix();
    o.m[0] = (float)(2.0 / (right - left));
    o.m[5] = (float)(2.0 / (top - bottom));
    o.m[10] = -1.0f;
    o.m[12] = (float)(-(right + left) / (right - left));
    o.m[13] = (float)(-(top + bottom) / (top - bottom));
    return o;
}

Matrix look_at(const float eye[3], const float centre[3], const float up[3])
{
    double f[3] = {(double)centre[0] - eye[0], (double)centre[1] - eye[1], (double)centre[2] - eye[2]};
    double length = sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    for (double &c : f)
        c /= length;
    // s = f x up; u = s x f.
    double s[3] = {f[1] * up[2] - f[2] * up[1], f[2] * up[0] - f[0] * up[2], f[0] * up[1] - f[1] * up[0]};
    double s_length = sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
    for (double &c : s)
        c /= s_length;
    double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
    Matrix r = identity_matrix();
    // s, u and -f become the rotation's rows, written across the column-major array, so the view
    // direction maps to -z. u needs no normalising, being the cross product of perpendicular unit
    // vectors.
    for (int i = 0; i < 3; ++i) {
        r.m[i * 4 + 0] = (float)s[i];
        r.m[i * 4 + 1] = (float)u[i];
        r.m[i * 4 + 2] = (float)-f[i];
    }
    return translated(r, -eye[0], -eye[1], -eye[2]);
}

void transform_point(const Matrix &a, const float in[4], float out[4])
{
    for (int row = 0; row < 4; ++row)
        out[row] = a.m[row] * in[0] + a.m[4 + row] * in[1] + a.m[8 + row] * in[2] + a.m[12 + row] * in[3];
}
