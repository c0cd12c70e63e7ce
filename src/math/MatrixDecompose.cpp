// CMatrix direct methods: in-place inversions (Gauss-Jordan with full
// pivoting, complex, symmetric positive definite, Toeplitz), determinant and
// rank by elimination, and the Cholesky, LU and QR splits.
//
// Zero tests are exact; a NaN counts as zero, so a broken pivot fails instead
// of spreading through the result.

#include <cmath>
#include <new>
#include <utility>
#include <vector>

#include "math/Matrix.h"
#include "math/MatrixWork.h"

using matrix_work::IsZero;
using matrix_work::WorkArray;

namespace {

// Largest |a(i, j)| over rows and columns from k on (first of equal wins).
double FindPivot(const CMatrix& A, int k, int rows, int cols, int& pr, int& pc) {
    // Because the comparison is a strict >, the first of equal magnitudes wins, and a NaN is never
    // chosen. When every candidate is zero or NaN, the result is 0.0 with pr = pc = k. cols must
    // be A's column count, since it is used as the row stride of Values().
    double best = 0.0;
    pr = k;
    pc = k;
    const double* a = A.Values();
    for (int i = k; i < rows; ++i)
        for (int j = k; j < cols; ++j) {
            const double v = std::fabs(a[static_cast<long long>(i) * cols + j]);
            if (v > best) {
                best = v;
                pr = i;
                pc = j;
            }
        }
    return best;
}

}  // namespace

int CMatrix::Invert() {
    if (!IsSquare()) return 0;
    const int n = m_ColCount;
    WorkArray<int> rowIndex(n), colIndex(n);
    if (!rowIndex || !colIndex) return 0;
    for (int k = 0; k < n; ++k) {
        int pr, pc;
        // A failure here returns with the matrix partly overwritten.
        if (IsZero(FindPivot(*this, k, n, n, pr, pc))) return 0;
        rowIndex[k] = pr;
        colIndex[k] = pc;
        if (pr != k)
            for (int j = 0; j < n; ++j) std::swap(At(k, j), At(pr, j));
        if (pc != k)
            for (int i = 0; i < n; ++i) std::swap(At(i, k), At(i, pc));
        // The pivot is replaced by its reciprocal. Row k is then scaled by it, the other entries
        // are eliminated, and column k becomes -a(i, k) / pivot. After n steps the matrix holds
        // the inverse of the permuted matrix. Example: for n = 1, 4 becomes 0.25.
        At(k, k) = 1.0 / At(k, k);
        for (int j = 0; j < n; ++j)
            if (j != k) At(k, j) = At(k, j) * At(k, k);
        for (int i = 0; i < n; ++i)
            if (i != k)
                for (int j = 0; j < n; ++j)
                    if (j != k) At(i, j) = At(i, j) - At(i, k) * At(k, j);
        for (int i = 0; i < n; ++i)
            if (i != k) At(i, k) = -At(i, k) * At(k, k);
    }
    // The permutations are undone in reverse order. A column exchange of step k is undone by
    // exchanging rows, and a row exchange by exchanging columns, because the inverse of a row- and
    // column-permuted matrix carries the transposed permutations on the opposite sides.
    for (int k = n - 1; k >= 0; --k) {
        if (colIndex[k] != k)
            for (int j = 0; j < n; ++j) std::swap(At(k, j), At(colIndex[k], j));
        if (rowIndex[k] != k)
            for (int i = 0; i < n; ++i) std::swap(At(i, k), At(i, rowIndex[k]));
    }
    return 1;
}

