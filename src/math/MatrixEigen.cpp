// CMatrix eigenvalue routines: Householder tridiagonalisation with the QL
// iteration (symmetric), elimination to Hessenberg form with the
// double-shift QR iteration (general, eigenvalues only), and the classical
// and threshold Jacobi methods (symmetric).

#include <cmath>
#include <utility>

#include "math/Matrix.h"
#include "math/MatrixWork.h"

using matrix_work::IsZero;

int CMatrix::Tridiagonalize(CMatrix& Q, CMatrix& T, double* diag, double* offdiag) const {
    if (!IsSquare()) return 0;
    if (!diag || !offdiag) return 0;
    if (&T == this || &Q == &T) return 0;
    const int n = m_ColCount;
    // The copy is needed because Q may be this matrix, whereas T may not. Only the lower triangle
    // of the copy is read.
    const CMatrix source(*this);  // Q may be this very matrix
    if (!Q.Allocate(n, n) || !T.Allocate(n, n)) return 0;
    Q.SetValues(source.m_Data);
    if (n == 0) return 1;
    double* b = diag;
    double* c = offdiag;
    auto q = [&Q](int i, int j) -> double& { return Q.At(i, j); };

    for (int i = n - 1; i >= 1; --i) {
        double h = 0.0;
        if (i > 1)
            for (int k = 0; k <= i - 1; ++k) h += q(i, k) * q(i, k);
        // For i == 1 the sum is skipped, so h stays 0.0 and row 1 is never reflected; its single
        // subdiagonal entry goes straight to c.
        if (IsZero(h)) {
            c[i] = i == 1 ? q(1, 0) : 0.0;
            b[i] = 0.0;
            continue;
        }
        c[i] = std::sqrt(h);
        // c[i] takes the sign opposite to the subdiagonal entry, avoiding cancellation in the next
        // subtraction.
        if (q(i, i - 1) > 0.0) c[i] = -c[i];
        h = h - q(i, i - 1) * c[i];
        q(i, i - 1) = q(i, i - 1) - c[i];
        double f = 0.0;
        for (int j = 0; j <= i - 1; ++j) {
            // The scaled Householder vector is stored in column i above the diagonal for the
            // accumulation loop below.
            q(j, i) = q(i, j) / h;
            double g = 0.0;
            for (int k = 0; k <= j; ++k) g += q(j, k) * q(i, k);
            for (int k = j + 1; k <= i - 1; ++k) g += q(k, j) * q(i, k);
            c[j] = g / h;
            f = f + g * q(j, i);
        }
        const double h2 = f / (h + h);
        for (int j = 0; j <= i - 1; ++j) {
            f = q(i, j);
            const double g = c[j] - h2 * f;
            c[j] = g;
            for (int k = 0; k <= j; ++k) q(j, k) = q(j, k) - f * c[k] - g * q(i, k);
        }
        // b[i] keeps h as a flag for whether step i applied a reflection. It is later overwritten
        // with the diagonal.
        b[i] = h;
    }
    // The off-diagonal is shifted so that c[i] couples i and i + 1, and c[n - 1] = 0.0.
    for (int i = 0; i <= n - 2; ++i) c[i] = c[i + 1];
    c[n - 1] = 0.0;
    b[0] = 0.0;
    // The stored reflections are multiplied into Q row by row, and each diagonal entry is moved
    // into b before that row and column become identity.
    for (int i = 0; i < n; ++i) {
        if (!IsZero(b[i]) && i >= 1)
            for (int j = 0; j <= i - 1; ++j) {
                double g = 0.0;
                for (int k = 0; k <= i - 1; ++k) g += q(i, k) * q(k, j);
                for (int k = 0; k <= i - 1; ++k) q(k, j) = q(k, j) - g * q(k, i);
            }
        b[i] = q(i, i);
        q(i, i) = 1.0;
        for (int j = 0; j <= i - 1; ++j) {
            q(i, j) = 0.0;
            q(j, i) = 0.0;
        }
    }
    for (int i = 0; i < n; ++i) T.At(i, i) = b[i];
    for (int i = 0; i < n - 1; ++i) {
        T.At(i + 1, i) = c[i];
        T.At(i, i + 1) = c[i];
    }
    return 1;
}

