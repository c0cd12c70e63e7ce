/*
 * Holds a rows x columns x pages array of doubles as one array of row pointers per page, each row
 * a separate zeroed allocation, and works out a determinant, a sum and a text dump from it.
 * Allocate, Release and Resize must keep m_nRows, m_nCols and m_nPages describing the arrays that
 * exist, because Release frees by those counts. The free functions address elements 1-based
 * through Get and At and size their output with Resize. Those that may write into their own input
 * read the values they need into vectors first.
 */
#include "math/Matrix3D.h"

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/Debug.h"

namespace {

// A zero test under which NaN also counts as zero.
bool IsZero(double x) { return !(x < 0.0 || x > 0.0); }

// The trailing () value-initializes the row to 0.0, and a negative column count becomes an empty
// row instead of reaching new.
double* NewRow(int cols) { return new double[cols > 0 ? cols : 0](); }

}  // namespace

CMatrix3D::CMatrix3D() = default;

CMatrix3D::CMatrix3D(int rows, int cols) { Allocate(rows, cols, 1); }

CMatrix3D::CMatrix3D(int rows, int cols, int pages) { Allocate(rows, cols, pages); }

CMatrix3D::~CMatrix3D() { Release(); }

void CMatrix3D::Allocate(int rows, int cols, int pages) {
    KZ_ASSERT(rows >= 0 && cols >= 0 && pages >= 0);
    m_nRows = rows > 0 ? rows : 0;
    m_nCols = cols > 0 ? cols : 0;
    m_nPages = pages > 0 ? pages : 0;
    // With no pages the data stays null while the row and column counts are kept, so a 3 x 4 x 0
    // array reports 3 rows and 4 columns but has nothing to index.
    if (m_nPages == 0) {
        m_ppData = nullptr;
        return;
    }
    m_ppData = new double**[m_nPages];
    for (int p = 0; p < m_nPages; ++p) {
        m_ppData[p] = new double*[m_nRows];
        for (int r = 0; r < m_nRows; ++r) m_ppData[p][r] = NewRow(m_nCols);
    }
}

void CMatrix3D::Release() {
    for (int p = 0; p < m_nPages; ++p) {
        for (int r = 0; r < m_nRows; ++r) delete[] m_ppData[p][r];
        delete[] m_ppData[p];
    }
    delete[] m_ppData;
    m_ppData = nullptr;
    m_nRows = m_nCols = m_nPages = 0;
}

bool CMatrix3D::Resize(int rows, int cols, int pages) {
    if (rows < 0) rows = 0;
    // A change of column or page count discards every element and gives fresh zeros: a 2 x 3 x 1
    // array resized to 2 x 4 x 1 loses its values.
    if (cols != m_nCols || pages != m_nPages) {
        Release();
        Allocate(rows, cols, pages);
        return true;
    }
    // Shrinking frees the trailing rows but keeps each page's longer pointer array; Release later
    // stops at the new m_nRows, so those null slots are never read.
    if (rows <= m_nRows) {
        for (int p = 0; p < m_nPages; ++p)
            for (int r = rows; r < m_nRows; ++r) {
                delete[] m_ppData[p][r];
                m_ppData[p][r] = nullptr;
            }
    } else {
        // Growing builds a new pointer array per page, moves the existing row pointers into it and
        // appends zeroed rows, so 2 x 3 x 1 resized to 5 x 3 x 1 keeps both old rows.
        for (int p = 0; p < m_nPages; ++p) {
            double** grown = new double*[rows];
            for (int r = 0; r < m_nRows; ++r) grown[r] = m_ppData[p][r];
            for (int r = m_nRows; r < rows; ++r) grown[r] = NewRow(m_nCols);
            delete[] m_ppData[p];
            m_ppData[p] = grown;
        }
    }
    m_nRows = rows;
    return false;
}