// This matrix holds the real parts and imaginary holds the imaginary parts. Both are inverted
// together in place by the same Gauss-Jordan steps as Invert.
int CMatrix::InvertComplex(CMatrix& imaginary) {
    if (!IsSquare()) return 0;
    const int n = m_ColCount;
    CMatrix& B = imaginary;
    if (B.m_RowCount != n || B.m_ColCount != n) return 0;
    WorkArray<int> rowIndex(n), colIndex(n);
    if (!rowIndex || !colIndex) return 0;
    for (int k = 0; k < n; ++k) {
        double best = 0.0;
        int pr = k, pc = k;
        for (int i = k; i < n; ++i)
            for (int j = k; j < n; ++j) {
                // The pivot is chosen by squared modulus, which avoids a square root and gives the
                // same ordering as the modulus.
                const double v = At(i, j) * At(i, j) + B.At(i, j) * B.At(i, j);
                if (v > best) {
                    best = v;
                    pr = i;
                    pc = j;
                }
            }
        if (IsZero(best)) return 0;
        rowIndex[k] = pr;
        colIndex[k] = pc;
        if (pr != k)
            for (int j = 0; j < n; ++j) {
                std::swap(At(k, j), At(pr, j));
                std::swap(B.At(k, j), B.At(pr, j));
            }
        if (pc != k)
            for (int i = 0; i < n; ++i) {
                std::swap(At(i, k), At(i, pc));
                std::swap(B.At(i, k), B.At(i, pc));
            }
        // Reciprocal of the pivot.
        At(k, k) = At(k, k) / best;
        B.At(k, k) = -B.At(k, k) / best;
        // Row k times the pivot's reciprocal.
        for (int j = 0; j < n; ++j)
            if (j != k) {
                // The complex product uses three multiplications: with p = ac, q = bd and s = (a +
                // b)(c + d), the real part is p - q and the imaginary part is s - p - q. Example:
                // (1 + 2i)(3 + 4i) gives p = 3, q = 8 and s = 21, hence -5 + 10i.
                const double p = At(k, j) * At(k, k);
                const double q = B.At(k, j) * B.At(k, k);
                const double s = (At(k, j) + B.At(k, j)) * (At(k, k) + B.At(k, k));
                At(k, j) = p - q;
                B.At(k, j) = s - p - q;
            }
        // a(i, j) -= a(k, j) * a(i, k).
        for (int i = 0; i < n; ++i)
            if (i != k)
                for (int j = 0; j < n; ++j)
                    if (j != k) {
                        const double p = At(k, j) * At(i, k);
                        const double q = B.At(k, j) * B.At(i, k);
                        const double s = (At(k, j) + B.At(k, j)) * (At(i, k) + B.At(i, k));
                        At(i, j) = At(i, j) - (p - q);
                        B.At(i, j) = B.At(i, j) - (s - p - q);
                    }
        // a(i, k) = -(a(i, k) * a(k, k)).
        for (int i = 0; i < n; ++i)
            if (i != k) {
                const double p = At(i, k) * At(k, k);
                const double q = B.At(i, k) * B.At(k, k);
                const double s = (At(i, k) + B.At(i, k)) * (At(k, k) + B.At(k, k));
                // These are the negated real and imaginary parts of the product, matching the a(i,
                // k) = -(a(i, k) * a(k, k)) step of the real routine.
                At(i, k) = q - p;
                B.At(i, k) = p + q - s;
            }
    }
    for (int k = n - 1; k >= 0; --k) {
        if (colIndex[k] != k)
            for (int j = 0; j < n; ++j) {
                std::swap(At(k, j), At(colIndex[k], j));
                std::swap(B.At(k, j), B.At(colIndex[k], j));
            }
        if (rowIndex[k] != k)
            for (int i = 0; i < n; ++i) {
                std::swap(At(i, k), At(i, rowIndex[k]));
                std::swap(B.At(i, k), B.At(i, rowIndex[k]));
            }
    }
    return 1;
}

