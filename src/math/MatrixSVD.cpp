// CMatrix singular value decomposition (Golub-Kahan-Reinsch in the LINPACK
// DSVDC formulation) and the pseudo-inverse built from it.
//
// The body keeps the classical 1-based indexing of the method so that it
// can be checked line by line against it: the helpers A, Uu and Vv below
// take 1-based row and column numbers, s, e and w are used 0-based.

#include <cmath>

#include "math/Matrix.h"
#include "math/MatrixWork.h"

using matrix_work::IsZero;
using matrix_work::WorkArray;

namespace {

// A sweep budget per singular value.
constexpr int kSweeps = 60;

}  // namespace

// Builds the plane rotation (cs[0], cs[1]) = (c, s) that maps (fg[0], fg[1]) to (r, 0), and writes
// r and a value z back into fg. r takes the sign of the larger-magnitude input: fg = (3, -4) gives
// r = -5, c = -0.6, s = 0.8. A zero pair gives the identity rotation and r = 0.
void CMatrix::ComputeRotation(double fg[2], double cs[2]) {
    double r;
    if (IsZero(std::fabs(fg[0]) + std::fabs(fg[1]))) {
        cs[0] = 1.0;
        cs[1] = 0.0;
        r = 0.0;
    } else {
        r = std::sqrt(fg[0] * fg[0] + fg[1] * fg[1]);
        if (std::fabs(fg[0]) > std::fabs(fg[1])) {
            r = std::fabs(r);
            if (fg[0] < 0.0) r = -r;
        }
        if (std::fabs(fg[1]) >= std::fabs(fg[0])) {
            r = std::fabs(r);
            if (fg[1] < 0.0) r = -r;
        }
        cs[0] = fg[0] / r;
        cs[1] = fg[1] / r;
    }
    double z = 1.0;
    if (std::fabs(fg[0]) > std::fabs(fg[1])) z = cs[1];
    else if (!IsZero(cs[0])) z = 1.0 / cs[0];
    fg[0] = r;
    fg[1] = z;
}

// Writes the result into a (row-major, n columns): s on the diagonal and e on the superdiagonal of
// the leading q = min(m, n) rows, plus e[q-1] at (q-1, q) when m < n. It then transposes v in
// place so that each row holds one right vector. Both m and n must be at least 1.
void CMatrix::FinishSVD(double* a, const double* e, const double* s, double* v, int m, int n) {
    const int q = m >= n ? n : m;
    for (int j = 0; j < q - 1; ++j) {
        a[j * n + j] = s[j];
        a[j * n + j + 1] = e[j];
    }
    a[(q - 1) * n + q - 1] = s[q - 1];
    if (m < n) a[(q - 1) * n + q] = e[q - 1];
    for (int i = 0; i < n - 1; ++i)
        for (int j = i + 1; j < n; ++j) {
            const double d = v[i * n + j];
            v[i * n + j] = v[j * n + i];
            v[j * n + i] = d;
        }
}