double CMatrix3D::Det() {
    KZ_ASSERT(m_nRows == m_nCols);
    const int n = m_nRows;
    if (n != m_nCols) return 0.0;
    if (n == 0) return 1.0;  // the empty product
    double** a = m_ppData[0];
    double sign = 1.0;
    double product = 1.0;
    // For [[1, 2], [3, 4]]: one row swap and one column swap bring the pivot 4 to (0, 0), leaving
    // sign +1 and [[4, 3], [2, 1]]; elimination gives a[1][1] = 1 - 0.5 * 3 = -0.5, so the result
    // is 4 * -0.5 = -2.
    for (int k = 0; k < n - 1; ++k) {
        double best = 0.0;
        int pr = k, pc = k;
        for (int i = k; i < n; ++i)
            for (int j = k; j < n; ++j)
                if (std::fabs(a[i][j]) > best) {
                    best = std::fabs(a[i][j]);
                    pr = i;
                    pc = j;
                }
        // best starts at 0 and a NaN never compares greater, so a trailing block of zeros or NaNs
        // yields 0.0 here.
        if (IsZero(best)) return 0.0;
        // The swaps touch only rows and columns from k on, the part still read; each one flips the
        // determinant's sign.
        if (pr != k) {
            for (int j = k; j < n; ++j) std::swap(a[k][j], a[pr][j]);
            sign = -sign;
        }
        if (pc != k) {
            for (int i = k; i < n; ++i) std::swap(a[i][k], a[i][pc]);
            sign = -sign;
        }
        // The product collects each chosen pivot; the last diagonal element is never chosen by the
        // loop and is multiplied in at the return, which also covers n = 1.
        product = product * a[k][k];
        for (int i = k + 1; i < n; ++i) {
            const double d = a[i][k] / a[k][k];
            for (int j = k + 1; j < n; ++j) a[i][j] -= d * a[k][j];
        }
    }
    return sign * product * a[n - 1][n - 1];
}

double CMatrix3D::Sum() const {
    double sum = 0.0;
    for (int p = 0; p < m_nPages; ++p)
        for (int r = 0; r < m_nRows; ++r)
            for (int c = 0; c < m_nCols; ++c) sum += m_ppData[p][r][c];
    return sum;
}

void CMatrix3D::DumpToFile() const {
    FILE* file = std::fopen("11123.txt", "w");
    if (!file) return;
    std::fprintf(file, "%d * %d\n", m_nRows, m_nCols);
    for (int r = 0; r < m_nRows; ++r) {
        std::fprintf(file, "%d:\t", r);
        // The m_nPages > 0 test keeps a page-less array, whose data is null, from being read; its
        // rows still print as numbered empty lines.
        for (int c = 0; c < m_nCols && m_nPages > 0; ++c) std::fprintf(file, "%lf\t", m_ppData[0][r][c]);
        std::fprintf(file, "\n");
    }
    std::fclose(file);
}

// ---------------------------------------------------------------------------
// Free functions

namespace {

void Fill(int rows, int cols, int pages, double value, CMatrix3D& out) {
    // Resize may keep old rows, so every element is written even when the fill value is 0.0.
    out.Resize(rows, cols, pages);
    for (int p = 1; p <= out.GetPages(); ++p)
        for (int r = 1; r <= out.GetRows(); ++r)
            for (int c = 1; c <= out.GetCols(); ++c) out.At(r, c, p) = value;
}

// The values of a column as a plain array, read before any output is resized
// so that the output may be the input itself.
std::vector<double> ColumnValues(const CMatrix3D& M, int c) {
    std::vector<double> values(M.GetRows() > 0 ? M.GetRows() : 0);
    for (int r = 1; r <= M.GetRows(); ++r) values[r - 1] = M.Get(r, c);
    return values;
}

void WriteColumn(const std::vector<double>& values, CMatrix3D& out) {
    const int n = static_cast<int>(values.size());
    out.Resize(n, 1, 1);
    for (int r = 1; r <= n; ++r) out.At(r, 1) = values[r - 1];
}

}  // namespace

void Zeros(int rows, int cols, int pages, CMatrix3D& out) { Fill(rows, cols, pages, 0.0, out); }

void Ones(int rows, int cols, int pages, CMatrix3D& out) { Fill(rows, cols, pages, 1.0, out); }

CMatrix3D& Colon(int a, int b, CMatrix3D& out) {
    KZ_ASSERT(a <= b);
    // Colon(3, 6) gives the 4 x 1 column 3, 4, 5, 6, and a > b gives 0 rows.
    const long long count = a <= b ? static_cast<long long>(b) - a + 1 : 0;
    out.Resize(static_cast<int>(count), 1, 1);
    for (int r = 1; r <= out.GetRows(); ++r) out.At(r, 1) = static_cast<double>(a + (r - 1));
    return out;
}

void CopyMatrix(const CMatrix3D& source, CMatrix3D& destination) {
    if (&source == &destination) return;
    destination.Resize(source.GetRows(), source.GetCols(), source.GetPages());
    for (int p = 1; p <= source.GetPages(); ++p)
        for (int r = 1; r <= source.GetRows(); ++r)
            for (int c = 1; c <= source.GetCols(); ++c) destination.At(r, c, p) = source.Get(r, c, p);
}