// Only the lower triangle and diagonal are read. Each of the n passes uses a(0, 0) as the pivot,
// shifts the lower triangle up and left by one place, and places the pivot's reciprocal and the
// multipliers p in the last row. The final loop mirrors the lower triangle into the upper.
// Example: for n = 1, a becomes 1 / a.
int CMatrix::InvertSymmetric() {
    if (!IsSquare()) return 0;
    const int n = m_ColCount;
    WorkArray<double> p(n);
    if (!p) return 0;
    for (int k = 0; k < n; ++k) {
        const double w = At(0, 0);
        if (IsZero(w)) return 0;
        const int m = n - k - 1;
        for (int i = 1; i < n; ++i) {
            const double g = At(i, 0);
            p[i] = g / w;
            // Only the multipliers of the first m rows change sign.
            if (i <= m) p[i] = -p[i];
            for (int j = 1; j <= i; ++j) At(i - 1, j - 1) = g * p[j] + At(i, j);
        }
        At(n - 1, n - 1) = 1.0 / w;
        for (int i = 1; i < n; ++i) At(n - 1, i - 1) = p[i];
    }
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) At(i, j) = At(j, i);
    return 1;
}

int CMatrix::InvertToeplitz() {
    if (!IsSquare()) return 0;
    const int n = m_ColCount;
    if (n == 0) return 1;
    if (n == 1) {
        // Trench's recursion starts from the second row and column; the
        // inverse of a 1 x 1 matrix is the reciprocal.
        if (IsZero(At(0, 0))) return 0;
        At(0, 0) = 1.0 / At(0, 0);
        return 1;
    }
    WorkArray<double> t(n), u(n), c(n), r(n), p(n);
    if (!t || !u || !c || !r || !p) return 0;
    for (int j = 0; j < n; ++j) {
        t[j] = At(0, j);
        u[j] = At(j, 0);
    }
    if (IsZero(t[0])) return 0;
    // c and r start from the leading 2 x 2 block, and a0 is that block's Schur complement.
    // Example: first row and column (2, 1) give c0 = r0 = 0.5 and a0 = 1.5, and the code then
    // yields (1/3)[[2, -1], [-1, 2]].
    c[0] = u[1] / t[0];
    r[0] = t[1] / t[0];
    double a0 = t[0] - t[1] * c[0];
    if (IsZero(a0)) return 0;
    // Each pass extends c and r by one entry and recomputes a0 for the next larger leading block.
    // A zero a0 stops the inversion.
    for (int k = 0; k <= n - 3; ++k) {
        double s = 0.0;
        for (int j = 1; j <= k + 1; ++j) s += c[k + 1 - j] * u[j];
        s = (s - u[k + 2]) / a0;
        for (int i = 0; i <= k; ++i) p[i] = s * r[k - i] + c[i];
        c[k + 1] = -s;

        s = 0.0;
        for (int j = 1; j <= k + 1; ++j) s += r[k + 1 - j] * t[j];
        s = (s - t[k + 2]) / a0;
        for (int i = 0; i <= k; ++i) {
            r[i] = s * c[k - i] + r[i];
            // p holds the new c while the old c is still needed to update r, and it is copied back
            // only afterwards.
            c[k - i] = p[k - i];
        }
        r[k + 1] = -s;

        double sum = 0.0;
        for (int j = 1; j <= k + 2; ++j) sum += t[j] * c[j - 1];
        a0 = t[0] - sum;
        if (IsZero(a0)) return 0;
    }
    At(0, 0) = 1.0 / a0;
    for (int i = 0; i <= n - 2; ++i) {
        At(0, i + 1) = -r[i] / a0;
        At(i + 1, 0) = -c[i] / a0;
    }
    for (int i = 0; i <= n - 2; ++i)
        for (int j = 0; j <= n - 2; ++j)
            At(i + 1, j + 1) = At(i, j) - c[i] * At(0, j + 1) + c[n - j - 2] * At(0, n - i - 1);
    return 1;
}

