// OpenGL 1.1's matrix stack, as plain values: WebGL has none, so the panel
// builds the matrices the Windows frame gets from gluPerspective,
// gluLookAt and glTranslatef / glScalef / glRotatef, in the same order and
// single precision.
#ifndef DENTOPLEX_GL11_MATRICES_H
#define DENTOPLEX_GL11_MATRICES_H

// Column-major 4 x 4, as OpenGL keeps them.
struct Matrix {
    float m[16];
};

Matrix identity_matrix(void);
Matrix multiply_matrices(const Matrix &a, const Matrix &b);

// a followed by glTranslatef / glScalef / glRotatef(degrees, 0, 0, 1).
Matrix translated(const Matrix &a, float x, float y, float z);
Matrix scaled(const Matrix &a, float x, float y, float z);
Matrix rotated_z(const Matrix &a, float degrees);

// gluPerspective, gluOrtho2D, gluLookAt.
Matrix perspective_matrix(double fovy, double aspect, double near_z, double far_z);
Matrix ortho_2d_matrix(double left, double right, double bottom, double top);
Matrix look_at(const float eye[3], const float centre[3], const float up[3]);

// out = a x in, for homogeneous points.
void transform_point(const Matrix &a, const float in[4], float out[4]);

#endif