int CMatrix::TridiagonalEigen(double* diag, double* offdiag, CMatrix& Q, int maxIt, double eps) {
    const int n = Q.m_ColCount;
    if (n == 0) return 1;
    if (!diag || !offdiag || Q.m_RowCount != n) return 0;
    double* d = diag;
    double* e = offdiag;
    e[n - 1] = 0.0;
    double f = 0.0, bound = 0.0;
    for (int j = 0; j < n; ++j) {
        int count = 0;
        // bound is a running maximum of eps * (|d| + |e|). The first m from j with |e[m]| at or
        // below it splits the matrix, so a zero e[j] lets d[j] settle at once.
        double h = eps * (std::fabs(d[j]) + std::fabs(e[j]));
        if (h > bound) bound = h;
        int m = j;
        // e[n - 1] is 0.0, so the search ends at n - 1 at the latest.
        while (m < n - 1 && !(std::fabs(e[m]) <= bound)) ++m;
        if (m != j) {
            do {
                // maxIt limits the QL sweeps per eigenvalue. A failure leaves d, e and Q partly
                // transformed.
                if (count == maxIt) return 0;
                ++count;
                double g = d[j];
                // The shift comes from the leading 2 x 2 block. It is subtracted from d[j + 1..]
                // and accumulated in f, which is added back to each settled d[j].
                double p = (d[j + 1] - g) / (2.0 * e[j]);
                double r = std::sqrt(p * p + 1.0);
                d[j] = p >= 0.0 ? e[j] / (p + r) : e[j] / (p - r);
                h = g - d[j];
                for (int i = j + 1; i < n; ++i) d[i] = d[i] - h;
                f = f + h;
                p = d[m];
                double cosine = 1.0, sine = 0.0;
                for (int i = m - 1; i >= j; --i) {
                    g = cosine * e[i];
                    h = cosine * p;
                    // The smaller of the two ratios is used as t, so t * t + 1.0 cannot overflow.
                    if (std::fabs(p) >= std::fabs(e[i])) {
                        const double t = e[i] / p;
                        r = std::sqrt(t * t + 1.0);
                        e[i + 1] = sine * p * r;
                        sine = t / r;
                        cosine = 1.0 / r;
                    } else {
                        const double t = p / e[i];
                        r = std::sqrt(t * t + 1.0);
                        e[i + 1] = sine * e[i] * r;
                        sine = 1.0 / r;
                        cosine = t / r;
                    }
                    p = cosine * d[i] - sine * g;
                    d[i + 1] = h + sine * (cosine * g + sine * d[i]);
                    // The plane rotation is applied to columns i and i + 1 of Q, so those columns
                    // become the eigenvectors of the original matrix.
                    for (int k = 0; k < n; ++k) {
                        const double u = Q.At(k, i + 1);
                        Q.At(k, i + 1) = sine * Q.At(k, i) + cosine * u;
                        Q.At(k, i) = cosine * Q.At(k, i) - sine * u;
                    }
                }
                e[j] = sine * p;
                d[j] = cosine * p;
            } while (std::fabs(e[j]) > bound);
        }
        d[j] = d[j] + f;
    }
    // One ordering pass: each position takes the smallest of the run of
    // not-larger values that follows it.
    for (int i = 0; i < n; ++i) {
        int k = i;
        double p = d[i];
        for (int j = i + 1; j < n && d[j] <= p; ++j) {
            k = j;
            p = d[j];
        }
        if (k != i) {
            d[k] = d[i];
            d[i] = p;
            // The columns of Q are exchanged together with d, keeping each eigenvalue paired with
            // its vector.
            for (int j = 0; j < n; ++j) std::swap(Q.At(j, i), Q.At(j, k));
        }
    }
    return 1;
}

