// CMatrix storage, element access, arithmetic and the 4x4 point transforms.

#include "math/Matrix.h"

#include <cstdint>
#include <cstdlib>

#include "math/coord.h"
#include "platform/Debug.h"

CMatrix::CMatrix() {
    // Allocate resets the dimensions before anything can fail, so a refused block leaves a 0 x 0
    // matrix rather than a half-built one; calloc supplies the 0.0 element.
    const int ok = Allocate(1, 1);
    GS_ASSERT(ok);
}

CMatrix::CMatrix(int rows, int cols) {
    const int ok = Allocate(rows, cols);
    GS_ASSERT(ok);
}

CMatrix::CMatrix(int rows, int cols, const double* values) {
    const int ok = Allocate(rows, cols);
    GS_ASSERT(ok);
    if (ok) SetValues(values);
}

CMatrix::CMatrix(int n) {
    const int ok = Allocate(n, n);
    GS_ASSERT(ok);
}

CMatrix::CMatrix(int n, const double* values) {
    const int ok = Allocate(n, n);
    GS_ASSERT(ok);
    if (ok) SetValues(values);
}

CMatrix::CMatrix(const CMatrix& other) {
    const int ok = Allocate(other.m_RowCount, other.m_ColCount);
    GS_ASSERT(ok);
    if (ok) SetValues(other.m_Data);
}

CMatrix::~CMatrix() {
    std::free(m_Data);
    m_Data = nullptr;
}

int CMatrix::Allocate(int rows, int cols) {
    // The old block is freed and the dimensions zeroed first, so every early return below leaves a
    // consistent empty 0 x 0 matrix.
    std::free(m_Data);
    m_Data = nullptr;
    m_RowCount = 0;
    m_ColCount = 0;
    if (rows < 0 || cols < 0) return 0;
    // Sizes from text can be large: the element and byte counts are worked
    // out in 64 bits and refused when they do not fit.
    const std::uint64_t count = static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(cols);
    // The limit is the largest byte count a pointer difference can hold, divided by the element
    // size: 2147483647 x 2147483647 gives about 4.6e18 elements, above the roughly 1.15e18 allowed
    // with a 64-bit ptrdiff_t, and is refused before calloc sees it.
    if (count > static_cast<std::uint64_t>(PTRDIFF_MAX) / sizeof(double)) return 0;
    // A zero count, such as 0 x 5, succeeds with a null block but keeps its dimensions, which is
    // why Set also tests m_Data.
    if (count > 0) {
        // calloc leaves a large block's untouched pages to the system's zero pages.
        m_Data = static_cast<double*>(std::calloc(static_cast<size_t>(count), sizeof(double)));
        if (!m_Data) return 0;
    }
    m_RowCount = rows;
    m_ColCount = cols;
    return 1;
}

int CMatrix::Recreate(int rows, int cols) {
    const int ok = Allocate(rows, cols);
    GS_ASSERT(ok);
    return ok;
}

int CMatrix::MakeIdentity(int n) {
    if (!Allocate(n, n)) return 0;
    // Only the diagonal is written; the off-diagonal zeros come from the zero-filled block. n = 0
    // gives an empty matrix and returns 1, while a negative n returns 0.
    for (int i = 0; i < n; ++i) At(i, i) = 1.0;
    return 1;
}

int CMatrix::MakeZero(int n) { return Allocate(n, n); }

void CMatrix::SetValues(const double* values) {
    // The count is formed in long long so rows * cols cannot overflow int; values must hold at
    // least that many doubles.
    const long long count = static_cast<long long>(m_RowCount) * m_ColCount;
    for (long long i = 0; i < count; ++i) m_Data[i] = values[i];
}

// ---------------------------------------------------------------------------
// Element access

int CMatrix::Set(int row, int col, double value) {
    if (col < 0 || col >= m_ColCount || row < 0 || row >= m_RowCount || !m_Data) return 0;
    At(row, col) = value;
    return 1;
}

double CMatrix::Get(int row, int col) const {
    const bool inside = row >= 0 && row < m_RowCount && col >= 0 && col < m_ColCount && m_Data;
    GS_ASSERT(inside);
    return inside ? At(row, col) : 0.0;
}

