#include "demodata/LoopTableData.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>

#include <Eigen/Dense>

namespace demodata {

namespace {

using Eigen::MatrixXd;
using Eigen::VectorXd;

constexpr double kPi = 3.14159265358979323846;
constexpr int kOuter = 5;  // vertices beyond the extraordinary vertex's ring

// Lattice offsets of the 12 regular basis functions from the patch corner
// they are centred on, in units of the two edge directions of the patch.
constexpr int kBasisOffset[12][2] = {{0, -1}, {-1, 0}, {1, -1}, {0, 0},  {-1, 1}, {2, -1},
                                     {1, 0},  {0, 1},  {-1, 2}, {2, 0},  {1, 1},  {0, 2}};

// Index helpers for the gathered order: 0 the vertex, 1..N its ring, then
// X (across the patch's far edge), the two further neighbours of the (1, 0)
// corner, the two further neighbours of the (0, 1) corner.
struct PatchIndex {
    int N;
    int Ring(int i) const { return 1 + ((i - 1) % N + N) % N; }  // 1-based, cyclic
    int X() const { return N + 1; }
    int POuter1() const { return N + 2; }
    int POuter2() const { return N + 3; }
    int QOuter1() const { return N + 4; }
    int QOuter2() const { return N + 5; }
    int K() const { return N + 6; }
};

// Edge point: 3/8 of the edge's ends, 1/8 of the opposite corners.
void EdgeRow(MatrixXd& m, int row, int a, int b, int c, int d) {
    m(row, a) += 3.0 / 8.0;
    m(row, b) += 3.0 / 8.0;
    m(row, c) += 1.0 / 8.0;
    m(row, d) += 1.0 / 8.0;
}

// Vertex point of a regular vertex (beta = 1/16).
void RegularVertexRow(MatrixXd& m, int row, int centre, const int (&ring)[6]) {
    m(row, centre) += 5.0 / 8.0;
    for (int r : ring) m(row, r) += 1.0 / 16.0;
}

MatrixXd SubdivisionMatrix(int N) {
    const PatchIndex p{N};
    const int K = p.K();
    MatrixXd a = MatrixXd::Zero(K + 6, K);
    const double beta = LoopBeta(N);
    a(0, 0) = 1.0 - N * beta;
    for (int i = 1; i <= N; ++i) a(0, i) = beta;
    for (int i = 1; i <= N; ++i) EdgeRow(a, i, 0, i, p.Ring(i - 1), p.Ring(i + 1));
    const int P = 1, Q = N;
    EdgeRow(a, p.X(), P, Q, 0, p.X());
    RegularVertexRow(a, p.POuter1(), P, {0, p.Ring(2), Q, p.X(), p.POuter1(), p.POuter2()});
    EdgeRow(a, p.POuter2(), P, p.Ring(2), 0, p.POuter2());
    RegularVertexRow(a, p.QOuter1(), Q, {0, P, p.Ring(N - 1), p.X(), p.QOuter1(), p.QOuter2()});
    EdgeRow(a, p.QOuter2(), Q, p.Ring(N - 1), 0, p.QOuter2());
    // The six points beyond the finer configuration, along the far edge.
    EdgeRow(a, K + 0, P, p.POuter2(), p.Ring(2), p.POuter1());
    EdgeRow(a, K + 1, P, p.POuter1(), p.X(), p.POuter2());
    EdgeRow(a, K + 2, P, p.X(), Q, p.POuter1());
    EdgeRow(a, K + 3, Q, p.X(), P, p.QOuter1());
    EdgeRow(a, K + 4, Q, p.QOuter1(), p.X(), p.QOuter2());
    EdgeRow(a, K + 5, Q, p.QOuter2(), p.QOuter1(), p.Ring(N - 1));
    return a;
}

// Row of the extended matrix holding the finer level's point at lattice
// position (x, y) (units of the finer level, origin at the vertex).
int RowOfLatticePoint(int N, int x, int y) {
    const PatchIndex p{N};
    const int K = p.K();
    struct Entry {
        int x, y, row;
    };
    const Entry table[] = {{0, 0, 0},          {1, 0, 1},          {1, -1, p.Ring(2)},
                           {0, 1, N},          {-1, 1, p.Ring(N - 1)}, {1, 1, p.X()},
                           {2, 0, p.POuter1()}, {2, -1, p.POuter2()}, {0, 2, p.QOuter1()},
                           {-1, 2, p.QOuter2()}, {3, -1, K + 0},    {3, 0, K + 1},
                           {2, 1, K + 2},      {1, 2, K + 3},      {0, 3, K + 4},
                           {-1, 3, K + 5}};
    for (const Entry& e : table)
        if (e.x == x && e.y == y) return e.row;
    return -1;
}

std::vector<double> RowMajor(const MatrixXd& m) {
    std::vector<double> out(static_cast<size_t>(m.rows() * m.cols()));
    for (int r = 0; r < m.rows(); ++r)
        for (int c = 0; c < m.cols(); ++c) out[static_cast<size_t>(r) * m.cols() + c] = m(r, c);
    return out;
}

std::vector<double> ColumnMajor(const MatrixXd& m) {
    std::vector<double> out(static_cast<size_t>(m.rows() * m.cols()));
    for (int c = 0; c < m.cols(); ++c)
        for (int r = 0; r < m.rows(); ++r) out[static_cast<size_t>(r) + m.rows() * c] = m(r, c);
    return out;
}

// Eigenvectors of the centre block (the vertex and its ring) in closed form:
// the constant vector (1), the ring-versus-vertex mode (5/8 - N beta), and
// the Fourier modes of the ring (3/8 + cos(2 pi m / N) / 4) as cosine and
// sine pairs, plus the alternating mode for even N.
void CentreEigen(int N, VectorXd& values, MatrixXd& vectors) {
    const double beta = LoopBeta(N);
    values.resize(N + 1);
    vectors = MatrixXd::Zero(N + 1, N + 1);
    int col = 0;
    values(col) = 1.0;
    vectors.col(col).setOnes();
    ++col;
    values(col) = 5.0 / 8.0 - N * beta;
    vectors(0, col) = -8.0 * N * beta / 3.0;
    for (int i = 1; i <= N; ++i) vectors(i, col) = 1.0;
    ++col;
    for (int m = 1; 2 * m < N; ++m) {
        const double lambda = 3.0 / 8.0 + std::cos(2.0 * kPi * m / N) / 4.0;
        for (int i = 1; i <= N; ++i) {
            const double t = 2.0 * kPi * m * (i - 1) / N;
            vectors(i, col) = std::cos(t);
            vectors(i, col + 1) = std::sin(t);
        }
        values(col) = values(col + 1) = lambda;
        col += 2;
    }
    if (N % 2 == 0) {
        values(col) = 1.0 / 8.0;
        for (int i = 1; i <= N; ++i) vectors(i, col) = (i % 2 == 1) ? 1.0 : -1.0;
        ++col;
    }
}

// Eigenvectors of the outer block (lower triangular, diagonal 1/8 and 1/16):
// three for 1/8, two for 1/16.
void OuterEigen(VectorXd& values, MatrixXd& vectors) {
    values.resize(kOuter);
    values << 1.0 / 8.0, 1.0 / 8.0, 1.0 / 8.0, 1.0 / 16.0, 1.0 / 16.0;
    vectors = MatrixXd::Zero(kOuter, kOuter);
    vectors.col(0) << 1, 1, 0, 1, 0;
    vectors.col(1) << 0, 1, 1, 0, 0;
    vectors.col(2) << 0, 0, 0, 1, 1;
    vectors.col(3) << 0, 1, 0, 0, 0;
    vectors.col(4) << 0, 0, 0, 1, 0;
}

struct Decomposition {
    VectorXd values;   // K
    MatrixXd vectors;  // K x K, column i for value i
    MatrixXd inverse;  // K x K
};

// Eigen-decomposition of A block by block. A centre eigenvector u extends to
// (u, y) with (lambda - S12) y = S11 u. When lambda is also an eigenvalue of
// the outer block, the equation is solved with the outer eigenvectors z of
// that value as extra unknowns: (lambda - S12) y + Z c = S11 u. A non-zero
// Z c means a Jordan chain: (u, y) is then a generalised eigenvector g with
// (A - lambda) g = w = (0, Z c). Such a pair is split into the eigenvectors
// w +- s g of eigenvalues lambda +- s, which belong to A plus a change of
// size s^2.
Decomposition Decompose(int N) {
    const int K = N + 6;
    const int C = N + 1;
    const MatrixXd a = SubdivisionMatrix(N).topRows(K);
    const MatrixXd s11 = a.block(C, 0, kOuter, C);
    const MatrixXd s12 = a.block(C, C, kOuter, kOuter);

    VectorXd centreValues, outerValues;
    MatrixXd u, z;
    CentreEigen(N, centreValues, u);
    OuterEigen(outerValues, z);

    MatrixXd y = MatrixXd::Zero(kOuter, C);
    int jordanCentre = -1, jordanOuter = -1;
    for (int i = 0; i < C; ++i) {
        const double lambda = centreValues(i);
        std::vector<int> same;
        for (int j = 0; j < kOuter; ++j)
            if (std::abs(outerValues(j) - lambda) < 1e-12) same.push_back(j);
        MatrixXd system(kOuter, kOuter + static_cast<int>(same.size()));
        system.leftCols(kOuter) = lambda * MatrixXd::Identity(kOuter, kOuter) - s12;
        for (size_t j = 0; j < same.size(); ++j) system.col(kOuter + j) = z.col(same[j]);
        const VectorXd rhs = s11 * u.col(i);
        const VectorXd solution = system.completeOrthogonalDecomposition().solve(rhs);
        y.col(i) = solution.head(kOuter);
        const VectorXd w = system.rightCols(same.size()) * solution.tail(same.size());
        if (w.norm() > 1e-12) {
            jordanCentre = i;
            jordanOuter = same[0];
            // w takes the place of the first outer eigenvector of lambda; the
            // others are kept apart from it.
            MatrixXd span(kOuter, same.size() + 1);
            span.col(0) = w;
            for (size_t j = 0; j < same.size(); ++j) span.col(j + 1) = z.col(same[j]);
            const MatrixXd q = span.householderQr().householderQ() * MatrixXd::Identity(kOuter, kOuter);
            z.col(same[0]) = w;
            for (size_t j = 1; j < same.size(); ++j) z.col(same[j]) = q.col(j);
        }
    }

    Decomposition d;
    d.values.resize(K);
    d.values << centreValues, outerValues;
    d.vectors = MatrixXd::Zero(K, K);
    d.vectors.topLeftCorner(C, C) = u;
    d.vectors.bottomLeftCorner(kOuter, C) = y;
    d.vectors.bottomRightCorner(kOuter, kOuter) = z;
    // Block-triangular inverse: [[U, 0], [Y, Z]]^-1 = [[U^-1, 0], [-Z^-1 Y U^-1, Z^-1]].
    const MatrixXd uInv = u.fullPivLu().inverse();
    const MatrixXd zInv = z.fullPivLu().inverse();
    d.inverse = MatrixXd::Zero(K, K);
    d.inverse.topLeftCorner(C, C) = uInv;
    d.inverse.bottomLeftCorner(kOuter, C) = -zInv * y * uInv;
    d.inverse.bottomRightCorner(kOuter, kOuter) = zInv;

    if (jordanCentre >= 0) {
        const int wCol = C + jordanOuter;
        const int gCol = jordanCentre;
        const double s = kLoopJordanSplitting;
        const double lambda = d.values(gCol);
        const VectorXd w = d.vectors.col(wCol), g = d.vectors.col(gCol);
        const Eigen::RowVectorXd wDual = d.inverse.row(wCol), gDual = d.inverse.row(gCol);
        d.vectors.col(gCol) = w + s * g;
        d.vectors.col(wCol) = w - s * g;
        d.inverse.row(gCol) = 0.5 * wDual + gDual / (2.0 * s);
        d.inverse.row(wCol) = 0.5 * wDual - gDual / (2.0 * s);
        d.values(gCol) = lambda + s;
        d.values(wCol) = lambda - s;
    }
    return d;
}

}  // namespace

double LoopBeta(int N) {
    const double t = 3.0 / 8.0 + std::cos(2.0 * kPi / N) / 4.0;
    return (5.0 / 8.0 - t * t) / N;
}

std::vector<double> LoopSubdivisionMatrix(int N) {
    return RowMajor(SubdivisionMatrix(N).topRows(N + 6));
}

std::vector<double> LoopExtendedSubdivisionMatrix(int N) { return RowMajor(SubdivisionMatrix(N)); }

std::array<int, 12> LoopSubPatchRows(int N, int k) {
    // Sub-patch corners on the finer lattice: k = 0 at (1, 0) and k = 2 at
    // (0, 1), both oriented like the patch; the middle one at (1, 1), turned
    // half a turn (its parameters run 1 - 2v, 1 - 2w).
    const int originX = (k == 2) ? 0 : 1;
    const int originY = (k == 0) ? 0 : 1;
    const int sign = (k == 1) ? -1 : 1;
    std::array<int, 12> rows{};
    for (int j = 0; j < 12; ++j)
        rows[j] = RowOfLatticePoint(N, originX + sign * kBasisOffset[j][0],
                                    originY + sign * kBasisOffset[j][1]);
    return rows;
}

LoopEigenRecord ComputeLoopEigenRecord(int N) {
    const int K = N + 6;
    const Decomposition d = Decompose(N);
    const MatrixXd extendedTimesVectors = SubdivisionMatrix(N) * d.vectors;  // (K + 6) x K
    LoopEigenRecord record;
    record.N = N;
    record.eigenvalues.assign(d.values.data(), d.values.data() + K);
    record.inverseEigenvectors = ColumnMajor(d.inverse);
    for (int k = 0; k < 3; ++k) {
        const std::array<int, 12> rows = LoopSubPatchRows(N, k);
        MatrixXd coefficients(K, 12);  // row i: eigenvector i, column j: basis function j
        for (int j = 0; j < 12; ++j) coefficients.col(j) = extendedTimesVectors.row(rows[j]).transpose();
        record.coefficients[k] = ColumnMajor(coefficients);
    }
    return record;
}

bool WriteLoopEigenTable(const std::string& path, int maxValence, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (maxValence < 3) return fail("the largest valence must be at least 3");
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) return fail("cannot write " + path);
    const int32_t nMax = maxValence;
    bool ok = std::fwrite(&nMax, sizeof nMax, 1, file.get()) == 1;
    auto put = [&](const std::vector<double>& values) {
        ok = ok && std::fwrite(values.data(), sizeof(double), values.size(), file.get()) == values.size();
    };
    for (int N = 3; N <= maxValence && ok; ++N) {
        const LoopEigenRecord record = ComputeLoopEigenRecord(N);
        put(record.eigenvalues);
        put(record.inverseEigenvectors);
        for (const auto& coefficients : record.coefficients) put(coefficients);
    }
    if (std::fclose(file.release()) != 0) ok = false;
    return ok ? true : fail("cannot write " + path);
}

bool WriteLoopTable(const std::filesystem::path& root, std::ostream& log) {
    std::string error;
    if (WriteLoopEigenTable((root / "lpdata50NT.dat").string(), 50, &error)) return true;
    log << error << '\n';
    return false;
}

}  // namespace demodata
