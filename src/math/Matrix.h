#pragma once
// CMatrix: a general dense matrix of doubles with value semantics.
//
// Indices are 0-based; the elements are one row-major block (element (r, c)
// at r * columns + c) that is always zero-filled when it is (re)allocated.
// Operations that can fail return an int used as a boolean: 1 success,
// 0 failure. A failed allocation leaves an empty 0 x 0 matrix.
//
// The members are defined in several files by topic: Matrix.cpp (storage,
// access, arithmetic, 4x4 transforms), MatrixDecompose.cpp (inversions,
// determinant, rank, Cholesky, LU, QR), MatrixText.cpp (text form),
// MatrixSVD.cpp (singular value decomposition) and MatrixEigen.cpp
// (eigenvalue routines).

#include <string>

class Coord;

class CMatrix {
public:
    // Construction and storage -------------------------------------------
    CMatrix();  // 1 x 1 holding 0.0
    CMatrix(int rows, int cols);
    CMatrix(int rows, int cols, const double* values);  // row-major
    explicit CMatrix(int n);                            // n x n zeros
    CMatrix(int n, const double* values);
    CMatrix(const CMatrix& other);
    virtual ~CMatrix();

    // Releases the block, takes the new dimensions and a zero-filled block.
    // Returns 0 (and leaves 0 x 0) for a negative size, a size whose byte
    // count does not fit, or a block that cannot be obtained.
    int Allocate(int rows, int cols);
    int Recreate(int rows, int cols);
    int MakeIdentity(int n);
    int MakeZero(int n);
    void SetValues(const double* values);
    double* Values() { return m_Data; }
    const double* Values() const { return m_Data; }

    // Element access -------------------------------------------------------
    // Returns 0 and writes nothing outside the matrix.
    int Set(int row, int col, double value);
    // An index outside the matrix fails an assertion and reads 0.0.
    double Get(int row, int col) const;
    int GetCols() const { return m_ColCount; }
    int GetRows() const { return m_RowCount; }
    int GetRow(int row, double* out) const;     // returns the column count
    int GetColumn(int col, double* out) const;  // returns the row count

    // Value operations -------------------------------------------------------
    CMatrix& operator=(const CMatrix& other);
    bool operator==(const CMatrix& other) const;
    bool operator!=(const CMatrix& other) const;
    // Mismatched dimensions fail an assertion and give a 0 x 0 matrix.
    CMatrix operator+(const CMatrix& other) const;
    CMatrix operator-(const CMatrix& other) const;
    CMatrix operator*(const CMatrix& other) const;
    CMatrix operator*(double s) const;
    CMatrix Transpose() const;
    // (ar + i ai)(br + i bi) = cr + i ci; 0 for mismatched dimensions.
    static int ComplexMultiply(const CMatrix& ar, const CMatrix& ai, const CMatrix& br, const CMatrix& bi,
                               CMatrix& cr, CMatrix& ci);

    // Array exchange (the caller guarantees the sizes) ---------------------
    void CopyToRows(double* const* rowsOut) const;
    void CopyFromRows(const double* const* rowsIn);
    // Element (c, r) = values[r * columns + c]: column-major input for a
    // square matrix; refused (assertion, no change) for a non-square one.
    void SetFromColumnMajor(const double* values);
    void GetColumnMajor(double* out) const;

    // 4x4 transforms of a point (x, y, z, 1) ------------------------------
    bool TransformPoint(Coord& point) const;  // false unless 4 x 4
    // Both make the matrix 4 x 4 first when it is not.
    bool MakeTranslation(Coord t);
    bool MakeScaling(Coord s);

    // Decompositions (the matrix is changed in place) -----------------------
    int Invert();
    int InvertComplex(CMatrix& imaginary);
    int InvertSymmetric();
    int InvertToeplitz();
    double Determinant();
    int Rank();
    int DecomposeCholesky(double* det);
    int DecomposeLU(CMatrix& L, CMatrix& U);
    int DecomposeQR(CMatrix& Q);

    // Text form -------------------------------------------------------------
    // lineBreak set: one row per line, values separated by delimiters;
    // otherwise: row count, column count, then the values row by row.
    int Parse(std::string text, const std::string& delimiters, int lineBreak);
    std::string Format(const std::string& delimiters, int lineBreak) const;
    std::string FormatRow(int row, const std::string& delimiters) const;
    std::string FormatColumn(int col, const std::string& delimiters) const;
    void Print(std::string name) const;  // to stderr

    // Singular value decomposition ------------------------------------------
    // A (m x n) = U (m x m) * A' * V (n x n, returned transposed), A' holding
    // the singular values in non-increasing order on its diagonal.
    int DecomposeSVD(CMatrix& U, CMatrix& V, double eps);
    int PseudoInverse(CMatrix& AP, CMatrix& U, CMatrix& V, double eps);
    // Plane rotation: fg = (f, g) in, (r, z) out; cs = (c, s) out.
    static void ComputeRotation(double fg[2], double cs[2]);
    static void FinishSVD(double* a, const double* e, const double* s, double* v, int m, int n);

    // Eigenvalue routines ---------------------------------------------------
    int Tridiagonalize(CMatrix& Q, CMatrix& T, double* diag, double* offdiag) const;
    static int TridiagonalEigen(double* diag, double* offdiag, CMatrix& Q, int maxIt, double eps);
    void ReduceToHessenberg();
    int HessenbergEigenvalues(double* re, double* im, int maxIt, double eps);
    // Column i of V is the eigenvector of eigenvalues[i].
    int Jacobi(double* eigenvalues, CMatrix& V, int maxIt, double eps);
    // Returns 0 also for eps <= 0, which could never end.
    int JacobiThreshold(double* eigenvalues, CMatrix& V, double eps);

private:
    double& At(int r, int c) { return m_Data[static_cast<long long>(r) * m_ColCount + c]; }
    double At(int r, int c) const { return m_Data[static_cast<long long>(r) * m_ColCount + c]; }
    bool IsSquare() const;

    int m_ColCount = 0;
    int m_RowCount = 0;
    double* m_Data = nullptr;
};
