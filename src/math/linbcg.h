#pragma once
// Preconditioned biconjugate-gradient solver for sparse systems A x = b, with
// the identity as preconditioner. Vectors are 1-based: n + 1 doubles, entry 0
// unused. The products with A and with its transpose AT (which the caller
// builds with CSparseMatrix::Transpose) are CSparseMatrix::MultiplyVector2.
//
// itol selects the error estimate: 1 the residual norm over the norm of b,
// 2 the same for the preconditioned residual, 3 an estimate of the relative
// error of x from the change of the residual norm between iterations, 4 as 3
// with the largest-magnitude norm instead of the Euclidean one. At most
// itmax + 1 iterations run; every 100th prints "iter=... err=..." to
// standard output. On return *iter holds the iterations that updated x and
// *err the last error estimate.
//
// The solver refuses, before iterating and with x, *err untouched and *iter 0,
// an itol outside 1..4 ("illegal itol in linbcg") and matrices that are not
// both n x n. A zero starting residual returns at once (*iter 0, *err 0), and
// an iteration whose step would divide by zero stops without touching x, with
// *err the current relative residual.

class CSparseMatrix;

void linbcg(const CSparseMatrix* A, const CSparseMatrix* AT, unsigned int n, const double* b,
            double* x, int itol, double tol, int itmax, int* iter, double* err);
