/*
 * Stores a matrix of doubles row by row. Each row keeps a CPolygon of column indices and a CData
 * of values side by side, and every insert or removal touches both at the same position, so entry
 * k of one pairs with entry k of the other. Lookups scan a row, so their cost grows with the
 * entries stored in it. Operations that produce a matrix build it in a local temporary and Swap it
 * into the target last, which lets the target also be an operand. Files are parsed with
 * TokenReader into plain vectors and checked before Initialize touches the matrix.
 */
#include "math/SparseMatrix.h"

#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <locale>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Grow step passed with each row's initial empty size in Initialize.
constexpr int kRowGrowBy = 20;

const char* const kMatrixExtension = ".mtx";
const char* const kMatrixFilter = "Matrix File (*.mtx)|*.mtx||";
const char* const kVectorExtension = ".vec";
const char* const kVectorFilter = "Vector File (*.vec)|*.vec||";
constexpr unsigned kDialogFlags = platform::kOfnHideReadOnly | platform::kOfnOverwritePrompt;

// Shows the message with the path on the line below it.
void ShowFileError(const std::string& what, const std::string& path)
{
    platform::AppMessageBox(what + "\n" + path);
}

// Reads whitespace-separated numbers, each token parsed whole: "1.5" is not
// an integer and "3x" is not a number. Parsing does not depend on the locale.
class TokenReader {
public:
    // Keeps only a reference, so the stream has to outlive the reader.
    explicit TokenReader(std::istream& in) : m_In(in) {}

    std::optional<int> Int()
    {
        std::string token;
        // A failed extraction, at end of file or after a stream error, yields nullopt, which the
        // file readers treat as an invalid file.
        if (!(m_In >> token))
            return std::nullopt;
        int value = 0;
        // from_chars skips no whitespace and ignores the locale. A token is accepted only when it
        // is consumed to its end, so "3x" stops at 'x' and is refused. A value outside int gives
        // result_out_of_range.
        auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
        if (error != std::errc() || end != token.data() + token.size())
            return std::nullopt;
        return value;
    }

    std::optional<double> Double()
    {
        std::string token;
        if (!(m_In >> token))
            return std::nullopt;
        const char* first = token.data();
        // The token is non-empty because the extraction succeeded, so first can be read.
        // from_chars accepts a leading '-' but not '+', so one '+' is skipped: "+2.5" reads as
        // 2.5.
        if (*first == '+')  // the stream's own reader accepts a sign on either side
            ++first;
        double value = 0.0;
        // The default general format also accepts exponents such as "1e-3", and "inf" and "nan".
        auto [end, error] = std::from_chars(first, token.data() + token.size(), value);
        if (error != std::errc() || end != token.data() + token.size())
            return std::nullopt;
        return value;
    }

private:
    std::istream& m_In;
};

// Truncates any existing file. The classic locale writes '.' and no digit grouping, the form
// from_chars reads back. A failed open is not reported here; callers find it in the stream state
// after close.
std::ofstream OpenForWriting(const std::string& path)
{
    std::ofstream out(path, std::ios::out | std::ios::trunc);
    out.imbue(std::locale::classic());
    return out;
}

}  // namespace

CSparseMatrix::CSparseMatrix() { Clear(); }

CSparseMatrix::CSparseMatrix(int rows, int cols) { Initialize(rows, cols); }

CSparseMatrix::~CSparseMatrix() { Clear(); }

void CSparseMatrix::Clear()
{
    m_nRows = 0;
    m_nCols = 0;
    m_Epsilon = 1e-14;
    m_RowIndices.RemoveAll();
    m_RowValues.RemoveAll();
}

void CSparseMatrix::Initialize(int rows, int cols)
{
    // The assertion catches a negative size in checked builds; the max below still turns it into 0
    // when assertions are off.
    KZ_ASSERT(rows >= 0 && cols >= 0);
    Clear();
    m_nRows = std::max(rows, 0);
    m_nCols = std::max(cols, 0);
    m_RowIndices.SetSize(m_nRows);
    m_RowValues.SetSize(m_nRows);
    for (int i = 0; i < m_nRows; ++i) {
        m_RowIndices[i].SetSize(0, kRowGrowBy);
        m_RowValues[i].SetSize(0, kRowGrowBy);
    }
}

