#pragma once
// The Loop eigenstructure table: for every valence N = 3 .. Nmax the
// eigen-decomposition of the subdivision matrix of a patch's K = N + 6
// control vertices, with which the limit surface of a Loop patch is
// evaluated exactly (LoopSurfaceEvaluation.h).
//
// The file "data/lpdata50NT.dat" holds the int32 Nmax and then, per valence,
// K eigenvalues, the K x K inverse eigenvector matrix and three K x 12
// coefficient matrices (one per sub-patch), as doubles, each matrix column
// after column: element (i, j) at i + K * j. Row i of every matrix belongs
// to eigenvalue i.

#include <string>
#include <vector>

struct CLoopEigenStructure {
    int N = 0;
    std::vector<double> EigenValues;          // K
    std::vector<double> InverseEigenVectors;  // K * K
    std::vector<double> Coefficients[3];      // K * 12 each

    int K() const { return N + 6; }
    double InverseEigenVector(int i, int j) const { return InverseEigenVectors[i + K() * j]; }
    double Coefficient(int k, int i, int j) const { return Coefficients[k][i + K() * j]; }
};

// Where the command finds the table, relative to the current directory.
extern const char* const kLoopEigenStructureFile;

// Largest valence a file may announce. The table is only ever evaluated for
// the valence of a vertex of the fitted model, and a vertex of valence 100
// already has corners of 3.6 degrees on average, far past any mesh the
// fitting gives a usable surface for. Past it the table only costs: a record
// is 8 K (K + 37) bytes, the whole table grows as N^3 and is read each time
// the command is made (up to 100: under 5 MB; up to 1000: 2.8 GB).
constexpr int kLoopEigenMaxValenceLimit = 100;

// Largest magnitude of an eigenvalue: the evaluation raises eigenvalues to
// the level of a sub-patch (up to about 1075 next to the extraordinary
// vertex), which stays bounded only for |lambda| <= 1; a subdivision matrix
// of a convergent scheme has none larger. A little rounding is let through.
constexpr double kLoopEigenMaxEigenvalue = 1.0 + 1e-9;
// Largest magnitude of an inverse eigenvector element or coefficient. With
// the eigenvalues bounded, a control-point weight is at most
// K * kLoopEigenMaxValue^2 (the 12 basis functions add up to 1), so weights,
// limit points and the fitting's sums of their products stay far from the
// double range. The generated tables stay below 3e5.
constexpr double kLoopEigenMaxValue = 1e12;

// Reads the table; entry N - 3 is the record of valence N. Returns null with
// nMax = 0 when the file is missing or not a regular file, announces a
// valence outside 3 .. kLoopEigenMaxValenceLimit, is shorter than the records
// it announces, or holds a value that is not finite or beyond the bounds
// above; error (when given) then says why. Nothing is kept of a bad file.
CLoopEigenStructure** LoadLoopEigenStructure(const std::string& path, int& nMax, std::string* error);
// Frees a table read with that largest valence; null is ignored.
void FreeLoopEigenStructure(CLoopEigenStructure** table, int nMax);
// The table as text on stdout, every number with "%6.3f ".
void PrintLoopEigenStructure(CLoopEigenStructure** table, int nMax);