void CMatrix::ReduceToHessenberg() {
    if (!IsSquare()) return;
    const int n = m_ColCount;
    for (int k = 1; k <= n - 2; ++k) {
        double d = 0.0;
        int i = k;
        for (int j = k; j < n; ++j)
            if (std::fabs(At(j, k - 1)) > std::fabs(d)) {
                d = At(j, k - 1);
                i = j;
            }
        // A column that is already zero below the subdiagonal needs no elimination.
        if (IsZero(d)) continue;
        // The row exchange is paired with the same column exchange, a permutation similarity that
        // keeps the eigenvalues.
        if (i != k) {
            for (int j = k - 1; j < n; ++j) std::swap(At(i, j), At(k, j));
            for (int j = 0; j < n; ++j) std::swap(At(j, i), At(j, k));
        }
        for (int i2 = k + 1; i2 < n; ++i2) {
            const double t = At(i2, k - 1) / d;
            At(i2, k - 1) = 0.0;
            for (int j = k; j < n; ++j) At(i2, j) = At(i2, j) - t * At(k, j);
            // Adding t times column i2 to column k is the inverse of subtracting t times row k
            // from row i2, so each step is a similarity transform.
            for (int j = 0; j < n; ++j) At(j, k) = At(j, k) + t * At(j, i2);
        }
    }
}