bool CSparseMatrix::Copy(const CSparseMatrix& source)
{
    // Without this check Clear would empty the source before it is read.
    if (&source == this)
        return true;
    Clear();
    // Initialize runs Clear, so the epsilon goes back to 1e-14 rather than taking the source's
    // value.
    Initialize(source.m_nRows, source.m_nCols);
    for (int i = 0; i < m_nRows; ++i) {
        // Whole rows are assigned, so storage order and any repeated columns carry over.
        m_RowIndices[i] = source.m_RowIndices[i];
        m_RowValues[i] = source.m_RowValues[i];
    }
    return true;
}

// Exchanges all five members, epsilon included; the operations use it to hand a finished temporary
// to their target.
void CSparseMatrix::Swap(CSparseMatrix& other)
{
    std::swap(m_Epsilon, other.m_Epsilon);
    std::swap(m_nCols, other.m_nCols);
    std::swap(m_nRows, other.m_nRows);
    std::swap(m_RowIndices, other.m_RowIndices);
    std::swap(m_RowValues, other.m_RowValues);
}

// ---- element access ----

bool CSparseMatrix::IsValidRow(int row) const { return row >= 0 && row < m_nRows; }

bool CSparseMatrix::IsValidIndex(int row, int col) const
{
    return IsValidRow(row) && col >= 0 && col < m_nCols;
}

// HasElement is false for a row out of range, so such a row falls through to the message. The
// column is not checked, so col may lie beyond the column count.
bool CSparseMatrix::SetValue(int row, int col, double value)
{
    if (HasElement(row, col)) {
        UpdateValue(row, col, value);
        return false;
    }
    if (IsValidRow(row)) {
        AppendValue(row, col, value);
        return true;
    }
    platform::AppMessageBox("Error: Invalid Row Index");
    return false;
}

// Scans the whole row and keeps the last match, so when AppendValue has stored a column twice, the
// later value is read.
double CSparseMatrix::ValueOrZero(int row, int col) const
{
    if (!IsValidRow(row))
        return 0.0;
    double value = 0.0;
    const CPolygon& indices = m_RowIndices[row];
    for (int k = 0; k < indices.GetSize(); ++k)
        if (indices[k] == col)
            value = m_RowValues[row][k];
    return value;
}

bool CSparseMatrix::GetValue(int row, int col, double* value) const
{
    KZ_ASSERT(IsValidRow(row));
    *value = ValueOrZero(row, col);
    return IsValidRow(row);
}

bool CSparseMatrix::HasElement(int row, int col) const
{
    return IsValidRow(row) && m_RowIndices[row].Find(col) >= 0;
}

void CSparseMatrix::UpdateValue(int row, int col, double value)
{
    KZ_ASSERT(IsValidRow(row));
    if (!IsValidRow(row))
        return;
    // Every entry with that column is overwritten, so repeated columns stay equal.
    const CPolygon& indices = m_RowIndices[row];
    for (int k = 0; k < indices.GetSize(); ++k)
        if (indices[k] == col)
            m_RowValues[row][k] = value;
}

void CSparseMatrix::AppendValue(int row, int col, double value)
{
    KZ_ASSERT(IsValidRow(row));
    if (!IsValidRow(row))
        return;
    m_RowIndices[row].Add(col);
    m_RowValues[row].Add(value);
}

bool CSparseMatrix::RemoveElement(int row, int col)
{
    if (!IsValidRow(row))
        return false;
    int k = m_RowIndices[row].Find(col);
    if (k < 0)
        return false;
    // The same position goes from both arrays, so later entries shift down in step.
    m_RowIndices[row].RemoveAt(k, 1);
    m_RowValues[row].RemoveAt(k, 1);
    return true;
}