int CMatrix::GetRow(int row, double* out) const {
    // Each element goes through Get, so an invalid row fails the assertion once per column and
    // fills out with 0.0; out must hold GetCols() doubles.
    for (int c = 0; c < m_ColCount; ++c) out[c] = Get(row, c);
    return m_ColCount;
}

int CMatrix::GetColumn(int col, double* out) const {
    for (int r = 0; r < m_RowCount; ++r) out[r] = Get(r, col);
    return m_RowCount;
}

// ---------------------------------------------------------------------------
// Value operations

CMatrix& CMatrix::operator=(const CMatrix& other) {
    // The self-test is required: Allocate frees this block first, so a self-assignment would
    // otherwise copy from freed memory.
    if (this == &other) return *this;
    const int ok = Allocate(other.m_RowCount, other.m_ColCount);
    GS_ASSERT(ok);
    if (ok) SetValues(other.m_Data);
    return *this;
}

bool CMatrix::operator==(const CMatrix& other) const {
    if (m_ColCount != other.m_ColCount || m_RowCount != other.m_RowCount) return false;
    const long long count = static_cast<long long>(m_RowCount) * m_ColCount;
    // Elements are compared with ==, so a matrix holding NaN is unequal even to itself, while 0.0
    // and -0.0 compare equal.
    for (long long i = 0; i < count; ++i)
        if (!(m_Data[i] == other.m_Data[i])) return false;
    return true;
}

bool CMatrix::operator!=(const CMatrix& other) const { return !(*this == other); }

CMatrix CMatrix::operator+(const CMatrix& other) const {
    const bool match = m_RowCount == other.m_RowCount && m_ColCount == other.m_ColCount;
    GS_ASSERT(match);
    if (!match) return CMatrix(0, 0);
    // The copy already holds this matrix's elements, so the loop only adds the other operand in
    // place; operator- and operator*(double) work the same way.
    CMatrix result(*this);
    const long long count = static_cast<long long>(m_RowCount) * m_ColCount;
    for (long long i = 0; i < count; ++i) result.m_Data[i] += other.m_Data[i];
    return result;
}

CMatrix CMatrix::operator-(const CMatrix& other) const {
    const bool match = m_RowCount == other.m_RowCount && m_ColCount == other.m_ColCount;
    GS_ASSERT(match);
    if (!match) return CMatrix(0, 0);
    CMatrix result(*this);
    const long long count = static_cast<long long>(m_RowCount) * m_ColCount;
    for (long long i = 0; i < count; ++i) result.m_Data[i] -= other.m_Data[i];
    return result;
}

CMatrix CMatrix::operator*(double s) const {
    CMatrix result(*this);
    const long long count = static_cast<long long>(m_RowCount) * m_ColCount;
    for (long long i = 0; i < count; ++i) result.m_Data[i] *= s;
    return result;
}

CMatrix CMatrix::operator*(const CMatrix& other) const {
    const bool match = m_ColCount == other.m_RowCount;
    GS_ASSERT(match);
    if (!match) return CMatrix(0, 0);
    // result starts zero-filled; entry (i, j) is the dot product of row i of this matrix and
    // column j of other, so a 2 x 3 times 3 x 4 product gives a 2 x 4 matrix of three-term sums.
    CMatrix result(m_RowCount, other.m_ColCount);
    for (int i = 0; i < m_RowCount; ++i)
        for (int j = 0; j < other.m_ColCount; ++j) {
            double sum = 0.0;
            for (int k = 0; k < m_ColCount; ++k) sum += other.At(k, j) * At(i, k);
            result.At(i, j) = sum;
        }
    return result;
}

CMatrix CMatrix::Transpose() const {
    CMatrix result(m_ColCount, m_RowCount);
    for (int r = 0; r < m_RowCount; ++r)
        for (int c = 0; c < m_ColCount; ++c) result.At(c, r) = At(r, c);
    return result;
}