int CMatrix::HessenbergEigenvalues(double* re, double* im, int maxIt, double eps) {
    if (!IsSquare()) return 0;
    const int n = m_ColCount;
    if (n > 0 && (!re || !im)) return 0;
    int m = n, it = 0;
    while (m != 0) {
        int l = m - 1;
        while (l > 0 && std::fabs(At(l, l - 1)) > eps * (std::fabs(At(l - 1, l - 1)) + std::fabs(At(l, l)))) --l;
        if (l == m - 1) {
            re[m - 1] = At(m - 1, m - 1);
            im[m - 1] = 0.0;
            m = m - 1;
            it = 0;
            continue;
        }
        // A 2 x 2 block has eigenvalues that are the roots of x^2 + bx + c, where b = -trace and c
        // = determinant.
        if (l == m - 2) {
            const double b = -(At(m - 1, m - 1) + At(m - 2, m - 2));
            const double c = At(m - 1, m - 1) * At(m - 2, m - 2) - At(m - 1, m - 2) * At(m - 2, m - 1);
            const double w = b * b - 4.0 * c;
            const double y = std::sqrt(std::fabs(w));
            if (w > 0.0) {
                const double sgn = b < 0.0 ? -1.0 : 1.0;
                // The root of larger magnitude is taken first and the other is found from the
                // product c, avoiding cancellation. Example: [[1, 2], [3, 2]] gives b = -3, c = -4
                // and y = 5, so the roots are 4 and -1.
                re[m - 1] = (-b - sgn * y) / 2.0;
                re[m - 2] = c / re[m - 1];
                im[m - 1] = 0.0;
                im[m - 2] = 0.0;
            } else {
                // When w <= 0, the block yields the complex pair -b / 2 ± i y / 2.
                re[m - 1] = -b / 2.0;
                re[m - 2] = re[m - 1];
                im[m - 1] = y / 2.0;
                im[m - 2] = -im[m - 1];
            }
            m = m - 2;
            it = 0;
            continue;
        }
        // maxIt counts the double-shift sweeps since the last deflation, because it is reset
        // whenever eigenvalues are split off.
        if (it >= maxIt) return 0;
        it = it + 1;
        // Entries two and three places below the diagonal are cleared, because the sweep below
        // reads them as the bulge it chases.
        for (int j = l + 2; j <= m - 1; ++j) At(j, j - 2) = 0.0;
        for (int j = l + 3; j <= m - 1; ++j) At(j, j - 3) = 0.0;
        for (int k = l; k <= m - 2; ++k) {
            double p, q, r;
            if (k != l) {
                p = At(k, k - 1);
                q = At(k + 1, k - 1);
                r = k != m - 2 ? At(k + 2, k - 1) : 0.0;
            } else {
                // x and y are the sum and product of the trailing 2 x 2 block's eigenvalues, and
                // p, q and r form the first column of the double-shifted matrix.
                const double x = At(m - 1, m - 1) + At(m - 2, m - 2);
                const double y = At(m - 2, m - 2) * At(m - 1, m - 1) - At(m - 2, m - 1) * At(m - 1, m - 2);
                p = At(l, l) * (At(l, l) - x) + At(l, l + 1) * At(l + 1, l) + y;
                q = At(l + 1, l) * (At(l, l) + At(l + 1, l + 1) - x);
                r = At(l + 1, l) * At(l + 2, l + 1);
            }
            // A zero vector needs no reflection at this position.
            if (IsZero(std::fabs(p) + std::fabs(q) + std::fabs(r))) continue;
            const double sgn = p < 0.0 ? -1.0 : 1.0;
            const double s = sgn * std::sqrt(p * p + q * q + r * r);
            if (k != l) At(k, k - 1) = -s;
            const double e = -q / s, f = -r / s, x = -p / s;
            const double y = -x - f * r / (p + s);
            const double g = e * r / (p + s);
            const double z = -x - e * q / (p + s);
            for (int j = k; j <= m - 1; ++j) {
                double P = x * At(k, j) + e * At(k + 1, j);
                double Qv = e * At(k, j) + y * At(k + 1, j);
                double R = f * At(k, j) + g * At(k + 1, j);
                if (k != m - 2) {
                    P = P + f * At(k + 2, j);
                    Qv = Qv + g * At(k + 2, j);
                    R = R + z * At(k + 2, j);
                    At(k + 2, j) = R;
                }
                At(k + 1, j) = Qv;
                At(k, j) = P;
            }
            // Because of the Hessenberg structure, only rows up to k + 3 are touched by the column
            // update, capped at m - 1.
            const int last = k + 3 >= m - 1 ? m - 1 : k + 3;
            for (int i = l; i <= last; ++i) {
                double P = x * At(i, k) + e * At(i, k + 1);
                double Qv = e * At(i, k) + y * At(i, k + 1);
                double R = f * At(i, k) + g * At(i, k + 1);
                if (k != m - 2) {
                    P = P + f * At(i, k + 2);
                    Qv = Qv + g * At(i, k + 2);
                    R = R + z * At(i, k + 2);
                    At(i, k + 2) = R;
                }
                At(i, k + 1) = Qv;
                At(i, k) = P;
            }
        }
    }
    return 1;
}

namespace {

// One Jacobi rotation zeroing a(p, q) of the symmetric n x n block a, with
// the rotation accumulated into the columns p and q of v.
void Rotate(double* a, double* v, int n, int p, int q) {
    auto A = [a, n](int i, int j) -> double& { return a[static_cast<long long>(i) * n + j]; };
    auto V = [v, n](int i, int j) -> double& { return v[static_cast<long long>(i) * n + j]; };
    const double x = -A(p, q);
    const double y = (A(q, q) - A(p, p)) / 2.0;
    // With x = -a(p, q) and y = (a(q, q) - a(p, p)) / 2, w is the sine of twice the rotation
    // angle, carrying its sign.
    double w = x / std::sqrt(x * x + y * y);
    if (y < 0.0) w = -w;
    // The half-angle formula sin t = sin 2t / sqrt(2 (1 + cos 2t)) gives the rotation's sine from
    // w.
    const double sine = w / std::sqrt(2.0 * (1.0 + std::sqrt(1.0 - w * w)));
    const double cosine = std::sqrt(1.0 - sine * sine);
    const double t = A(p, p);
    // The old a(p, q) is still needed here, so it is zeroed only after both diagonal entries are
    // updated.
    A(p, p) = t * cosine * cosine + A(q, q) * sine * sine + A(p, q) * w;
    A(q, q) = t * sine * sine + A(q, q) * cosine * cosine - A(p, q) * w;
    A(p, q) = 0.0;
    A(q, p) = 0.0;
    // Rows p and q and columns p and q are updated separately so that the matrix stays symmetric.
    for (int j = 0; j < n; ++j)
        if (j != p && j != q) {
            const double apj = A(p, j), aqj = A(q, j);
            A(p, j) = cosine * apj + sine * aqj;
            A(q, j) = -sine * apj + cosine * aqj;
        }
    for (int i = 0; i < n; ++i)
        if (i != p && i != q) {
            const double aip = A(i, p), aiq = A(i, q);
            A(i, p) = cosine * aip + sine * aiq;
            A(i, q) = -sine * aip + cosine * aiq;
        }
    // V is multiplied on the right by the rotation, so its columns accumulate the eigenvectors.
    for (int i = 0; i < n; ++i) {
        const double vip = V(i, p), viq = V(i, q);
        V(i, p) = cosine * vip + sine * viq;
        V(i, q) = -sine * vip + cosine * viq;
    }
}

}  // namespace