// The matrix is overwritten by the elimination. f tracks the sign flips from exchanges, and q
// multiplies the pivots. Example: [[1, 2], [3, 4]] takes pivot 4 with two exchanges (f = 1),
// leaves -0.5 at (1, 1), and gives 4 * -0.5 = -2.
double CMatrix::Determinant() {
    if (!IsSquare()) return 0.0;
    const int n = m_ColCount;
    if (n == 0) return 1.0;  // the empty product
    double f = 1.0, q = 1.0;
    for (int k = 0; k <= n - 2; ++k) {
        int pr, pc;
        if (IsZero(FindPivot(*this, k, n, n, pr, pc))) return 0.0;
        if (pr != k) {
            // Only columns from k on are exchanged, because the earlier columns are no longer
            // read.
            for (int j = k; j < n; ++j) std::swap(At(k, j), At(pr, j));
            f = -f;
        }
        if (pc != k) {
            for (int i = k; i < n; ++i) std::swap(At(i, k), At(i, pc));
            f = -f;
        }
        q = q * At(k, k);
        for (int i = k + 1; i < n; ++i) {
            const double d = At(i, k) / At(k, k);
            for (int j = k + 1; j < n; ++j) At(i, j) = At(i, j) - d * At(k, j);
        }
    }
    // The last pivot is not searched for or tested; whatever remains at (n - 1, n - 1) is
    // multiplied in.
    return (f * q) * At(n - 1, n - 1);
}

int CMatrix::Rank() {
    const int rows = m_RowCount, cols = m_ColCount;
    const int nn = rows < cols ? rows : cols;
    int count = 0;
    for (int l = 0; l < nn; ++l) {
        int pr, pc;
        // With full pivoting, a zero largest entry means the whole remaining block is zero, so the
        // count is final. The matrix is overwritten, and an empty matrix has rank 0.
        if (IsZero(FindPivot(*this, l, rows, cols, pr, pc))) break;
        ++count;
        if (pr != l)
            for (int j = l; j < cols; ++j) std::swap(At(l, j), At(pr, j));
        if (pc != l)
            for (int i = l; i < rows; ++i) std::swap(At(i, l), At(i, pc));
        for (int i = l + 1; i < rows; ++i) {
            const double d = At(i, l) / At(l, l);
            for (int j = l + 1; j < cols; ++j) At(i, j) = At(i, j) - d * At(l, j);
        }
    }
    return count;
}

int CMatrix::DecomposeCholesky(double* det) {
    if (!IsSquare()) return 0;
    const int n = m_ColCount;
    if (n == 0) return 0;
    // !(x > 0.0) rejects both non-positive values and NaN.
    if (!(At(0, 0) > 0.0)) return 0;
    At(0, 0) = std::sqrt(At(0, 0));
    // Only the lower triangle is read, and it becomes L with A = L L^T. d multiplies the diagonal
    // of L, so its square is the determinant. Example: [[4, 2], [2, 5]] gives L = [[2, 0], [1, 2]]
    // and det = 16.
    double d = At(0, 0);
    for (int i = 1; i < n; ++i) At(i, 0) = At(i, 0) / At(0, 0);
    for (int j = 1; j < n; ++j) {
        double sum = 0.0;
        for (int k = 0; k < j; ++k) sum += At(j, k) * At(j, k);
        At(j, j) = At(j, j) - sum;
        if (!(At(j, j) > 0.0)) return 0;
        At(j, j) = std::sqrt(At(j, j));
        d = d * At(j, j);
        for (int i = j + 1; i < n; ++i) {
            double s = 0.0;
            for (int k = 0; k < j; ++k) s += At(i, k) * At(j, k);
            At(i, j) = (At(i, j) - s) / At(j, j);
        }
    }
    if (det) *det = d * d;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) At(i, j) = 0.0;
    return 1;
}

