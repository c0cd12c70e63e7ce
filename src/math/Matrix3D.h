#pragma once
// CMatrix3D: a dense rows x columns x pages array of doubles with 1-based
// element access, in the manner of a matrix language, and the free functions
// that fill, copy, sort and round it.
//
// Every row is its own allocation so that Resize can drop or add rows without
// touching the others. New elements are always 0.0. Element access does no
// range test: indices are the caller's responsibility.

class CMatrix3D {
public:
    CMatrix3D();
    CMatrix3D(int rows, int cols);
    CMatrix3D(int rows, int cols, int pages);
    virtual ~CMatrix3D();

    // Copies are made with CopyMatrix; a member-wise copy would share rows.
    CMatrix3D(const CMatrix3D&) = delete;
    CMatrix3D& operator=(const CMatrix3D&) = delete;

    // Keeps the existing rows when only the row count changes (false);
    // otherwise replaces all storage (true). Negative sizes count as 0.
    bool Resize(int rows, int cols, int pages);

    double Get(int row, int col, int page) const { return m_ppData[page - 1][row - 1][col - 1]; }
    double Get(int row, int col) const { return m_ppData[0][row - 1][col - 1]; }
    // Linear index into page 1, row by row.
    double Get(int i) const { return m_ppData[0][(i - 1) / m_nCols][(i - 1) % m_nCols]; }

    double& At(int row, int col, int page) { return m_ppData[page - 1][row - 1][col - 1]; }
    double& At(int row, int col) { return m_ppData[0][row - 1][col - 1]; }
    double& At(int i) { return m_ppData[0][(i - 1) / m_nCols][(i - 1) % m_nCols]; }

    int GetRows() const { return m_nRows; }
    int GetCols() const { return m_nCols; }
    int GetPages() const { return m_nPages; }

    // Determinant of page 1 by elimination with complete pivoting; page 1 is
    // used as work space and destroyed.
    double Det();
    // Sum of every element of every page.
    double Sum() const;
    // Writes page 1 as text to "11123.txt" in the current directory.
    void DumpToFile() const;

private:
    void Allocate(int rows, int cols, int pages);
    void Release();

    double*** m_ppData = nullptr;  // [page][row][col], 0-based inside
    int m_nCols = 0;
    int m_nRows = 0;
    int m_nPages = 0;
};

void Zeros(int rows, int cols, int pages, CMatrix3D& out);
void Ones(int rows, int cols, int pages, CMatrix3D& out);
// out = the column a, a+1, ..., b; a > b gives an empty column.
CMatrix3D& Colon(int a, int b, CMatrix3D& out);
void CopyMatrix(const CMatrix3D& source, CMatrix3D& destination);
// out = column c (1-based) of page 1 of M.
void GetColumn(const CMatrix3D& M, int c, CMatrix3D& out);
// sorted = column ascending; index(i) = the 1-based row sorted(i) came from.
void SortColumnWithIndex(const CMatrix3D& column, CMatrix3D& sorted, CMatrix3D& index);
// out = columns 1 and 2 of page 1 of M, rows ascending by column 1, then 2.
void SortRowsByTwoColumns(const CMatrix3D& M, CMatrix3D& out);
// Drops repeated rows and sorts the rest by their first two columns.
CMatrix3D& UniqueRows(CMatrix3D& M);
// Every element x becomes floor(x + 0.5).
void RoundElements(CMatrix3D& M);
// out(i, j) = sqrt(M(i, j)^2 + M(j, i)^2) for the square page 1 of M.
void SymmetricMagnitude(const CMatrix3D& M, CMatrix3D& out);
