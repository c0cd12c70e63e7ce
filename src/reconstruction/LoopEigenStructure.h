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

// Largest valence a file may announce: the record sizes grow with N^2, and a
// bogus count must not turn into a huge allocation.
constexpr int kLoopEigenMaxValenceLimit = 1000;

// Reads the table; entry N - 3 is the record of valence N. Returns null with
// nMax = 0 when the file is missing, announces a valence outside
// 3 .. kLoopEigenMaxValenceLimit, ends early or holds a value that is not
// finite; error (when given) then says why. Nothing is kept of a bad file.
CLoopEigenStructure** LoadLoopEigenStructure(const std::string& path, int& nMax, std::string* error);
// Frees a table read with that largest valence; null is ignored.
void FreeLoopEigenStructure(CLoopEigenStructure** table, int nMax);
// The table as text on stdout, every number with "%6.3f ".
void PrintLoopEigenStructure(CLoopEigenStructure** table, int nMax);
