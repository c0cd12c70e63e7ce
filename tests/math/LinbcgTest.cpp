#include "math/linbcg.h"

#include "math/SparseMatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Vector = std::vector<double>;  // 1-based: entry 0 unused

// A system with its matrix, transpose and a known solution.
struct System {
    CSparseMatrix a;
    CSparseMatrix at;
    Vector solution;
    Vector b;
    unsigned int n = 0;

    void Build(const std::vector<std::vector<double>>& dense, const Vector& x)
    {
        n = static_cast<unsigned int>(dense.size());
        a.Initialize(n, n);
        for (unsigned int i = 0; i < n; ++i)
            for (unsigned int j = 0; j < n; ++j)
                if (dense[i][j] != 0.0)
                    a.SetValue(i, j, dense[i][j]);
        a.Transpose(at);
        solution = x;
        b.assign(n + 1, 0.0);
        a.MultiplyVector2(solution.data(), b.data(), n);
    }
};

// Symmetric positive definite, tridiagonal.
void Symmetric(System& s)
{
    s.Build({{4, -1, 0, 0, 0},
             {-1, 4, -1, 0, 0},
             {0, -1, 4, -1, 0},
             {0, 0, -1, 4, -1},
             {0, 0, 0, -1, 4}},
            {0, 1, 2, 3, 4, 5});
}

// Non-symmetric, diagonally dominant.
void NonSymmetric(System& s)
{
    s.Build({{5, 2, 0, 1, 0},
             {-1, 6, 3, 0, 0},
             {0, 0.5, 4, 0, -2},
             {2, 0, -1, 7, 1},
             {0, 1, 0, -3, 5}},
            {0, 1, -2, 0.5, 3, -1});
}

// The one-dimensional Laplacian (2 on the diagonal, -1 beside it): symmetric
// and badly conditioned for large n, so it converges slowly. The right-hand
// side has no symmetry that would shorten the run.
void Laplacian(System& s, unsigned int n)
{
    s.n = n;
    s.a.Initialize(n, n);
    for (unsigned int i = 0; i < n; ++i) {
        s.a.SetValue(i, i, 2.0);
        if (i > 0)
            s.a.SetValue(i, i - 1, -1.0);
        if (i + 1 < n)
            s.a.SetValue(i, i + 1, -1.0);
    }
    s.a.Transpose(s.at);
    s.b.assign(n + 1, 0.0);
    for (unsigned int j = 1; j <= n; ++j)
        s.b[j] = 2.0 + std::sin(0.7 * j);
}

struct Outcome {
    int iter = -1;
    double err = -1.0;
    std::string out;
};

Outcome Solve(const System& s, Vector& x, int itol, double tol, int itmax)
{
    Outcome run;
    ::testing::internal::CaptureStdout();
    linbcg(&s.a, &s.at, s.n, s.b.data(), x.data(), itol, tol, itmax, &run.iter, &run.err);
    run.out = ::testing::internal::GetCapturedStdout();
    return run;
}

double ResidualNorm(const System& s, const Vector& x)
{
    Vector ax(s.n + 1, 0.0);
    s.a.MultiplyVector2(x.data(), ax.data(), s.n);
    double sum = 0.0;
    for (unsigned int j = 1; j <= s.n; ++j)
        sum += (s.b[j] - ax[j]) * (s.b[j] - ax[j]);
    return std::sqrt(sum);
}

double Norm(const Vector& v)
{
    double sum = 0.0;
    for (std::size_t j = 1; j < v.size(); ++j)
        sum += v[j] * v[j];
    return std::sqrt(sum);
}

TEST(Linbcg, SolvesSymmetricAndNonSymmetricSystemsWithEveryItol)
{
    for (auto make : {Symmetric, NonSymmetric}) {
        System s;
        make(s);
        for (int itol = 1; itol <= 4; ++itol) {
            Vector x(s.n + 1, 0.0);
            Outcome run = Solve(s, x, itol, 1e-12, 200);
            SCOPED_TRACE(::testing::Message() << (make == Symmetric ? "symmetric" : "non-symmetric")
                                              << " itol " << itol);
            EXPECT_GE(run.iter, 1);
            EXPECT_LE(run.iter, 20);
            EXPECT_LE(run.err, 1e-12);
            EXPECT_EQ(run.out, "");
            for (unsigned int j = 1; j <= s.n; ++j)
                EXPECT_NEAR(x[j], s.solution[j], 1e-9) << "x[" << j << "]";
        }
    }
}

TEST(Linbcg, ItmaxZeroRunsOneIteration)
{
    System s;
    NonSymmetric(s);
    for (int itol = 1; itol <= 4; ++itol) {
        Vector x(s.n + 1, 0.0);
        Outcome run = Solve(s, x, itol, 1e-12, 0);
        EXPECT_EQ(run.iter, 1) << itol;
        EXPECT_NE(Norm(x), 0.0) << itol;
    }
}