bool CSparseMatrix::ContainsValue(double value) const
{
    for (int i = 0; i < m_nRows; ++i)
        if (m_RowValues[i].Find(value) >= 0)
            return true;
    return false;
}

// ---- matrix operations ----

void CSparseMatrix::Transpose(CSparseMatrix& target) const
{
    // Sized cols by rows; each transposed row receives its entries in increasing source-row order.
    // Example: row 0 holding (2, 5.0) and row 1 holding (2, 7.0) give row 2 of the result (0, 5.0)
    // then (1, 7.0).
    CSparseMatrix t(m_nCols, m_nRows);
    for (int i = 0; i < m_nRows; ++i) {
        const CPolygon& indices = m_RowIndices[i];
        for (int k = 0; k < indices.GetSize(); ++k) {
            int j = indices[k];
            if (j >= 0 && j < m_nCols)  // a column beyond the count has no row here
                t.AppendValue(j, i, m_RowValues[i][k]);
        }
    }
    // Building in t first lets target be this matrix itself.
    target.Swap(t);
}

bool CSparseMatrix::Multiply(const CSparseMatrix& b, CSparseMatrix& c) const
{
    if (m_nCols != b.m_nRows) {
        platform::AppMessageBox("Error: Matrix Multiply Condition Not Favored");
        return false;
    }
    CSparseMatrix product(m_nRows, b.m_nCols);
    CSparseMatrix bt;
    // Row j of bt is column j of B, so each product term needs one Find in that row.
    b.Transpose(bt);
    for (int i = 0; i < m_nRows; ++i) {
        const CPolygon& indices = m_RowIndices[i];
        for (int j = 0; j < b.m_nCols; ++j) {
            double sum = 0.0;
            bool found = false;
            for (int k = 0; k < indices.GetSize(); ++k) {
                int at = bt.m_RowIndices[j].Find(indices[k]);
                if (at >= 0) {
                    sum += m_RowValues[i][k] * bt.m_RowValues[j][at];
                    found = true;
                }
            }
            // An entry is stored whenever some product was formed, even when the products cancel:
            // A's row (0: 1, 1: 1) against B's column (0: 2, 1: -2) stores 0.0.
            if (found)
                product.AppendValue(i, j, sum);
        }
    }
    // product and bt are locals, so c may be this matrix or b.
    c.Swap(product);
    return true;
}

bool CSparseMatrix::SameShape(const CSparseMatrix& b) const
{
    return m_nRows == b.m_nRows && m_nCols == b.m_nCols;
}

bool CSparseMatrix::AddOrSubtract(const CSparseMatrix& b, CSparseMatrix& c, double sign) const
{
    if (!SameShape(b))
        return false;
    // Visits every (i, j) below the column count through ValueOrZero. The work grows with rows
    // times columns times row length, and entries stored beyond the column count are left out.
    CSparseMatrix sum(m_nRows, m_nCols);
    for (int i = 0; i < m_nRows; ++i) {
        for (int j = 0; j < m_nCols; ++j) {
            double s = sign > 0 ? ValueOrZero(i, j) + b.ValueOrZero(i, j)
                                : ValueOrZero(i, j) - b.ValueOrZero(i, j);
            // Sums within the epsilon are not stored: 1.0 + (-1.0) leaves (i, j) absent, as does a
            // sum of 1e-15.
            if (std::fabs(s) > m_Epsilon)
                sum.SetValue(i, j, s);
        }
    }
    c.Swap(sum);
    return true;
}

bool CSparseMatrix::Add(const CSparseMatrix& b, CSparseMatrix& c) const
{
    return AddOrSubtract(b, c, 1.0);
}

bool CSparseMatrix::Subtract(const CSparseMatrix& b, CSparseMatrix& c) const
{
    return AddOrSubtract(b, c, -1.0);
}