// Factors this m x n matrix as U·S·Vᵀ and overwrites it with S, whose singular values end in
// descending order on the diagonal; Umat gets the left vectors as columns and Vmat the right
// vectors as rows. Returns 0 if the outputs alias each other or this matrix, if a buffer cannot be
// allocated, or if a value takes more than kSweeps sweeps; in that last case the partly reduced
// form is still written. eps is the relative size below which an entry counts as zero.
int CMatrix::DecomposeSVD(CMatrix& Umat, CMatrix& Vmat, double eps) {
    const int m = m_RowCount, n = m_ColCount;
    if (&Umat == this || &Vmat == this || &Umat == &Vmat) return 0;
    if (!Umat.Allocate(m, m) || !Vmat.Allocate(n, n)) return 0;
    if (m == 0 || n == 0) {
        // Nothing to decompose: orthogonal factors and no singular values.
        Umat.MakeIdentity(m);
        Vmat.MakeIdentity(n);
        return 1;
    }
    // One entry more than the larger dimension covers every index that s, e and w use.
    const int ka = (m > n ? m : n) + 1;
    WorkArray<double> sArr(ka), eArr(ka), wArr(ka);
    if (!sArr || !eArr || !wArr) return 0;
    double* s = sArr.get();
    double* e = eArr.get();
    double* w = wArr.get();
    double* a = m_Data;
    double* u = Umat.m_Data;
    double* v = Vmat.m_Data;
    auto A = [&](int i, int j) -> double& { return a[(i - 1) * n + j - 1]; };
    auto Uu = [&](int i, int j) -> double& { return u[(i - 1) * m + j - 1]; };
    auto Vv = [&](int i, int j) -> double& { return v[(i - 1) * n + j - 1]; };

    // Householder reduction to upper bidiagonal form.
    int k = n;
    // k counts the left reflectors, min(n, m - 1), and l the right ones, min(m, n - 2) but not
    // below 0; for m = 3, n = 2 that gives k = 2 and l = 0.
    if (m - 1 < n) k = m - 1;
    int l = m;
    if (n - 2 < m) l = n - 2;
    if (l < 0) l = 0;
    const int ll = l > k ? l : k;
    for (int kk = 1; kk <= ll; ++kk) {
        if (kk <= k) {
            double d = 0.0;
            for (int i = kk; i <= m; ++i) d += A(i, kk) * A(i, kk);
            s[kk - 1] = std::sqrt(d);
            if (!IsZero(s[kk - 1])) {
                if (!IsZero(A(kk, kk))) {
                    s[kk - 1] = std::fabs(s[kk - 1]);
                    // Giving the norm the diagonal's sign makes 1 + A(kk, kk) at least 1, so there
                    // is no cancellation and later projections never divide by zero.
                    if (A(kk, kk) < 0.0) s[kk - 1] = -s[kk - 1];
                }
                for (int i = kk; i <= m; ++i) A(i, kk) = A(i, kk) / s[kk - 1];
                A(kk, kk) = 1.0 + A(kk, kk);
            }
            // Negated so that s holds the diagonal value the reflection leaves behind.
            s[kk - 1] = -s[kk - 1];
        }
        // Applies the left reflector to each later column, then copies row kk into e so that the
        // right reflector can be built from it.
        for (int j = kk + 1; j <= n; ++j) {
            if (kk <= k && !IsZero(s[kk - 1])) {
                double d = 0.0;
                for (int i = kk; i <= m; ++i) d += A(i, kk) * A(i, j);
                d = -d / A(kk, kk);
                for (int i = kk; i <= m; ++i) A(i, j) = A(i, j) + d * A(i, kk);
            }
            e[j - 1] = A(kk, j);
        }
        if (kk <= k)
            for (int i = kk; i <= m; ++i) Uu(i, kk) = A(i, kk);
        // The same construction on row kk, right of the superdiagonal; e[kk] becomes at least 1.
        if (kk <= l) {
            double d = 0.0;
            for (int i = kk + 1; i <= n; ++i) d += e[i - 1] * e[i - 1];
            e[kk - 1] = std::sqrt(d);
            if (!IsZero(e[kk - 1])) {
                if (!IsZero(e[kk])) {
                    e[kk - 1] = std::fabs(e[kk - 1]);
                    if (e[kk] < 0.0) e[kk - 1] = -e[kk - 1];
                }
                for (int i = kk + 1; i <= n; ++i) e[i - 1] = e[i - 1] / e[kk - 1];
                e[kk] = 1.0 + e[kk];
            }
            e[kk - 1] = -e[kk - 1];
            // Applies the right reflector to the rows below as a rank-one update through w = A·e;
            // this is skipped when there are no such rows.
            if (kk + 1 <= m && !IsZero(e[kk - 1])) {
                for (int i = kk + 1; i <= m; ++i) w[i - 1] = 0.0;
                for (int j = kk + 1; j <= n; ++j)
                    for (int i = kk + 1; i <= m; ++i) w[i - 1] = w[i - 1] + e[j - 1] * A(i, j);
                for (int j = kk + 1; j <= n; ++j)
                    for (int i = kk + 1; i <= m; ++i) A(i, j) = A(i, j) - w[i - 1] * e[j - 1] / e[kk];
            }
            for (int i = kk + 1; i <= n; ++i) Vv(i, kk) = e[i - 1];
        }
    }

    // The bidiagonal matrix of order mm.
    int mm = n;
    if (m + 1 < n) mm = m + 1;
    // Fills the bidiagonal entries that no reflector produced; for m = 2, n = 3: k = 1, l = 1, mm
    // = 3, so s[1] = A(2, 2), s[2] = 0, e[1] = A(2, 3) and e[2] = 0.
    if (k < n) s[k] = A(k + 1, k + 1);
    if (m < mm) s[mm - 1] = 0.0;
    if (l + 1 < mm) e[l] = A(l + 1, mm);
    e[mm - 1] = 0.0;

    // Generate the left vectors.
    const int nn = m > n ? n : m;
    // Columns past k have no reflector and start as unit columns.
    for (int j = k + 1; j <= nn; ++j) {
        for (int i = 1; i <= m; ++i) Uu(i, j) = 0.0;
        Uu(j, j) = 1.0;
    }
    // Accumulates the reflectors from last to first, so each one acts only on columns already
    // formed to its right; a zero-norm column becomes a unit column.
    for (int step = 1; step <= k; ++step) {
        const int kk = k - step + 1;
        if (!IsZero(s[kk - 1])) {
            for (int j = kk + 1; j <= nn; ++j) {
                double d = 0.0;
                for (int i = kk; i <= m; ++i) d = d + Uu(i, kk) * Uu(i, j) / Uu(kk, kk);
                d = -d;
                for (int i = kk; i <= m; ++i) Uu(i, j) = Uu(i, j) + d * Uu(i, kk);
            }
            for (int i = kk; i <= m; ++i) Uu(i, kk) = -Uu(i, kk);
            Uu(kk, kk) = 1.0 + Uu(kk, kk);
            for (int i = 1; i <= kk - 1; ++i) Uu(i, kk) = 0.0;
        } else {
            for (int i = 1; i <= m; ++i) Uu(i, kk) = 0.0;
            Uu(kk, kk) = 1.0;
        }
    }

    // Generate the right vectors.
    for (int step = 1; step <= n; ++step) {
        const int kk = n - step + 1;
        // The reflector stored in column kk acts on rows kk + 1..n only, which is why column kk
        // itself is then reset to a unit column.
        if (kk <= l && !IsZero(e[kk - 1])) {
            for (int j = kk + 1; j <= n; ++j) {
                double d = 0.0;
                for (int i = kk + 1; i <= n; ++i) d = d + Vv(i, kk) * Vv(i, j) / Vv(kk + 1, kk);
                d = -d;
                for (int i = kk + 1; i <= n; ++i) Vv(i, j) = Vv(i, j) + d * Vv(i, kk);
            }
        }
        for (int i = 1; i <= n; ++i) Vv(i, kk) = 0.0;
        Vv(kk, kk) = 1.0;
    }
    // Clears the input so that FinishSVD can write the diagonal form; the product is taken in long
    // long so that m·n cannot overflow int.
    for (long long i = 0; i < static_cast<long long>(m) * n; ++i) a[i] = 0.0;

    // Implicit-shift QR sweeps on the bidiagonal form.
    const int m1 = mm;
    // Sweep budget for the current bottom value; it is restored each time a value is accepted.
    int it = kSweeps;
    double fg[2], cs[2];
    for (;;) {
        if (mm == 0) {
            FinishSVD(a, e, s, v, m, n);
            return 1;
        }
        if (it == 0) {
            FinishSVD(a, e, s, v, m, n);
            return 0;
        }
        // Scans up for a superdiagonal entry that is negligible next to its two diagonal
        // neighbours and sets it to exactly 0; kk then marks where the unreduced block above mm
        // starts.
        int kk = mm - 1;
        while (kk != 0 && !IsZero(std::fabs(e[kk - 1]))) {
            const double d = std::fabs(s[kk - 1]) + std::fabs(s[kk]);
            const double dd = std::fabs(e[kk - 1]);
            if (dd > eps * d) kk = kk - 1;
            else e[kk - 1] = 0.0;
        }
        if (kk == mm - 1) {
            // s[mm - 1] is accepted: make it non-negative and move it into order.
            kk = kk + 1;
            if (s[kk - 1] < 0.0) {
                s[kk - 1] = -s[kk - 1];
                for (int i = 1; i <= n; ++i) Vv(i, kk) = -Vv(i, kk);
            }
            // Bubbles the accepted value down past smaller ones and swaps the matching U and V
            // columns, so the final order is descending.
            while (kk != m1 && s[kk - 1] < s[kk]) {
                double d = s[kk - 1];
                s[kk - 1] = s[kk];
                s[kk] = d;
                if (kk < n)
                    for (int i = 1; i <= n; ++i) {
                        d = Vv(i, kk);
                        Vv(i, kk) = Vv(i, kk + 1);
                        Vv(i, kk + 1) = d;
                    }
                if (kk < m)
                    for (int i = 1; i <= m; ++i) {
                        d = Uu(i, kk);
                        Uu(i, kk) = Uu(i, kk + 1);
                        Uu(i, kk + 1) = d;
                    }
                kk = kk + 1;
            }
            it = kSweeps;
            mm = mm - 1;
            continue;
        }
        // Scans the block for a negligible diagonal entry, measured against the superdiagonal
        // entries beside it.
        int ks = mm;
        while (ks > kk && !IsZero(std::fabs(s[ks - 1]))) {
            double d = 0.0;
            if (ks != mm) d = d + std::fabs(e[ks - 1]);
            if (ks != kk + 1) d = d + std::fabs(e[ks - 2]);
            const double dd = std::fabs(s[ks - 1]);
            if (dd > eps * d) ks = ks - 1;
            else s[ks - 1] = 0.0;
        }
        if (ks == kk) {
            // One QR sweep with the shift from the trailing 2 x 2 block.
            kk = kk + 1;
            // Scaling by the largest entry of the block keeps the squares in the shift computation
            // from overflowing; d is positive here because no diagonal entry of the block is zero.
            double d = std::fabs(s[mm - 1]);
            double t = std::fabs(s[mm - 2]);
            if (t > d) d = t;
            t = std::fabs(e[mm - 2]);
            if (t > d) d = t;
            t = std::fabs(s[kk - 1]);
            if (t > d) d = t;
            t = std::fabs(e[kk - 1]);
            if (t > d) d = t;
            const double sm = s[mm - 1] / d, sm1 = s[mm - 2] / d, em1 = e[mm - 2] / d;
            const double sk = s[kk - 1] / d, ek = e[kk - 1] / d;
            // Shift from the trailing 2 x 2 of BᵀB; shh is written as c / (b ± √(b² + c)) to avoid
            // cancellation when c is small.
            const double b = ((sm1 + sm) * (sm1 - sm) + em1 * em1) / 2.0;
            double c = sm * em1;
            c = c * c;
            double shh = 0.0;
            if (!IsZero(b) || !IsZero(c)) {
                shh = std::sqrt(b * b + c);
                if (b < 0.0) shh = -shh;
                shh = c / (b + shh);
            }
            fg[0] = (sk + sm) * (sk - sm) - shh;
            fg[1] = sk * ek;
            // Chases the bulge down the block, alternating a right rotation that updates V with a
            // left rotation that updates U.
            for (int i = kk; i <= mm - 1; ++i) {
                ComputeRotation(fg, cs);
                if (i != kk) e[i - 2] = fg[0];
                fg[0] = cs[0] * s[i - 1] + cs[1] * e[i - 1];
                e[i - 1] = cs[0] * e[i - 1] - cs[1] * s[i - 1];
                fg[1] = cs[1] * s[i];
                s[i] = cs[0] * s[i];
                if (cs[0] != 1.0 || !IsZero(cs[1]))
                    for (int j = 1; j <= n; ++j) {
                        const double x = cs[0] * Vv(j, i) + cs[1] * Vv(j, i + 1);
                        Vv(j, i + 1) = -cs[1] * Vv(j, i) + cs[0] * Vv(j, i + 1);
                        Vv(j, i) = x;
                    }
                ComputeRotation(fg, cs);
                s[i - 1] = fg[0];
                fg[0] = cs[0] * e[i - 1] + cs[1] * s[i];
                s[i] = -cs[1] * e[i - 1] + cs[0] * s[i];
                fg[1] = cs[1] * e[i];
                e[i] = cs[0] * e[i];
                // U has only m columns, so column i + 1 exists only while i < m.
                if (i < m && (cs[0] != 1.0 || !IsZero(cs[1])))
                    for (int j = 1; j <= m; ++j) {
                        const double x = cs[0] * Uu(j, i) + cs[1] * Uu(j, i + 1);
                        Uu(j, i + 1) = -cs[1] * Uu(j, i) + cs[0] * Uu(j, i + 1);
                        Uu(j, i) = x;
                    }
            }
            e[mm - 2] = fg[0];
            it = it - 1;
        } else if (ks == mm) {
            // A zero at the bottom of the block: chase it out on the right.
            kk = kk + 1;
            fg[1] = e[mm - 2];
            e[mm - 2] = 0.0;
            for (int step = kk; step <= mm - 1; ++step) {
                const int i = mm + kk - step - 1;
                fg[0] = s[i - 1];
                ComputeRotation(fg, cs);
                s[i - 1] = fg[0];
                if (i != kk) {
                    fg[1] = -cs[1] * e[i - 2];
                    e[i - 2] = cs[0] * e[i - 2];
                }
                if (cs[0] != 1.0 || !IsZero(cs[1]))
                    for (int j = 1; j <= n; ++j) {
                        const double x = cs[0] * Vv(j, i) + cs[1] * Vv(j, mm);
                        Vv(j, mm) = -cs[1] * Vv(j, i) + cs[0] * Vv(j, mm);
                        Vv(j, i) = x;
                    }
            }
        } else {
            // A zero inside the block splits it: rotate on the left.
            kk = ks + 1;
            fg[1] = e[kk - 2];
            e[kk - 2] = 0.0;
            for (int i = kk; i <= mm; ++i) {
                fg[0] = s[i - 1];
                ComputeRotation(fg, cs);
                s[i - 1] = fg[0];
                fg[1] = -cs[1] * e[i - 1];
                e[i - 1] = cs[0] * e[i - 1];
                if (cs[0] != 1.0 || !IsZero(cs[1]))
                    for (int j = 1; j <= m; ++j) {
                        const double x = cs[0] * Uu(j, i) + cs[1] * Uu(j, kk - 1);
                        Uu(j, kk - 1) = -cs[1] * Uu(j, i) + cs[0] * Uu(j, kk - 1);
                        Uu(j, i) = x;
                    }
            }
        }
    }
}

// Builds the n x m pseudo-inverse AP = V·S⁺·Uᵀ from the decomposition, which overwrites this
// matrix with S. Returns 0, leaving AP unallocated, on aliasing or when DecomposeSVD fails.
int CMatrix::PseudoInverse(CMatrix& AP, CMatrix& U, CMatrix& V, double eps) {
    if (&AP == this || &AP == &U || &AP == &V) return 0;
    if (!DecomposeSVD(U, V, eps)) return 0;
    const int m = m_RowCount, n = m_ColCount;
    if (!AP.Allocate(n, m)) return 0;
    const int q = m < n ? m : n;
    int r = 0;
    while (r < q && !IsZero(At(r, r))) ++r;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j) {
            double sum = 0.0;
            // Sums only over the r nonzero values; V.At(l, i) is component i of right vector l,
            // because FinishSVD stored V transposed.
            for (int l = 0; l < r; ++l) sum += V.At(l, i) * U.At(j, l) / At(l, l);
            AP.At(i, j) = sum;
        }
    return 1;
}