int CMatrix::Jacobi(double* eigenvalues, CMatrix& V, int maxIt, double eps) {
    if (!IsSquare()) return 0;
    if (&V == this) return 0;
    const int n = m_ColCount;
    if (!V.MakeIdentity(n)) return 0;
    int rotations = 0;
    for (;;) {
        double largest = 0.0;
        // With fewer than 2 rows no element is examined, so these defaults are never used in a
        // rotation.
        int p = 1, q = 0;
        for (int i = 1; i < n; ++i)
            for (int j = 0; j < i; ++j)
                if (std::fabs(At(i, j)) > largest) {
                    largest = std::fabs(At(i, j));
                    p = i;
                    q = j;
                }
        // Classical Jacobi rotates the largest lower off-diagonal entry until it falls below eps.
        if (largest < eps || n < 2) break;
        // maxIt counts rotations. A failure leaves the matrix and V partly rotated.
        if (rotations >= maxIt) return 0;
        Rotate(m_Data, V.m_Data, n, p, q);
        ++rotations;
    }
    // The eigenvalues are the diagonal in its current, unsorted order, and column i of V belongs
    // to eigenvalue i. eigenvalues must hold n entries.
    for (int i = 0; i < n; ++i) eigenvalues[i] = At(i, i);
    return 1;
}

int CMatrix::JacobiThreshold(double* eigenvalues, CMatrix& V, double eps) {
    if (!IsSquare()) return 0;
    if (&V == this) return 0;
    // The threshold only shrinks towards 0.0; with eps <= 0 a matrix that
    // became exactly diagonal would loop for ever.
    if (!(eps > 0.0)) return 0;
    const int n = m_ColCount;
    if (!V.MakeIdentity(n)) return 0;
    double sum = 0.0;
    for (int i = 1; i < n; ++i)
        for (int j = 0; j < i; ++j) sum += At(i, j) * At(i, j);
    // The starting threshold is the Frobenius norm of the off-diagonal part.
    double threshold = std::sqrt(2.0 * sum);
    if (n >= 2) {
        do {
            // Each outer pass divides the threshold by n, then rotates any entry above it,
            // rescanning from the start after each rotation because a rotation can enlarge other
            // entries. Example: a norm of 8 with n = 2 and eps 0.6 runs passes at 4, 2, 1 and 0.5,
            // then stops.
            threshold = threshold / n;
            bool rotated;
            do {
                rotated = false;
                for (int i = 1; i < n && !rotated; ++i)
                    for (int j = 0; j < i && !rotated; ++j)
                        if (std::fabs(At(i, j)) > threshold) {
                            Rotate(m_Data, V.m_Data, n, i, j);
                            rotated = true;
                        }
            } while (rotated);
        } while (threshold >= eps);
    }
    for (int i = 0; i < n; ++i) eigenvalues[i] = At(i, i);
    return 1;
}