// For itol 3 an estimate larger than half of |x| falls back to the relative
// residual and ends the iteration without the convergence test, so even a
// huge tolerance does not stop the first iteration (itol 1 stops there). On
// the Laplacian the first step lowers the residual too little for the
// estimate to be trusted.
TEST(Linbcg, ItolThreeFallsBackToRelativeResidualWithoutConvergenceTest)
{
    System s;
    Laplacian(s, 20);
    Vector x(s.n + 1, 0.0);
    Outcome one = Solve(s, x, 3, 1e-12, 0);
    ASSERT_EQ(one.iter, 1);
    EXPECT_NEAR(one.err, ResidualNorm(s, x) / Norm(s.b), 1e-12);

    Vector x3(s.n + 1, 0.0);
    EXPECT_GT(Solve(s, x3, 3, 1e30, 200).iter, 1);
    Vector x1(s.n + 1, 0.0);
    EXPECT_EQ(Solve(s, x1, 1, 1e30, 200).iter, 1);
}

TEST(Linbcg, PrintsProgressEveryHundredIterations)
{
    System s;
    Laplacian(s, 400);
    Vector x(s.n + 1, 0.0);
    Outcome run = Solve(s, x, 1, 1e-14, 250);
    EXPECT_EQ(run.iter, 251);  // itmax + 1
    EXPECT_GT(run.err, 1e-14);
    // Two lines, after iterations 100 and 200, in the fixed format.
    const std::string line = "iter=   100 err=    0.000000\n";
    ASSERT_EQ(run.out.size(), 2 * line.size()) << run.out;
    EXPECT_EQ(run.out.substr(0, 17), "iter=   100 err= ");
    EXPECT_EQ(run.out.substr(line.size(), 17), "iter=   200 err= ");
    EXPECT_EQ(run.out[line.size() - 1], '\n');
    EXPECT_EQ(run.out.back(), '\n');
}

TEST(Linbcg, ZeroStartingResidualReturnsAtOnce)
{
    System s;
    Symmetric(s);

    Vector exact = s.solution;  // integers: A x = b holds exactly
    Outcome run = Solve(s, exact, 3, 1e-7, 200);
    EXPECT_EQ(run.iter, 0);
    EXPECT_EQ(run.err, 0.0);
    EXPECT_EQ(exact, s.solution);

    System zero;
    Symmetric(zero);
    zero.b.assign(zero.n + 1, 0.0);
    for (int itol = 1; itol <= 4; ++itol) {
        Vector x(zero.n + 1, 0.0);
        run = Solve(zero, x, itol, 1e-7, 200);
        EXPECT_EQ(run.iter, 0);
        EXPECT_EQ(run.err, 0.0);
        EXPECT_EQ(x, Vector(zero.n + 1, 0.0));
        EXPECT_EQ(run.out, "");
    }
}

// A x = b with A = [[0, 1], [1, 0]] and x0 = 0: the first step's denominator
// p . A p is zero, so x keeps its start instead of turning into inf and NaN.
TEST(Linbcg, ZeroDenominatorStopsWithoutTouchingX)
{
    System s;
    s.Build({{0, 1}, {1, 0}}, {0, 0, 0});
    s.b = {0, 1, 0};
    Vector x(3, 0.0);
    Outcome run = Solve(s, x, 1, 1e-10, 100);
    EXPECT_EQ(x, Vector(3, 0.0));
    EXPECT_EQ(run.iter, 0);
    EXPECT_EQ(run.err, 1.0);  // nothing solved: the residual is all of b
}

TEST(Linbcg, RefusesIllegalItolAndMismatchedSizes)
{
    System s;
    Symmetric(s);
    for (int itol : {0, 5, -3}) {
        Vector x(s.n + 1, 0.25);
        int iter = 17;
        double err = 17.0;
        ::testing::internal::CaptureStdout();
        linbcg(&s.a, &s.at, s.n, s.b.data(), x.data(), itol, 1e-7, 200, &iter, &err);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "illegal itol in linbcg");
        EXPECT_EQ(iter, 0);
        EXPECT_EQ(err, 17.0);
        EXPECT_EQ(x, Vector(s.n + 1, 0.25));
    }

    CSparseMatrix tall(6, 5);  // n columns but more rows than the vectors hold
    CSparseMatrix tallT;
    tall.Transpose(tallT);
    for (int r = 0; r < 6; ++r)
        tall.SetValue(r, r % 5, 1.0);
    struct Case {
        const CSparseMatrix* a;
        const CSparseMatrix* at;
        unsigned int n;
    };
    const Case cases[] = {
        {&s.a, &s.at, 4},
        {&s.a, &s.at, 6},
        {&tall, &tallT, 5},
        {&s.a, &tallT, 5},
        {nullptr, &s.at, 5},
        {&s.a, nullptr, 5},
    };
    for (const Case& c : cases) {
        Vector x(8, 0.25);
        int iter = 17;
        double err = 17.0;
        ::testing::internal::CaptureStdout();
        linbcg(c.a, c.at, c.n, s.b.data(), x.data(), 1, 1e-7, 200, &iter, &err);
        std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.rfind("错误: linbcg", 0), 0u) << out;
        EXPECT_EQ(iter, 0);
        EXPECT_EQ(err, 17.0);
        EXPECT_EQ(x, Vector(8, 0.25));
    }
}

}  // namespace
