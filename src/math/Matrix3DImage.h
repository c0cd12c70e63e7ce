#pragma once
// Image operations on page 1 of a CMatrix3D: rows are image rows, columns
// image columns. Pixel positions here are 0-based (r, c). Binary images hold
// 0.0 for background and any other value for foreground.
//
// The functions that can refuse their input return false and leave their
// outputs as they were.

class CMatrix3D;

// gx, gy = R x C x 1 central differences along the columns and the rows
// (one-sided at the borders). Refused for fewer than 2 rows or columns.
bool Gradient(const CMatrix3D& M, CMatrix3D& gx, CMatrix3D& gy);

// u, v = R x C x 1 gradient vector flow of the edge map f (unchanged) after
// the given number of iterations with regularisation mu; prints the
// iteration numbers to stdout. Refused for fewer than 2 rows or columns;
// a constant edge map shows a message box and leaves u and v zero.
bool GradientVectorFlow(const CMatrix3D& f, double mu, int iterations, CMatrix3D& u, CMatrix3D& v);

// The iteration core on row-major buffers of rows x cols doubles: edge is the
// edge map normalised to [0, 1]; u and v receive the flow. False when a work
// array cannot be allocated.
bool ComputeGVF(const double* edge, int rows, int cols, double mu, int iterations, double* u, double* v);

// A 2-D array addressable as m[nrl..nrh][ncl..nch], one block holding the row
// pointers and the elements; null (after a message box) when it cannot be
// allocated. Free it with FreeDmatrix(m, nrl).
double** pgDmatrix(int nrl, int nrh, int ncl, int nch);
void FreeDmatrix(double** m, int nrl);

// out = the dilation of in by the plus (mode 3) or the diamond of radius 2
// (mode 5); any other mode gives all 0.0.
void DilateBinary(const CMatrix3D& in, const int* mode, CMatrix3D& out);
// out = the erosion of in by the plus (mode 3); any other mode gives all 0.0.
void ErodeBinary(const CMatrix3D& in, const int* mode, CMatrix3D& out);
// out = 1.0 on the foreground and on background not connected to the border,
// 0.0 on the background connected to the border.
void FillHoles(const CMatrix3D& in, CMatrix3D& out);
// Marks with 2.0 every 0.0 pixel 4-connected to (row, col). Refused for a
// start outside the image.
bool FloodFillBackground(CMatrix3D& M, const int* row, const int* col);
// A -= B over A's rows and columns of page 1. Refused when B is smaller.
bool SubtractInPlace(CMatrix3D& A, const CMatrix3D& B);
// out (n x n, row-major) = a normalised Gaussian centred at (n - 1) / 2.
// Refused for sigma <= 0.
bool GaussianKernel(int n, double sigma, double* out);
