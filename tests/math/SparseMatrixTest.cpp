/*
 * Tests the in-memory behaviour of CSparseMatrix: element access, refused indices, duplicate
 * columns, transpose, arithmetic, vector products, copying and printed diagnostics. Results are
 * compared through StoredText, the .mtx form that lists each row's entries in stored order, so the
 * expectations fix both the values and the order of entries. Errors appear in three ways and the
 * tests check each one: a message recorded by the headless message box, a count in AssertRecorder,
 * or text on stdout captured by Quiet.
 */
#include "math/SparseMatrix.h"

#include "support/AssertRecorder.h"
#include "SparseMatrixTestUtil.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SparseMatrix : public ::testing::Test {
protected:
    void SetUp() override { platform::Headless().ClearHistory(); }
    void TearDown() override { platform::Headless().ClearHistory(); }

    static std::vector<std::string> Messages()
    {
        std::vector<std::string> texts;
        for (const auto& shown : platform::Headless().History())
            texts.push_back(shown.text);
        return texts;
    }
    // Runs body with stdout captured and returns what it printed, so printing methods can be
    // compared as text without cluttering the test output.
    static std::string Quiet(const std::function<void()>& body)
    {
        ::testing::internal::CaptureStdout();
        body();
        return ::testing::internal::GetCapturedStdout();
    }
};

// A 2 x 3 matrix:  | 1 0 2 |
//                  | 0 3 4 |
void Fill2x3(CSparseMatrix& m)
{
    m.Initialize(2, 3);
    // Row 0 gets column 2 before column 0, so its stored order is 2 then 0, which the later
    // expectations depend on.
    SetAll(m, {{0, 2, 2.0}, {0, 0, 1.0}, {1, 1, 3.0}, {1, 2, 4.0}});
}

TEST_F(SparseMatrix, NewMatrixIsEmpty)
{
    CSparseMatrix m;
    EXPECT_EQ(m.GetRows(), 0);
    EXPECT_EQ(m.GetCols(), 0);
    // With no rows, even row 0 is not a valid row.
    EXPECT_FALSE(m.IsValidRow(0));
    CSparseMatrix sized(3, 4);
    EXPECT_EQ(sized.GetRows(), 3);
    EXPECT_EQ(sized.GetCols(), 4);
    // Three rows, each with an entry count of 0.
    EXPECT_EQ(StoredText(sized), "3\t4\n0\n0\n0\n");
    sized.Clear();
    EXPECT_EQ(sized.GetRows(), 0);
    EXPECT_EQ(sized.GetCols(), 0);
}

