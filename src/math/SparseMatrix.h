#pragma once
// A matrix of doubles stored row by row, keeping for every row only the
// entries that were set: the column indices in a CPolygon and the values in a
// parallel CData. Rows are unsorted (entries stand in the order they were
// added) and an entry that is not stored reads as 0.0. Rows and columns are
// 0-based.
//
// A column is not checked against the column count when an entry is stored;
// the operations that would index by such a column (Transpose, the vector
// products) skip it, the symmetry check counts it as differing from its
// mirror (which reads as 0.0), and the matrix file keeps it.

#include "math/CArray.h"
#include "math/Data.h"
#include "math/Polygon.h"

class CSparseMatrix {
public:
    CSparseMatrix();
    CSparseMatrix(int rows, int cols);
    virtual ~CSparseMatrix();
    // Copying is only through Copy.
    CSparseMatrix(const CSparseMatrix&) = delete;
    CSparseMatrix& operator=(const CSparseMatrix&) = delete;

    // No rows, no columns, no entries; the epsilon back to 1e-14.
    void Clear();
    // Clear, then rows empty rows of cols columns (negative sizes are
    // asserted and taken as 0).
    void Initialize(int rows, int cols);
    // Makes this matrix a copy of source; true.
    bool Copy(const CSparseMatrix& source);

    // Element access.
    // Overwrites a stored (row, col) and returns false, or appends it and
    // returns true; a row out of range shows "Error: Invalid Row Index" and
    // returns false.
    bool SetValue(int row, int col, double value);
    // *value = the stored value or 0.0; false (and 0.0) for a row out of range.
    bool GetValue(int row, int col, double* value) const;
    bool HasElement(int row, int col) const;
    // Adds delta to the entry (row, col), storing it when it was not; a row
    // out of range is refused as by SetValue.
    void AddToValue(int row, int col, double delta);
    // Overwrites every entry of the row with that column.
    void UpdateValue(int row, int col, double value);
    // Appends (col, value) to the row without looking for col.
    void AppendValue(int row, int col, double value);
    // Removes the first entry with that column; true when one was removed.
    bool RemoveElement(int row, int col);
    bool IsValidRow(int row) const;
    // The entries stored in a row, in storage order: their count (0 for a row
    // out of range) and entry k's column and value (false outside the row).
    int GetStoredCount(int row) const;
    bool GetStoredEntry(int row, int k, int* col, double* value) const;
    bool IsValidIndex(int row, int col) const;
    // True when some stored value equals value exactly.
    bool ContainsValue(double value) const;
    int GetRows() const { return m_nRows; }
    int GetCols() const { return m_nCols; }

    // Matrix operations (this = A). A target may also be an operand.
    void Transpose(CSparseMatrix& target) const;
    // C = A B; false with "Error: Matrix Multiply Condition Not Favored" when
    // A's columns differ from B's rows (C untouched).
    bool Multiply(const CSparseMatrix& b, CSparseMatrix& c) const;
    // C = A + B and C = A - B, keeping sums above the epsilon; false when the
    // shapes differ (C untouched).
    bool Add(const CSparseMatrix& b, CSparseMatrix& c) const;
    bool Subtract(const CSparseMatrix& b, CSparseMatrix& c) const;
    bool AddInPlace(const CSparseMatrix& b);
    bool SubtractInPlace(const CSparseMatrix& b);
    bool Scale(double factor);
    // Adds sum A(i,0) B(i,0) to *sum; false unless both are single columns of
    // equal length.
    bool DotProduct(const CSparseMatrix& b, double* sum) const;
    // y[i] = sum A(i,j) x[j] on 0-based vectors (y has rows entries); false,
    // y untouched, when cols != n.
    bool MultiplyVector(const double* x, double* y, int n) const;
    // The same on 1-based vectors (entry 0 unused): y[i+1] = sum A(i,j) x[j+1].
    // When cols != n prints "Error: CSparseMatrix::MultiplyVector2" and leaves
    // y untouched.
    void MultiplyVector2(const double* x, double* y, int n) const;

    // Diagnostics, to standard output.
    void Print() const;
    bool CheckSymmetry() const;
    double GetAverageElement() const;  // 0.0 without entries
    double GetMaxAbsElement() const;   // 0.0 without entries

    // Text files through the file dialogs. Each returns false when the dialog
    // was cancelled or the file could not be written or read (with a message
    // box); a file that cannot be read leaves the matrix as it was.
    bool StoreMatrixFile() const;
    bool OpenMatrixFile();
    static bool StoreVectorFile(const double* vector, int n);
    // Reads at most capacity values into vector[0...]; returns the count read,
    // or -1 (vector untouched) when cancelled, unreadable or too long.
    static int OpenVectorFile(double* vector, int capacity);

private:
    void Swap(CSparseMatrix& other);
    bool SameShape(const CSparseMatrix& b) const;
    double ValueOrZero(int row, int col) const;
    bool AddOrSubtract(const CSparseMatrix& b, CSparseMatrix& c, double sign) const;

    double m_Epsilon = 1e-14;
    int m_nCols = 0;
    int m_nRows = 0;
    CArray<CPolygon> m_RowIndices;
    CArray<CData> m_RowValues;
};