bool CSparseMatrix::AddInPlace(const CSparseMatrix& b)
{
    if (!SameShape(b))
        return false;
    for (int i = 0; i < m_nRows; ++i) {
        for (int j = 0; j < m_nCols; ++j) {
            double a = ValueOrZero(i, j);
            double bij = b.ValueOrZero(i, j);
            // Only B's entries above the epsilon change A, and a sum that cancels is still stored:
            // A(i,j) = 1 plus B(i,j) = -1 leaves a stored 0.0.
            if (std::fabs(bij) > m_Epsilon)
                SetValue(i, j, a + bij);
        }
    }
    return true;
}

bool CSparseMatrix::SubtractInPlace(const CSparseMatrix& b)
{
    if (!SameShape(b))
        return false;
    for (int i = 0; i < m_nRows; ++i) {
        for (int j = 0; j < m_nCols; ++j) {
            double a = ValueOrZero(i, j);
            double bij = b.ValueOrZero(i, j);
            double d = a - bij;
            // An entry A had above the epsilon is removed when the difference falls within it: 2.0
            // - 2.0 is first set to 0.0, then removed. When A had no entry, d is -B(i,j) and stays
            // stored.
            if (std::fabs(bij) > m_Epsilon) {
                SetValue(i, j, d);
                if (std::fabs(a) > m_Epsilon && std::fabs(d) <= m_Epsilon)
                    RemoveElement(i, j);
            }
        }
    }
    return true;
}

void CSparseMatrix::AddToValue(int row, int col, double delta)
{
    double current = 0.0;
    // A row out of range asserts in GetValue, then SetValue refuses it with its message.
    GetValue(row, col, &current);
    SetValue(row, col, current + delta);
}

int CSparseMatrix::GetStoredCount(int row) const
{
    return IsValidRow(row) ? m_RowIndices[row].GetSize() : 0;
}

bool CSparseMatrix::GetStoredEntry(int row, int k, int* col, double* value) const
{
    // GetStoredCount is 0 for a row out of range, so any k is refused there.
    if (k < 0 || k >= GetStoredCount(row))
        return false;
    *col = m_RowIndices[row][k];
    *value = m_RowValues[row][k];
    return true;
}

bool CSparseMatrix::Scale(double factor)
{
    // Only stored values change; a factor of 0 leaves stored zeros in place.
    for (int i = 0; i < m_nRows; ++i)
        for (int k = 0; k < m_RowValues[i].GetSize(); ++k)
            m_RowValues[i][k] *= factor;
    return true;
}

bool CSparseMatrix::DotProduct(const CSparseMatrix& b, double* sum) const
{
    if (m_nRows != b.m_nRows || m_nCols != 1 || b.m_nCols != 1)
        return false;
    for (int i = 0; i < m_nRows; ++i)
        *sum += ValueOrZero(i, 0) * b.ValueOrZero(i, 0);
    return true;
}

bool CSparseMatrix::MultiplyVector(const double* x, double* y, int n) const
{
    // x must hold n values and y one per row; only the column count is checked.
    if (m_nCols != n)
        return false;
    for (int i = 0; i < m_nRows; ++i) {
        const CPolygon& indices = m_RowIndices[i];
        double sum = 0.0;
        for (int k = 0; k < indices.GetSize(); ++k) {
            int j = indices[k];
            if (j >= 0 && j < m_nCols)
                sum += m_RowValues[i][k] * x[j];
        }
        y[i] = sum;
    }
    return true;
}

void CSparseMatrix::MultiplyVector2(const double* x, double* y, int n) const
{
    if (m_nCols != n) {
        std::printf("Error: CSparseMatrix::MultiplyVector2\n");
        return;
    }
    for (int i = 0; i < m_nRows; ++i) {
        const CPolygon& indices = m_RowIndices[i];
        double sum = 0.0;
        for (int k = 0; k < indices.GetSize(); ++k) {
            int j = indices[k];
            if (j >= 0 && j < m_nCols)
                sum += m_RowValues[i][k] * x[j + 1];
        }
        y[i + 1] = sum;
    }
}

// ---- diagnostics ----

void CSparseMatrix::Print() const
{
    std::printf("\n Print Matrix\n");
    for (int i = 0; i < m_nRows; ++i) {
        for (int j = 0; j < m_nCols; ++j)
            std::printf("%8.4f\t", ValueOrZero(i, j));
        std::printf("\n");
    }
}