int CMatrix::DecomposeLU(CMatrix& L, CMatrix& U) {
    if (!IsSquare()) return 0;
    const int n = m_ColCount;
    // L and U are filled from this matrix after elimination, so none of the three may alias
    // another.
    if (&L == this || &U == this || &L == &U) return 0;
    if (!L.Allocate(n, n) || !U.Allocate(n, n)) return 0;
    for (int k = 0; k <= n - 2; ++k) {
        // No row exchanges are made, so a zero leading pivot is refused even for an invertible
        // matrix such as [[0, 1], [1, 0]]. The last diagonal entry is not tested.
        if (IsZero(At(k, k))) return 0;
        for (int i = k + 1; i < n; ++i) At(i, k) = At(i, k) / At(k, k);
        for (int i = k + 1; i < n; ++i)
            for (int j = k + 1; j < n; ++j) At(i, j) = At(i, j) - At(i, k) * At(k, j);
    }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // U takes the diagonal and everything above it, and L the part below. The loop writes
            // no other entries of L or U, and L's diagonal is set to 1.0 afterwards.
            if (i > j) L.At(i, j) = At(i, j);
            else U.At(i, j) = At(i, j);
        }
    for (int i = 0; i < n; ++i) L.At(i, i) = 1.0;
    return 1;
}

int CMatrix::DecomposeQR(CMatrix& Q) {
    const int m = m_RowCount, n = m_ColCount;
    if (m < n) return 0;
    if (&Q == this) return 0;
    if (!Q.MakeIdentity(m)) return 0;
    // A square matrix needs only n - 1 reflections, since its last column has nothing below the
    // diagonal.
    const int nn = m == n ? m - 1 : n;
    for (int k = 0; k < nn; ++k) {
        // Dividing by the largest magnitude u before squaring keeps the column norm from
        // overflowing.
        double u = 0.0;
        for (int i = k; i < m; ++i) {
            const double w = std::fabs(At(i, k));
            if (w > u) u = w;
        }
        double alpha = 0.0;
        for (int i = k; i < m; ++i) {
            const double t = At(i, k) / u;
            alpha += t * t;
        }
        // alpha takes the sign opposite to a(k, k), so a(k, k) - alpha does not cancel. Example:
        // column (3, 4) gives u = 4 and alpha = -5, so R's entry is -5.
        if (At(k, k) > 0.0) u = -u;
        alpha = std::sqrt(alpha) * u;
        if (IsZero(alpha)) return 0;  // a zero column gives 0 / 0 = NaN here
        // u becomes the norm of v = a - alpha e_k, since |v|^2 = 2 alpha (alpha - a(k, k)). Column
        // k then holds v / |v| for the reflection.
        u = std::sqrt(2.0 * alpha * (alpha - At(k, k)));
        // The reflection is skipped when u is negligible relative to 1.0.
        if (u + 1.0 != 1.0) {
            At(k, k) = (At(k, k) - alpha) / u;
            for (int i = k + 1; i < m; ++i) At(i, k) = At(i, k) / u;
            // Q is multiplied on the left by each reflection. The transpose at the end turns the
            // accumulated product into Q with A = QR.
            for (int j = 0; j < m; ++j) {
                double t = 0.0;
                for (int l = k; l < m; ++l) t += At(l, k) * Q.At(l, j);
                for (int i = k; i < m; ++i) Q.At(i, j) = Q.At(i, j) - 2.0 * t * At(i, k);
            }
            for (int j = k + 1; j < n; ++j) {
                double t = 0.0;
                for (int l = k; l < m; ++l) t += At(l, k) * At(l, j);
                for (int i = k; i < m; ++i) At(i, j) = At(i, j) - 2.0 * t * At(i, k);
            }
            // After reflection, column k is exactly alpha e_k, so it is set directly instead of
            // computed.
            At(k, k) = alpha;
            for (int i = k + 1; i < m; ++i) At(i, k) = 0.0;
        }
    }
    for (int i = 0; i < m; ++i)
        for (int j = i + 1; j < m; ++j) std::swap(Q.At(i, j), Q.At(j, i));
    return 1;
}
