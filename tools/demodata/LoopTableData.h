#pragma once
// The Loop eigenstructure table "data/lpdata50NT.dat" that the
// hierarchical-subdivision command reads for exact evaluation of Loop
// surfaces, and the subdivision matrices it is computed from.
//
// A patch next to a vertex of valence N has K = N + 6 control vertices, in the
// order the command gathers them: the vertex, its N neighbours in ring order
// (the first one at the patch's (1, 0) corner, the last at its (0, 1) corner),
// then the five further vertices of the patch's other two corners' rings.
// One subdivision step maps them to the same configuration one level finer
// (matrix A, K x K); the extended matrix adds the six further points that the
// three regular sub-patches of the finer level need ((K + 6) x K).
//
// File layout (native byte order): int32 Nmax; then for N = 3 .. Nmax, with
// K = N + 6, doubles: the K eigenvalues, the K x K inverse eigenvector
// matrix, and the three K x 12 coefficient matrices of the sub-patches, each
// matrix stored column after column (element (i, j) at i + K * j).

#include <array>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace demodata {

// Loop's vertex weight beta(N) = (5/8 - (3/8 + cos(2 pi / N) / 4)^2) / N.
double LoopBeta(int N);

// Row-major subdivision matrix A of the K control vertices.
std::vector<double> LoopSubdivisionMatrix(int N);
// Row-major extended matrix: A's K rows, then six more.
std::vector<double> LoopExtendedSubdivisionMatrix(int N);
// For sub-patch k (0: at the (1, 0) corner, 1: the middle, 2: at the (0, 1)
// corner), the rows of the extended matrix that are the 12 control vertices
// of the sub-patch's regular box-spline patch, in basis-function order.
std::array<int, 12> LoopSubPatchRows(int N, int k);

// One valence's record, in the file's storage order.
struct LoopEigenRecord {
    int N = 0;
    std::vector<double> eigenvalues;          // K
    std::vector<double> inverseEigenvectors;  // K * K, column after column
    std::vector<double> coefficients[3];      // K * 12 each, column after column
};

// How far the valence-3 eigenvalue 1/16 is split. Its subdivision matrix is
// not diagonalisable (a 2 x 2 Jordan block); the table holds the eigenvectors
// of a matrix that differs from it by splitting^2 instead.
constexpr double kLoopJordanSplitting = 1e-6;

LoopEigenRecord ComputeLoopEigenRecord(int N);

// Writes the table for valences 3 .. maxValence; false with a reason when
// the file cannot be written.
bool WriteLoopEigenTable(const std::string& path, int maxValence, std::string* error);

// The demo data set: lpdata50NT.dat under root, valences 3 .. 50.
bool WriteLoopTable(const std::filesystem::path& root, std::ostream& log);

}  // namespace demodata