int CMatrix::ComplexMultiply(const CMatrix& ar, const CMatrix& ai, const CMatrix& br, const CMatrix& bi,
                             CMatrix& cr, CMatrix& ci) {
    if (ar.m_RowCount != ai.m_RowCount || ar.m_ColCount != ai.m_ColCount) return 0;
    if (br.m_RowCount != bi.m_RowCount || br.m_ColCount != bi.m_ColCount) return 0;
    if (ar.m_ColCount != br.m_RowCount) return 0;
    CMatrix real(ar.m_RowCount, br.m_ColCount);
    CMatrix imag(ar.m_RowCount, br.m_ColCount);
    for (int i = 0; i < ar.m_RowCount; ++i)
        for (int j = 0; j < br.m_ColCount; ++j) {
            double sr = 0.0, si = 0.0;
            // Three real products per term instead of four: p = ar*br, q = ai*bi, s =
            // (ar+ai)(br+bi), and s - p - q equals ar*bi + ai*br. For (1+2i)(3+4i): p = 3, q = 8,
            // s = 21, giving -5 + 10i.
            for (int k = 0; k < ar.m_ColCount; ++k) {
                const double p = ar.At(i, k) * br.At(k, j);
                const double q = ai.At(i, k) * bi.At(k, j);
                const double s = (ar.At(i, k) + ai.At(i, k)) * (br.At(k, j) + bi.At(k, j));
                sr += p - q;
                si += s - p - q;
            }
            real.At(i, j) = sr;
            imag.At(i, j) = si;
        }
    // The sums are built in local matrices and assigned only at the end, so cr or ci may be the
    // same object as one of the inputs.
    cr = real;
    ci = imag;
    return 1;
}

// ---------------------------------------------------------------------------
// Array exchange

void CMatrix::CopyToRows(double* const* rowsOut) const {
    for (int r = 0; r < m_RowCount; ++r)
        for (int c = 0; c < m_ColCount; ++c) rowsOut[r][c] = At(r, c);
}

void CMatrix::CopyFromRows(const double* const* rowsIn) {
    for (int r = 0; r < m_RowCount; ++r)
        for (int c = 0; c < m_ColCount; ++c) At(r, c) = rowsIn[r][c];
}

bool CMatrix::IsSquare() const {
    const bool square = m_RowCount == m_ColCount;
    GS_ASSERT(square);
    return square;
}

// Element (c, r) for r < rows and c < columns only fits a square matrix.
void CMatrix::SetFromColumnMajor(const double* values) {
    if (!IsSquare()) return;
    // For a 4 x 4 matrix, values[12..14] (r = 3, c = 0..2) land in At(0, 3), At(1, 3) and At(2,
    // 3), the fourth column.
    for (int r = 0; r < m_RowCount; ++r)
        for (int c = 0; c < m_ColCount; ++c) At(c, r) = values[r * m_ColCount + c];
}

void CMatrix::GetColumnMajor(double* out) const {
    if (!IsSquare()) return;
    for (int r = 0; r < m_RowCount; ++r)
        for (int c = 0; c < m_ColCount; ++c) out[r * m_ColCount + c] = At(c, r);
}

// ---------------------------------------------------------------------------
// 4x4 transforms

bool CMatrix::TransformPoint(Coord& point) const {
    if (m_RowCount != 4 || m_ColCount != 4) return false;
    // The point is extended with w = 1; q[3] is computed but not divided out, so only the first
    // three rows of the matrix change the point.
    const double p[4] = {point.x, point.y, point.z, 1.0};
    double q[4];
    for (int i = 0; i < 4; ++i) {
        q[i] = 0.0;
        for (int j = 0; j < 4; ++j) q[i] += At(i, j) * p[j];
    }
    point.Set(q[0], q[1], q[2]);
    return true;
}

// The 16 values are laid out row-major with the translation in the last row
// and stored column-major, which puts it into column 3.
bool CMatrix::MakeTranslation(Coord t) {
    // An existing 4 x 4 matrix keeps its block; SetFromColumnMajor then overwrites all 16
    // elements, so no old value survives.
    if ((m_RowCount != 4 || m_ColCount != 4) && !Allocate(4, 4)) return false;
    // For t = (5, 6, 7), TransformPoint then maps (1, 1, 1) to (6, 7, 8).
    const double values[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, t.x, t.y, t.z, 1};
    SetFromColumnMajor(values);
    return true;
}

bool CMatrix::MakeScaling(Coord s) {
    if ((m_RowCount != 4 || m_ColCount != 4) && !Allocate(4, 4)) return false;
    const double values[16] = {s.x, 0, 0, 0, 0, s.y, 0, 0, 0, 0, s.z, 0, 0, 0, 0, 1};
    SetFromColumnMajor(values);
    return true;
}