void GetColumn(const CMatrix3D& M, int c, CMatrix3D& out) { WriteColumn(ColumnValues(M, c), out); }

void SortColumnWithIndex(const CMatrix3D& column, CMatrix3D& sorted, CMatrix3D& index) {
    std::vector<double> values = ColumnValues(column, 1);
    const int n = static_cast<int>(values.size());
    std::vector<double> from(n);
    for (int i = 0; i < n; ++i) from[i] = i + 1;
    // An exchange sort, O(n^2) and not stable: (3, 1, 2) ends as (1, 2, 3) with index (2, 3, 1),
    // the 1-based rows each value came from.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (values[i] > values[j]) {
                std::swap(values[i], values[j]);
                std::swap(from[i], from[j]);
            }
    WriteColumn(values, sorted);
    WriteColumn(from, index);
}

void SortRowsByTwoColumns(const CMatrix3D& M, CMatrix3D& out) {
    KZ_ASSERT(M.GetCols() >= 2);
    // With fewer than two columns out is left unchanged; otherwise only columns 1 and 2 of page 1
    // reach out.
    if (M.GetCols() < 2) return;
    std::vector<double> first = ColumnValues(M, 1);
    std::vector<double> second = ColumnValues(M, 2);
    const int n = static_cast<int>(first.size());
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (first[i] > first[j] || (first[i] == first[j] && second[i] > second[j])) {
                std::swap(first[i], first[j]);
                std::swap(second[i], second[j]);
            }
    out.Resize(n, 2, 1);
    for (int r = 1; r <= n; ++r) {
        out.At(r, 1) = first[r - 1];
        out.At(r, 2) = second[r - 1];
    }
}

CMatrix3D& UniqueRows(CMatrix3D& M) {
    if (M.GetRows() == 0) return M;
    const int cols = M.GetCols();
    int kept = 0;
    for (int p = 1; p <= M.GetPages(); ++p) {
        kept = 0;
        // Each row is compared with every row already kept, and a new one moves up to position
        // kept, so first occurrences survive in order: (1, 2), (3, 4), (1, 2) keeps the first two.
        for (int r = 1; r <= M.GetRows(); ++r) {
            bool repeated = false;
            for (int k = 1; k <= kept && !repeated; ++k) {
                bool same = true;
                for (int c = 1; c <= cols && same; ++c) same = M.Get(r, c, p) == M.Get(k, c, p);
                repeated = same;
            }
            if (repeated) continue;
            ++kept;
            if (kept != r)
                for (int c = 1; c <= cols; ++c) M.At(kept, c, p) = M.Get(r, c, p);
        }
    }
    // Columns and pages are unchanged, so Resize only drops trailing rows, using the last page's
    // count. The sort that follows rewrites M as kept x 2 x 1, holding only columns 1 and 2 of
    // page 1, when M has more columns or pages.
    M.Resize(kept, cols, M.GetPages());
    // A single column has no second key to sort by: leave it in kept order.
    if (cols >= 2) SortRowsByTwoColumns(M, M);
    return M;
}

void RoundElements(CMatrix3D& M) {
    // floor(x + 0.5) rounds halves upward: 2.5 becomes 3 and -2.5 becomes -2.
    for (int p = 1; p <= M.GetPages(); ++p)
        for (int r = 1; r <= M.GetRows(); ++r)
            for (int c = 1; c <= M.GetCols(); ++c) M.At(r, c, p) = std::floor(M.Get(r, c, p) + 0.5);
}

void SymmetricMagnitude(const CMatrix3D& M, CMatrix3D& out) {
    KZ_ASSERT(M.GetRows() == M.GetCols());
    const int n = M.GetRows();
    if (n != M.GetCols()) return;
    // Results are buffered so out may be M itself. M(1, 2) = 3 and M(2, 1) = 4 give 5 in both
    // places, and a diagonal entry d becomes sqrt(2) times |d|.
    std::vector<double> values(static_cast<size_t>(n) * n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            const double a = M.Get(i, j), b = M.Get(j, i);
            values[static_cast<size_t>(i - 1) * n + (j - 1)] = std::sqrt(a * a + b * b);
        }
    out.Resize(n, n, 1);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) out.At(i, j) = values[static_cast<size_t>(i - 1) * n + (j - 1)];
}