bool CSparseMatrix::CheckSymmetry() const
{
    int count = 0;
    for (int i = 0; i < m_nRows; ++i) {
        const CPolygon& indices = m_RowIndices[i];
        for (int k = 0; k < indices.GetSize(); ++k) {
            int j = indices[k];
            // The mirror of an entry whose column is at or beyond the row count reads 0.0. A
            // differing pair with both entries stored is counted twice, once from each side.
            if (std::fabs(ValueOrZero(i, j) - ValueOrZero(j, i)) > 1e-10)
                ++count;
        }
    }
    std::printf("\n# Not Symmetric Elements = %d\n", count);
    // Allows up to one differing entry per thousand cells: a 100 by 100 matrix passes with at most
    // 10.
    return count <= static_cast<double>(m_nRows) * m_nCols / 1000.0;
}

double CSparseMatrix::GetAverageElement() const
{
    double sum = 0.0;
    int count = 0;
    for (int i = 0; i < m_nRows; ++i) {
        const CPolygon& indices = m_RowIndices[i];
        for (int k = 0; k < indices.GetSize(); ++k) {
            // The mean is over stored entries, not all rows times columns; a stored 0.0 still
            // counts.
            sum += ValueOrZero(i, indices[k]);
            ++count;
        }
    }
    double mean = count > 0 ? sum / count : 0.0;
    std::printf("\n# Average Elements = %f\n", mean);
    return mean;
}

double CSparseMatrix::GetMaxAbsElement() const
{
    double largest = 0.0;
    for (int i = 0; i < m_nRows; ++i)
        for (int k = 0; k < m_RowValues[i].GetSize(); ++k)
            largest = std::max(largest, std::fabs(m_RowValues[i][k]));
    return largest;
}

// ---- text files ----

bool CSparseMatrix::StoreMatrixFile() const
{
    auto path = platform::SaveFileDialog(kMatrixExtension, kMatrixFilter, "Store Matrix File",
                                         kDialogFlags);
    if (!path)
        return false;
    std::ofstream out = OpenForWriting(*path);
    // Format: a line "rows<TAB>cols", then for each row a line with its entry count, followed by
    // one "col<TAB>value" line per entry in storage order.
    out << m_nRows << '\t' << m_nCols << '\n';
    for (int i = 0; i < m_nRows; ++i) {
        const CPolygon& indices = m_RowIndices[i];
        out << indices.GetSize() << '\n';
        for (int k = 0; k < indices.GetSize(); ++k)
            out << indices[k] << '\t' << m_RowValues[i][k] << '\n';
    }
    // close sets failbit when the flush fails, and a stream that never opened is already failed,
    // so this one check covers both.
    out.close();
    if (!out) {
        ShowFileError("错误: 无法写入矩阵文件", *path);
        return false;
    }
    return true;
}