TEST_F(SparseMatrix, SetValueAddsThenOverwritesAndStoresWideColumns)
{
    CSparseMatrix m(2, 3);
    EXPECT_TRUE(m.SetValue(0, 5, 1.5));  // column beyond the count is kept
    // SetValue returns true when it adds an entry and false when it overwrites one that exists.
    EXPECT_FALSE(m.SetValue(0, 5, 2.0));
    EXPECT_EQ(At(m, 0, 5), 2.0);
    EXPECT_TRUE(m.HasElement(0, 5));
    // HasElement is true but IsValidIndex is false: stored entries are not bounded by the column
    // count.
    EXPECT_FALSE(m.IsValidIndex(0, 5));
    EXPECT_TRUE(m.SetValue(1, 0, 0.0));  // a zero is stored too
    EXPECT_TRUE(m.HasElement(1, 0));
    EXPECT_EQ(At(m, 1, 2), 0.0);  // never set
    EXPECT_TRUE(m.ContainsValue(2.0));
    // ContainsValue finds the current 2.0, not the overwritten 1.5.
    EXPECT_FALSE(m.ContainsValue(1.5));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(SparseMatrix, RowOutOfRangeIsRefused)
{
    // Counts the assertions that fire while it is in scope.
    testsupport::AssertRecorder asserts;
    CSparseMatrix m;
    Fill2x3(m);
    const std::string before = StoredText(m);

    // Row 2 equals the row count and -1 is negative; each refused SetValue shows one message.
    EXPECT_FALSE(m.SetValue(2, 0, 1.0));
    EXPECT_FALSE(m.SetValue(-1, 0, 1.0));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Error: Invalid Row Index", "Error: Invalid Row Index"}));

    double value = 7.0;
    EXPECT_FALSE(m.GetValue(2, 0, &value));
    // A refused GetValue also resets the output to 0.
    EXPECT_EQ(value, 0.0);
    m.UpdateValue(5, 0, 9.0);
    m.AppendValue(-3, 0, 9.0);
    // GetValue, UpdateValue and AppendValue raise one assertion each, 3 in all, while SetValue
    // showed messages instead.
    EXPECT_EQ(asserts.Count(), 3);
    EXPECT_FALSE(m.HasElement(2, 0));
    EXPECT_FALSE(m.RemoveElement(2, 0));
    EXPECT_EQ(StoredText(m), before);
}

TEST_F(SparseMatrix, DuplicateColumnsFromAppend)
{
    CSparseMatrix m(1, 3);
    // AppendValue does not look for an existing column, so row 0 ends with three entries for
    // columns 1, 2 and 1.
    m.AppendValue(0, 1, 5.0);
    m.AppendValue(0, 2, 6.0);
    m.AppendValue(0, 1, 7.0);
    EXPECT_EQ(At(m, 0, 1), 7.0);  // the last of equal columns is read
    m.UpdateValue(0, 1, 8.0);     // every entry of the column
    EXPECT_EQ(StoredText(m), "1\t3\n3\n1\t8\n2\t6\n1\t8\n");
    EXPECT_TRUE(m.RemoveElement(0, 1));  // only the first
    // What remains is column 2 followed by the second column-1 entry.
    EXPECT_EQ(StoredText(m), "1\t3\n2\n2\t6\n1\t8\n");
}

TEST_F(SparseMatrix, TransposeListsSourceRowsInOrderAndSkipsWideColumns)
{
    CSparseMatrix m;
    Fill2x3(m);
    m.SetValue(1, 0, 5.0);
    m.SetValue(0, 7, 9.0);  // beyond the column count: no row 7 in the transpose
    CSparseMatrix t;
    m.Transpose(t);
    EXPECT_EQ(t.GetRows(), 3);
    EXPECT_EQ(t.GetCols(), 2);
    // Each transposed row lists its source rows in ascending order: t row 0 holds (0,1) and (1,5),
    // row 1 holds (1,3), and row 2 holds (0,2) and (1,4).
    EXPECT_EQ(StoredText(t), "3\t2\n2\n0\t1\n1\t5\n1\n1\t3\n2\n0\t2\n1\t4\n");

    m.Transpose(m);  // into itself
    // Transposing into itself gives the same text as transposing into a separate matrix.
    EXPECT_EQ(StoredText(m), StoredText(t));
}

TEST_F(SparseMatrix, MultiplyKeepsComputedZerosAndRefusesMismatch)
{
    CSparseMatrix a(2, 2);
    SetAll(a, {{0, 0, 1.0}, {0, 1, 1.0}, {1, 1, 2.0}});
    CSparseMatrix b(2, 2);
    SetAll(b, {{0, 0, 3.0}, {1, 0, -3.0}, {1, 1, 1.0}});
    CSparseMatrix c;
    ASSERT_TRUE(a.Multiply(b, c));
    // Row 0: (1*3 + 1*-3, 1*1) = (0, 1), the 0 stored; row 1: (2*-3, 2*1).
    EXPECT_EQ(StoredText(c), "2\t2\n2\n0\t0\n1\t1\n2\n0\t-6\n1\t2\n");

    CSparseMatrix wide(3, 1);
    const std::string before = StoredText(c);
    // a has 2 columns but wide has 3 rows, so the product is refused with a message and c keeps
    // its old entries.
    EXPECT_FALSE(a.Multiply(wide, c));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Error: Matrix Multiply Condition Not Favored"}));
    EXPECT_EQ(StoredText(c), before);

    // Targets that are operands get the same product.
    CSparseMatrix a2, b2;
    a2.Copy(a);
    // Left operand as target, then right operand as target, then one matrix as both operands and
    // target; each must match the product computed into a separate matrix.
    a2.Multiply(b, a2);
    EXPECT_EQ(StoredText(a2), before);
    b2.Copy(b);
    a.Multiply(b2, b2);
    EXPECT_EQ(StoredText(b2), before);
    CSparseMatrix square;
    a.Multiply(a, square);
    a2.Copy(a);
    a2.Multiply(a2, a2);
    EXPECT_EQ(StoredText(a2), StoredText(square));
}

TEST_F(SparseMatrix, AddAndSubtract)
{
    CSparseMatrix a(2, 2);
    SetAll(a, {{0, 0, 1.0}, {0, 1, 1e-15}, {1, 0, 2.0}});
    CSparseMatrix b(2, 2);
    SetAll(b, {{0, 0, -1.0 + 1e-15}, {1, 1, 4.0}});
    CSparseMatrix c;
    ASSERT_TRUE(a.Add(b, c));
    // (0,0) cancels to about 1e-15 and (0,1) is 1e-15: neither is stored.
    EXPECT_FALSE(c.HasElement(0, 0));
    EXPECT_FALSE(c.HasElement(0, 1));
    // Row 0 has count 0; row 1 holds (1,0)=2 from a and (1,1)=4 from b.
    EXPECT_EQ(StoredText(c), "2\t2\n0\n2\n0\t2\n1\t4\n");
    ASSERT_TRUE(a.Subtract(b, c));
    // Subtracting keeps (0,0), which is about 2 here.
    EXPECT_EQ(At(c, 0, 0), 1.0 - (-1.0 + 1e-15));
    EXPECT_EQ(At(c, 1, 1), -4.0);

    CSparseMatrix other(2, 3);
    const std::string before = StoredText(c);
    // All four operations refuse the 2x2 and 2x3 mismatch with no message, unlike Multiply.
    EXPECT_FALSE(a.Add(other, c));
    EXPECT_FALSE(a.Subtract(other, c));
    EXPECT_FALSE(a.AddInPlace(other));
    EXPECT_FALSE(a.SubtractInPlace(other));
    EXPECT_EQ(StoredText(c), before);
    EXPECT_TRUE(Messages().empty());

    CSparseMatrix sum;
    a.Add(b, sum);
    CSparseMatrix a2;
    a2.Copy(a);
    a2.Add(b, a2);
    EXPECT_EQ(StoredText(a2), StoredText(sum));
    CSparseMatrix doubled;
    a.Add(a, doubled);
    a2.Copy(a);
    a2.Add(a2, a2);
    EXPECT_EQ(StoredText(a2), StoredText(doubled));
    // a's (1,0) is 2, so adding a to itself gives 4.
    EXPECT_EQ(At(a2, 1, 0), 4.0);
}

TEST_F(SparseMatrix, InPlaceAddKeepsCancelledEntriesAndSubtractRemovesThem)
{
    CSparseMatrix a(1, 3);
    SetAll(a, {{0, 0, 1.0}, {0, 1, 2.0}});
    CSparseMatrix b(1, 3);
    SetAll(b, {{0, 0, -1.0}, {0, 2, 3.0}});
    ASSERT_TRUE(a.AddInPlace(b));
    // (0,0) becomes 1 + -1 = 0 and stays stored; b's (0,2)=3 is appended after a's existing
    // entries.
    EXPECT_EQ(StoredText(a), "1\t3\n3\n0\t0\n1\t2\n2\t3\n");

    CSparseMatrix c(1, 3);
    SetAll(c, {{0, 1, 2.0}, {0, 2, 1.0}});
    ASSERT_TRUE(a.SubtractInPlace(c));
    // (0,1) cancels and goes; (0,0), already 0, stays (nothing subtracted there).
    EXPECT_EQ(StoredText(a), "1\t3\n2\n0\t0\n2\t2\n");
}

TEST_F(SparseMatrix, ScaleAndDotProduct)
{
    CSparseMatrix u(3, 1);
    SetAll(u, {{0, 0, 1.0}, {2, 0, 3.0}});
    CSparseMatrix v(3, 1);
    SetAll(v, {{0, 0, 2.0}, {1, 0, 5.0}, {2, 0, -1.0}});
    EXPECT_TRUE(u.Scale(2.0));
    double sum = 10.0;  // the caller's start value is added to
    EXPECT_TRUE(u.DotProduct(v, &sum));
    // After scaling, u is (2, 0, 6) and v is (2, 5, -1). u has no row 1 entry, so the 5 adds
    // nothing: 10 + 4 - 6 = 8.
    EXPECT_EQ(sum, 10.0 + 2.0 * 2.0 + 6.0 * -1.0);

    CSparseMatrix twoCols(3, 2);
    sum = 1.0;
    // Each call has a matrix with two columns, so both are refused and sum keeps 1.0.
    EXPECT_FALSE(u.DotProduct(twoCols, &sum));
    EXPECT_FALSE(twoCols.DotProduct(twoCols, &sum));
    EXPECT_EQ(sum, 1.0);
}

TEST_F(SparseMatrix, VectorProductsSkipWideColumnsAndRefuseMismatch)
{
    CSparseMatrix m;
    Fill2x3(m);
    m.SetValue(1, 3, 100.0);  // beyond the column count
    m.SetValue(0, -1, 100.0);

    const double x0[3] = {1.0, 2.0, 3.0};
    double y0[2] = {-1.0, -1.0};
    EXPECT_TRUE(m.MultiplyVector(x0, y0, 3));
    // Row 0 gives 1*1 + 2*3 = 7 and row 1 gives 3*2 + 4*3 = 18; neither 100 is added, so columns 3
    // and -1 are skipped.
    EXPECT_EQ(y0[0], 7.0);
    EXPECT_EQ(y0[1], 18.0);

    const double x1[4] = {99.0, 1.0, 2.0, 3.0};
    double y1[3] = {-5.0, -1.0, -1.0};
    // MultiplyVector2 works on arrays offset by one: column 0 reads x1[1] and row 0 writes y1[1],
    // so the 99 in x1[0] is never used.
    std::string out = Quiet([&] { m.MultiplyVector2(x1, y1, 3); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(y1[0], -5.0);  // entry 0 is not touched
    EXPECT_EQ(y1[1], 7.0);
    EXPECT_EQ(y1[2], 18.0);

    double y2[3] = {-5.0, -1.0, -1.0};
    // Both methods need the count to equal the column count, 3. For 2 and 4 they refuse, and
    // MultiplyVector2 prints an error and leaves y2 as it was.
    EXPECT_FALSE(m.MultiplyVector(x0, y2, 2));
    out = Quiet([&] { m.MultiplyVector2(x1, y2, 4); });
    EXPECT_EQ(out, "Error: CSparseMatrix::MultiplyVector2\n");
    EXPECT_EQ(y2[1], -1.0);
    EXPECT_EQ(y2[2], -1.0);
}

TEST_F(SparseMatrix, CopyIsDeepAndCopyOfItselfKeepsIt)
{
    CSparseMatrix m;
    Fill2x3(m);
    CSparseMatrix copy;
    copy.SetValue(0, 0, 1.0);  // no rows: refused, shown
    // Copy replaces the size and the entries; setting a value in the copy afterwards leaves m
    // unchanged.
    EXPECT_TRUE(copy.Copy(m));
    copy.SetValue(0, 0, 42.0);
    EXPECT_EQ(At(m, 0, 0), 1.0);
    const std::string before = StoredText(m);
    EXPECT_TRUE(m.Copy(m));
    EXPECT_EQ(StoredText(m), before);
}

TEST_F(SparseMatrix, Diagnostics)
{
    CSparseMatrix m(2, 2);
    SetAll(m, {{0, 0, 1.0}, {0, 1, -2.5}, {1, 0, -2.5}});
    EXPECT_EQ(Quiet([&] { m.Print(); }),
              "\n Print Matrix\n  1.0000\t -2.5000\t\n -2.5000\t  0.0000\t\n");
    bool symmetric = false;
    EXPECT_EQ(Quiet([&] { symmetric = m.CheckSymmetry(); }), "\n# Not Symmetric Elements = 0\n");
    EXPECT_TRUE(symmetric);
    m.SetValue(1, 0, 3.0);
    // Two entries differ from their mirror; 2 > 2 * 2 / 1000.
    EXPECT_EQ(Quiet([&] { symmetric = m.CheckSymmetry(); }), "\n# Not Symmetric Elements = 2\n");
    EXPECT_FALSE(symmetric);
    double mean = 0.0;
    EXPECT_EQ(Quiet([&] { mean = m.GetAverageElement(); }), "\n# Average Elements = 0.500000\n");
    // The mean is taken over the three stored entries, (1 - 2.5 + 3) / 3 = 0.5, not over all four
    // cells.
    EXPECT_EQ(mean, 0.5);
    // |3| beats |-2.5|.
    EXPECT_EQ(m.GetMaxAbsElement(), 3.0);

    // A stored column that is no row of the matrix has no mirror to read.
    CSparseMatrix wide(1, 1);
    wide.SetValue(0, 4, 1.0);
    EXPECT_EQ(Quiet([&] { wide.CheckSymmetry(); }), "\n# Not Symmetric Elements = 1\n");

    CSparseMatrix empty(3, 3);
    EXPECT_EQ(Quiet([&] { mean = empty.GetAverageElement(); }), "\n# Average Elements = 0.000000\n");
    // With no entries, both the average and the largest absolute value come out as 0.
    EXPECT_EQ(mean, 0.0);
    EXPECT_EQ(empty.GetMaxAbsElement(), 0.0);
}

}  // namespace
