/*
 * Solves the sparse system by biconjugate gradients on 1-based vectors, with small helpers for
 * norm, dot product and zero test that all skip entry 0. linbcg first validates itol and the
 * matrix shapes, then forms the residual r = b - A x and its shadow copy rr. Each iteration
 * updates the search directions p and pp from the preconditioned residuals, multiplies p by A and
 * pp by AT, and moves x, r and rr by the step ak. A zero denominator ends the solve through
 * Breakdown, and otherwise the error estimate chosen by itol is compared with tol.
 */
#include "math/linbcg.h"

#include "math/SparseMatrix.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using Vector = std::vector<double>;

// Euclidean norm over v[1..n] for itol 1 to 3, the largest |v[j]| for itol 4.
double Norm(const Vector& v, int itol)
{
    // Entry 0 is unused, so a vector of size n + 1 holds n values.
    std::size_t n = v.size() - 1;
    if (itol <= 3) {
        double sum = 0.0;
        for (std::size_t j = 1; j <= n; ++j)
            sum += v[j] * v[j];
        return std::sqrt(sum);
    }
    double largest = 0.0;
    for (std::size_t j = 1; j <= n; ++j)
        if (std::fabs(v[j]) > largest)
            largest = std::fabs(v[j]);
    return largest;
}

double Dot(const Vector& a, const Vector& b)
{
    double sum = 0.0;
    for (std::size_t j = 1; j < a.size(); ++j)
        sum += a[j] * b[j];
    return sum;
}

bool IsZero(const Vector& v)
{
    for (std::size_t j = 1; j < v.size(); ++j)
        if (v[j] != 0.0)
            return false;
    return true;
}

// The preconditioner is the identity, for the system and its transpose.
void Precondition(const Vector& in, Vector& out) { out = in; }

// A step would divide by zero (the method has broken down, or the residual
// vanished exactly): the iteration that found it does not count and x keeps
// the last update; the error is the current relative residual.
void Breakdown(const Vector& r, double bnrm, int itol, int* iter, double* err)
{
    // The loop counted this iteration on entry, before the division failed, so it is taken back.
    --*iter;
    *err = Norm(r, itol) / bnrm;
}

bool IsSquare(const CSparseMatrix* m, unsigned int n)
{
    // Checking n against INT_MAX first keeps the cast to int from wrapping when compared with the
    // row and column counts.
    return m && n <= static_cast<unsigned int>(INT_MAX) && m->GetRows() == static_cast<int>(n) &&
           m->GetCols() == static_cast<int>(n);
}

}  // namespace

void linbcg(const CSparseMatrix* A, const CSparseMatrix* AT, unsigned int n, const double* b,
            double* x, int itol, double tol, int itmax, int* iter, double* err)
{
    *iter = 0;
    if (itol < 1 || itol > 4) {
        std::printf("illegal itol in linbcg");
        return;
    }
    if (!IsSquare(A, n) || !IsSquare(AT, n)) {
        std::printf("错误: linbcg 需要 %u x %u 的矩阵\n", n, n);
        return;
    }
    const int size = static_cast<int>(n);
    Vector p(n + 1), pp(n + 1), r(n + 1), rr(n + 1), z(n + 1), zz(n + 1);
    Vector bv(b, b + n + 1);

    A->MultiplyVector2(x, r.data(), size);
    for (unsigned int j = 1; j <= n; ++j) {
        r[j] = b[j] - r[j];
        rr[j] = r[j];
    }
    if (IsZero(r)) {  // x already solves the system (b = 0 and x = 0 among others)
        *err = 0.0;
        return;
    }

    double bnrm = 0.0;
    double znrm = 0.0;
    if (itol == 1) {
        bnrm = Norm(bv, itol);
    } else {
        Precondition(bv, z);
        bnrm = Norm(z, itol);
    }
    Precondition(r, z);
    if (itol >= 3)
        znrm = Norm(z, itol);

    double bkden = 0.0;
    // Starting from 0, itmax = 5 lets *iter reach 6 before 6 <= 5 fails. The INT_MAX test stops
    // ++*iter from overflowing when itmax is INT_MAX.
    while (*iter <= itmax && *iter < INT_MAX) {
        ++*iter;
        Precondition(rr, zz);
        double bknum = Dot(z, rr);
        if (*iter == 1) {
            p = z;
            pp = zz;
        } else {
            if (bkden == 0.0)
                return Breakdown(r, bnrm, itol, iter, err);
            double bk = bknum / bkden;
            for (unsigned int j = 1; j <= n; ++j) {
                p[j] = bk * p[j] + z[j];
                pp[j] = bk * pp[j] + zz[j];
            }
        }
        // The numerator is kept as next iteration's denominator, so the direction ratio bk
        // compares consecutive values of z·rr.
        bkden = bknum;
        A->MultiplyVector2(p.data(), z.data(), size);
        double akden = Dot(z, pp);
        if (akden == 0.0)
            return Breakdown(r, bnrm, itol, iter, err);
        double ak = bknum / akden;
        AT->MultiplyVector2(pp.data(), zz.data(), size);
        for (unsigned int j = 1; j <= n; ++j) {
            x[j] += ak * p[j];
            r[j] -= ak * z[j];
            rr[j] -= ak * zz[j];
        }
        Precondition(r, z);

        if (itol == 1) {
            *err = Norm(r, itol) / bnrm;
        } else if (itol == 2) {
            *err = Norm(z, itol) / bnrm;
        } else {
            double zm1nrm = znrm;
            znrm = Norm(z, itol);
            // When the residual norm barely changed, dividing by the change would blow up, so the
            // relative residual is used instead. The continue skips the tol test for this
            // iteration.
            if (std::fabs(zm1nrm - znrm) > 1e-14 * znrm) {
                *err = std::fabs(ak) * Norm(p, itol) * znrm / std::fabs(zm1nrm - znrm);
            } else {
                *err = znrm / bnrm;
                continue;
            }
            double xnrm = Norm(Vector(x, x + n + 1), itol);
            // The estimate is used only if it is at most half the norm of x, and is then made
            // relative to that norm.
            if (*err <= 0.5 * xnrm) {
                if (xnrm > 0.0)  // err is 0 then too; 0/0 would make it NaN
                    *err /= xnrm;
            } else {
                *err = znrm / bnrm;
                continue;
            }
        }
        if (*iter % 100 == 0)
            std::printf("iter=%6d err=%12.6lf\n", *iter, *err);
        if (*err <= tol)
            break;
    }
}