bool CSparseMatrix::OpenMatrixFile()
{
    auto path = platform::OpenFileDialog(kMatrixExtension, kMatrixFilter, "Open Matrix File",
                                         kDialogFlags);
    if (!path)
        return false;
    // Only a regular file: a device never ends, a FIFO blocks the open.
    std::ifstream in;
    if (platform::IsRegularFile(*path))
        in.open(*path);
    if (!in.is_open()) {
        ShowFileError("错误: 无法打开矩阵文件", *path);
        return false;
    }

    // The whole file is read and checked before the matrix changes. Nothing
    // is sized from a count in the file: a count larger than what follows
    // only runs into the end of the file.
    struct Row {
        std::vector<int> cols;
        std::vector<double> values;
    };
    TokenReader reader(in);
    std::optional<int> rows = reader.Int();
    std::optional<int> cols = reader.Int();
    // Each row needs its own count in the file. The column count sizes the
    // transpose, so it is held to what the file can describe too: no more
    // than its rows or its bytes ("0 2147483647" in 13 bytes would ask for
    // 2^31 rows there).
    std::error_code sizeError;
    // On error file_size returns the all-ones value, which sizeError rejects before the bounds use
    // it.
    const auto fileBytes = static_cast<long long>(std::filesystem::file_size(*path, sizeError));
    // Short-circuiting keeps the optionals from being read when a token was missing. Example: "3
    // 2" in a 40-byte file passes, with 3 and 2 both at most 40.
    bool valid = rows && cols && *rows >= 0 && *cols >= 0 && !sizeError && *rows <= fileBytes &&
                 *cols <= std::max<long long>(*rows, fileBytes);
    std::vector<Row> read;
    for (int i = 0; valid && i < *rows; ++i) {
        std::optional<int> count = reader.Int();
        valid = count && *count >= 0;
        Row row;
        // A huge count cannot allocate ahead: each entry is pushed only after both its tokens
        // parse, and the end of the file stops the loop.
        for (int k = 0; valid && k < *count; ++k) {
            std::optional<int> col = reader.Int();
            std::optional<double> value = reader.Double();
            // A column beyond the count is what SetValue may store, and so
            // what StoreMatrixFile may write: it reads back as it was.
            valid = col && value && *col >= 0;
            if (valid) {
                row.cols.push_back(*col);
                row.values.push_back(*value);
            }
        }
        // A partial row pushed after a failure is discarded with the rest of read.
        read.push_back(std::move(row));
    }
    if (!valid) {
        ShowFileError("错误: 矩阵文件无效", *path);
        return false;
    }

    Initialize(*rows, *cols);
    for (int i = 0; i < m_nRows; ++i) {
        int count = static_cast<int>(read[i].cols.size());
        // Sized to the parsed count, then filled in file order, so columns repeated in the file
        // stay repeated.
        m_RowIndices[i].SetSize(count);
        m_RowValues[i].SetSize(count);
        for (int k = 0; k < count; ++k) {
            m_RowIndices[i][k] = read[i].cols[k];
            m_RowValues[i][k] = read[i].values[k];
        }
    }
    return true;
}

bool CSparseMatrix::StoreVectorFile(const double* vector, int n)
{
    KZ_ASSERT(n >= 0);
    if (n < 0)
        return false;
    auto path = platform::SaveFileDialog(kVectorExtension, kVectorFilter, "Store Vector File",
                                         kDialogFlags);
    if (!path)
        return false;
    std::ofstream out = OpenForWriting(*path);
    // Format: the count on the first line, then one value per line with six significant digits.
    out << n << '\n';
    for (int i = 0; i < n; ++i)
        out << vector[i] << '\n';
    out.close();
    if (!out) {
        ShowFileError("错误: 无法写入向量文件", *path);
        return false;
    }
    return true;
}

int CSparseMatrix::OpenVectorFile(double* vector, int capacity)
{
    auto path = platform::OpenFileDialog(kVectorExtension, kVectorFilter, "Open Vector File",
                                         kDialogFlags);
    if (!path)
        return -1;
    std::ifstream in;
    if (platform::IsRegularFile(*path))
        in.open(*path);
    if (!in.is_open()) {
        ShowFileError("错误: 无法打开向量文件", *path);
        return -1;
    }
    TokenReader reader(in);
    std::optional<int> count = reader.Int();
    // A count above capacity gets its own message before any value is read: a count of 5 with
    // capacity 3 returns -1. A negative count passes here and fails the check below.
    if (count && *count > capacity) {
        ShowFileError("错误: 向量文件比向量长", *path);
        return -1;
    }
    bool valid = count && *count >= 0;
    std::vector<double> values;
    for (int i = 0; valid && i < *count; ++i) {
        std::optional<double> value = reader.Double();
        valid = value.has_value();
        if (valid)
            values.push_back(*value);
    }
    if (!valid) {
        ShowFileError("错误: 向量文件无效", *path);
        return -1;
    }
    // vector is written only after every value parsed, so a failed read leaves it untouched.
    std::copy(values.begin(), values.end(), vector);
    return *count;
}
