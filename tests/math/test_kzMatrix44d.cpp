// 4x4 matrix: storage order, transforms, inversion and the homogeneous divide.

#include "support/AssertRecorder.h"
#include "math/kzException.h"
#include "math/kzMatrix44d.h"
#include "math/kzVec3d.h"
#include "math/kzVec3f.h"
#include "math/kzVec4d.h"
#include "math/kzVec4f.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Copies the sixteen entries in memory order, so a comparison checks the storage layout itself and
// not what operator() reports.
std::vector<double> Storage(const kzMatrix44d& m)
{
    return std::vector<double>(m.m_Data, m.m_Data + 16);
}

// Rows as written on paper.
kzMatrix44d Rows(const double (&r)[4][4])
{
    // Passes the values in reading order to the sixteen-argument constructor; that constructor
    // takes rows, so r[1][0] ends up at storage index 1, not 4.
    return kzMatrix44d(r[0][0], r[0][1], r[0][2], r[0][3], r[1][0], r[1][1], r[1][2], r[1][3],
        r[2][0], r[2][1], r[2][2], r[2][3], r[3][0], r[3][1], r[3][2], r[3][3]);
}

::testing::AssertionResult Near(const kzMatrix44d& a, const kzMatrix44d& b, double eps = 1e-12)
{
    // Walks all sixteen entries in storage order against an absolute bound; with eps 0 only an
    // exact match passes.
    for (int i = 0; i < 16; ++i) {
        // The negated <= makes a NaN on either side count as a failure instead of passing.
        if (!(std::fabs(a.m_Data[i] - b.m_Data[i]) <= eps))
            return ::testing::AssertionFailure()
                << "entry " << i << ": " << a.m_Data[i] << " vs " << b.m_Data[i];
    }
    return ::testing::AssertionSuccess();
}

// Entry (r, c) holds 4r + c + 1, for example (2, 3) is 12, so every entry differs and any mix-up
// of rows, columns or storage order shows.
kzMatrix44d OneToSixteenByRows()
{
    return kzMatrix44d(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
}

// A general matrix with no special structure.
kzMatrix44d General()
{
    return Rows({{2, -1, 0.5, 3}, {0.25, 4, -2, 1}, {1, 1, 5, -1}, {0.5, -0.5, 0.75, 2}});
}

TEST(kzMatrix44d, IdentityByDefault)
{
    const std::vector<double> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(Storage(kzMatrix44d()), identity);
    EXPECT_EQ(Storage(kzMatrix44d(true)), identity);
    EXPECT_EQ(Storage(kzMatrix44d_identity), identity);
    kzMatrix44d m = OneToSixteenByRows();
    m.SetIdentity();
    EXPECT_EQ(Storage(m), identity);
    EXPECT_EQ(Storage(kzMatrix44d(false)), std::vector<double>(16, 0.0));
    m.SetZero();
    EXPECT_EQ(Storage(m), std::vector<double>(16, 0.0));
}

TEST(kzMatrix44d, ConstructorsStoreColumnByColumn)
{
    // Sixteen values given row by row end up transposed in storage.
    const kzMatrix44d byRows = OneToSixteenByRows();
    // Entry (r, c) sits at index 4c + r: the 2 at (0, 1) is stored at index 4, and the 5 at (1, 0)
    // at index 1.
    EXPECT_EQ(Storage(byRows),
        (std::vector<double>{1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16}));
    EXPECT_EQ(byRows(0, 1), 2.0);
    EXPECT_EQ(byRows(1, 0), 5.0);
    EXPECT_EQ(byRows(2, 3), 12.0);

    // An array is taken as it is, already in storage order.
    double values[16];
    for (int i = 0; i < 16; ++i)
        values[i] = i + 1;
    // The array constructor copies index i to index i, so byArray(0, 1) reads index 4, which holds
    // 5.
    const kzMatrix44d byArray(values);
    EXPECT_EQ(Storage(byArray), std::vector<double>(values, values + 16));
    EXPECT_EQ(byArray(0, 1), 5.0);
    EXPECT_EQ(byArray(1, 0), 2.0);

    // Rows and columns read back consistently.
    const kzVec4d row = byRows.GetRow(1);
    EXPECT_EQ(std::vector<double>({row.x, row.y, row.z, row.w}), (std::vector<double>{5, 6, 7, 8}));
    const kzVec4d col = byRows.GetColumn(1);
    EXPECT_EQ(std::vector<double>({col.x, col.y, col.z, col.w}), (std::vector<double>{2, 6, 10, 14}));
}

TEST(kzMatrix44d, RowColumnAndSubMatrixAccess)
{
    kzMatrix44d m(false);
    // The four-component SetRow writes indices 1, 5, 9 and 13; the column write below then
    // overwrites index 13.
    m.SetRow(1, kzVec4d(1, 2, 3, 4));
    m.SetColumn(3, kzVec3d(7, 8, 9));
    // The three-component SetColumn filled rows 0 to 2 of column 3 and set (3, 3) to 1, hence the
    // 1 at index 15 of a matrix that started at zero, and the 8 at (1, 3) in place of the 4 from
    // SetRow.
    EXPECT_EQ(Storage(m), (std::vector<double>{0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 7, 8, 9, 1}));
    m.SetRow(0, 1.5, 2.5, 3.5, 4.5);
    EXPECT_EQ(m(0, 3), 4.5);
    m.SetRow(2, kzVec3d(5, 6, 7));
    EXPECT_EQ(m(2, 3), 1.0);
    m.SetColumn(0, 9, 8, 7, 6);
    EXPECT_EQ(m(3, 0), 6.0);

    double sub[9];
    // The first argument is the row to drop and the second the column; the remaining 3x3 is
    // written column by column: here columns 1 to 3 of rows 1 to 3, starting 6, 10, 14.
    OneToSixteenByRows().GetSubMatrix(0, 0, sub);
    EXPECT_EQ(std::vector<double>(sub, sub + 9), (std::vector<double>{6, 10, 14, 7, 11, 15, 8, 12, 16}));
    // Dropping row 3 and column 1 leaves columns 0, 2 and 3 of rows 0 to 2.
    OneToSixteenByRows().GetSubMatrix(3, 1, sub);
    EXPECT_EQ(std::vector<double>(sub, sub + 9), (std::vector<double>{1, 5, 9, 3, 7, 11, 4, 8, 12}));
    OneToSixteenByRows().GetUpperLeft3x3(sub);
    EXPECT_EQ(std::vector<double>(sub, sub + 9), (std::vector<double>{1, 5, 9, 2, 6, 10, 3, 7, 11}));
}

TEST(kzMatrix44d, IndexOutOfRangeIsReportedAndNeverLeavesTheMatrix)
{
    testsupport::AssertRecorder recorder;
    kzMatrix44d m = OneToSixteenByRows();
    // The test expects an out-of-range index to be pulled to the nearest edge: row 4 reads row 3,
    // giving 13, and column -1 below reads column 0, giving 1; each call records one assertion and
    // nothing throws.
    EXPECT_EQ(m(4, 0), 13.0);
    EXPECT_EQ(m(0, -1), 1.0);
    double sub[9];
    m.GetSubMatrix(0, 7, sub);
    m.SetRow(-2, 0, 0, 0, 0);
    ASSERT_EQ(recorder.Count(), 4);
    EXPECT_EQ(recorder.Conditions()[0], "nRow >=0 && nRow <= 3");
    EXPECT_EQ(recorder.Conditions()[1], "nCol >=0 && nCol <= 3");
    EXPECT_EQ(recorder.Conditions()[2], "nExcludedCol >=0 && nExcludedCol <= 3");
    EXPECT_EQ(recorder.Conditions()[3], "nRow >=0 && nRow <= 3");
}

TEST(kzMatrix44d, ProductAndEntryWiseArithmetic)
{
    const kzMatrix44d a = OneToSixteenByRows();
    const kzMatrix44d b = General();
    // Each entry of the product is a row of a dotted with a column of b; with small integers,
    // halves and quarters, every product and sum is exact in double, so the exact comparison holds
    // in any summation order.
    const kzMatrix44d ab = a * b;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(ab(r, c), a(r, 0) * b(0, c) + a(r, 1) * b(1, c) + a(r, 2) * b(2, c) + a(r, 3) * b(3, c));
    kzMatrix44d m = a;
    m *= b;
    EXPECT_EQ(Storage(m), Storage(ab));
    m = a;
    // m is both operands, so the in-place product must read all of m before writing it; the result
    // must equal a * a.
    m *= m;
    EXPECT_EQ(Storage(m), Storage(a * a));

    EXPECT_EQ(Storage(a + a), Storage(a * 2.0));
    EXPECT_EQ(Storage(2.0 * a), Storage(a * 2.0));
    EXPECT_EQ(Storage(a - a), std::vector<double>(16, 0.0));
    EXPECT_EQ(Storage((a * 4.0) / 4.0), Storage(a));
    m = a;
    m += a;
    m -= a;
    // The entries times 3 stay small integers, so multiplying and then dividing by 3 is exact.
    m *= 3.0;
    m /= 3.0;
    EXPECT_EQ(Storage(m), Storage(a));

    m = a;
    m.Transpose();
    EXPECT_EQ(Storage(m), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
}

// Dividing by zero records the assertion and still divides: the diagonal 1/0 becomes infinity and
// an off-diagonal 0/0 becomes NaN, with no exception.
TEST(kzMatrix44d, DivisionByTinyScalarOnlyAsserts)
{
    testsupport::AssertRecorder recorder;
    const kzMatrix44d m = kzMatrix44d() / 0.0;
    EXPECT_EQ(m(0, 0), std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(m(0, 1)));
    ASSERT_EQ(recorder.Count(), 1);
    EXPECT_EQ(recorder.Conditions()[0], "t > kzMatrix44d_zero || t < -kzMatrix44d_zero");
}

TEST(kzMatrix44d, TranslationIsColumnThreeAndPointsAreColumns)
{
    kzMatrix44d t;
    t.SetTranslate(kzVec3d(1, 2, 3));
    // With the matrix first, the vector is a column, M * v, so w = 1 picks up column 3 and the
    // origin moves to (1, 2, 3).
    const kzVec4d column = kzMatrix44d::TransformPoint(t, kzVec4d(0, 0, 0, 1));
    EXPECT_EQ(std::vector<double>({column.x, column.y, column.z, column.w}), (std::vector<double>{1, 2, 3, 1}));
    // The vector taken as a row meets row 3 of the translation: no shift.
    const kzVec4d row = kzMatrix44d::TransformPoint(kzVec4d(0, 0, 0, 1), t);
    EXPECT_EQ(std::vector<double>({row.x, row.y, row.z, row.w}), (std::vector<double>{0, 0, 0, 1}));

    const kzVec3d p = kzMatrix44d::TransformPoint(t, kzVec3d(1, 1, 1));
    EXPECT_EQ(std::vector<double>({p.x(), p.y(), p.z()}), (std::vector<double>{2, 3, 4}));
    // The float point is transformed in double and rounded once, so x equals 1 + double(0.1f)
    // rounded to float.
    const kzVec3f f = kzMatrix44d::TransformPoint(kzMatrix44d::Translation(kzVec3f(0.1f, 0, 0)), kzVec3f(1, 1, 1));
    EXPECT_EQ(f.x(), static_cast<float>(1.0 + double(0.1f)));

    // The row form of M equals the column form of its transpose.
    const kzMatrix44d g = General();
    kzMatrix44d gt = g;
    gt.Transpose();
    const kzVec4d a = kzMatrix44d::TransformPoint(kzVec4d(1, 2, 3, 1), g);
    const kzVec4d b = kzMatrix44d::TransformPoint(gt, kzVec4d(1, 2, 3, 1));
    EXPECT_EQ(std::vector<double>({a.x, a.y, a.z}), std::vector<double>({b.x, b.y, b.z}));
    const kzVec3d c = kzMatrix44d::TransformPoint(kzVec3d(1, 2, 3), g);
    const kzVec3d d = kzMatrix44d::TransformPoint(gt, kzVec3d(1, 2, 3));
    // kzVec3d equality allows per-axis differences below 1e-10 (see
    // PointEqualityIsStrictPerAxisAndNotTransitive), so c and d need not match bit for bit.
    EXPECT_TRUE(c == d);
}

TEST(kzMatrix44d, HomogeneousTransformDividesByW)
{
    // Doubling the diagonal scales x, y, z and w alike, so dividing by the transformed w brings
    // back (1, 2, 3) with w 1.
    const kzMatrix44d m = kzMatrix44d() * 2.0;  // w doubles too
    const kzVec4d p = kzMatrix44d::TransformPoint(m, kzVec4d(1, 2, 3, 1));
    EXPECT_EQ(std::vector<double>({p.x, p.y, p.z, p.w}), (std::vector<double>{1, 2, 3, 1}));
    const kzVec4f f = kzMatrix44d::TransformPoint(m, kzVec4f(0.1f, 2, 3, 1));
    EXPECT_EQ(f.x, 0.1f);
    EXPECT_EQ(f.w, 1.0f);
}

TEST(kzMatrix44d, TransformToWWithinToleranceThrowsWithoutAssertion)
{
    // Row 3 of the matrix makes the transformed w exactly the chosen value.
    auto withW = [](double w) {
        // Row 3 of the identity becomes (0, 0, 0, w): for (1, 2, 3, 1) the transformed w is w
        // while x stays 1, so the divided x is 1 / w.
        kzMatrix44d m;
        m.SetRow(3, 0, 0, 0, w);
        return m;
    };
    const double above = std::nextafter(kzMatrix44d_zero, 1.0);
    struct Case
    {
        double w;
        bool throws;
    };
    const Case cases[] = {{kzMatrix44d_zero, true}, {-kzMatrix44d_zero, true}, {0.0, true},
        {above, false}, {-above, false}, {1e-14, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        testsupport::AssertRecorder recorder;
        const kzMatrix44d m = withW(c.w);
        kzMatrix44d mt = m;
        // The row-vector form takes w from column 3 of its matrix, which in the transpose is row 3
        // of m, so both forms see the same w.
        mt.Transpose();
        if (c.throws) {
            EXPECT_THROW(kzMatrix44d::TransformPoint(m, kzVec4d(1, 2, 3, 1)), CExcpDivideZero);
            EXPECT_THROW(kzMatrix44d::TransformPoint(kzVec4d(1, 2, 3, 1), mt), CExcpDivideZero);
            EXPECT_THROW(kzMatrix44d::TransformPoint(m, kzVec4f(1, 2, 3, 1)), CExcpDivideZero);
            EXPECT_THROW(kzMatrix44d::TransformPoint(kzVec4f(1, 2, 3, 1), mt), CExcpDivideZero);
        } else {
            const kzVec4d p = kzMatrix44d::TransformPoint(m, kzVec4d(1, 2, 3, 1));
            EXPECT_EQ(p.x, 1.0 / c.w);
            EXPECT_EQ(p.w, 1.0);
            EXPECT_EQ(kzMatrix44d::TransformPoint(kzVec4d(1, 2, 3, 1), mt).x, 1.0 / c.w);
        }
        // The refusal is only an exception; unlike dividing a matrix by a scalar, it records no
        // assertion.
        EXPECT_EQ(recorder.Count(), 0);
    }
}

TEST(kzMatrix44d, RotationsAreRightHandedAndAgree)
{
    // A quarter turn about z takes x to y, about x takes y to z, and about y takes z to x: the
    // right-handed convention.
    const kzVec3d y = kzMatrix44d::TransformPoint(kzMatrix44d::RotationZ(M_PI / 2), kzVec3d(1, 0, 0));
    EXPECT_NEAR(y.x(), 0, 1e-15);
    EXPECT_NEAR(y.y(), 1, 1e-15);
    const kzVec3d z = kzMatrix44d::TransformPoint(kzMatrix44d::RotationX(M_PI / 2), kzVec3d(0, 1, 0));
    EXPECT_NEAR(z.z(), 1, 1e-15);
    const kzVec3d x = kzMatrix44d::TransformPoint(kzMatrix44d::RotationY(M_PI / 2), kzVec3d(0, 0, 1));
    EXPECT_NEAR(x.x(), 1, 1e-15);

    const double a = 0.7;
    const kzMatrix44d g = General();
    struct Case
    {
        const char* name;
        kzMatrix44d built;
        kzMatrix44d expected;
    };
    auto inPlace = [&](void (kzMatrix44d::*rotate)(double)) {
        kzMatrix44d m = g;
        (m.*rotate)(a);
        return m;
    };
    // The cases below show the axis is normalised first: (0, 0, 2) matches RotateZ and (-1, 0, 0)
    // matches RotationX(-a); the expected values also show the in-place forms multiply from the
    // left, R * g.
    auto rotated = [&](const kzVec3d& axis) {
        kzMatrix44d m = g;
        m.Rotate(a, axis);
        return m;
    };
    kzMatrix44d setX, setY, setZ, setAxis, setAxisF;
    setX.SetRotateX(a);
    setY.SetRotateY(a);
    setZ.SetRotateZ(a);
    setAxis.SetRotate(a, kzVec3d(0, 3, 0));
    setAxisF.SetRotate(0.5f, kzVec3f(2, 0, 0));
    const Case cases[] = {
        {"RotateX", inPlace(&kzMatrix44d::RotateX), kzMatrix44d::RotationX(a) * g},
        {"RotateY", inPlace(&kzMatrix44d::RotateY), kzMatrix44d::RotationY(a) * g},
        {"RotateZ", inPlace(&kzMatrix44d::RotateZ), kzMatrix44d::RotationZ(a) * g},
        {"Rotate about (0, 0, 2)", rotated(kzVec3d(0, 0, 2)), inPlace(&kzMatrix44d::RotateZ)},
        {"Rotate about (-1, 0, 0)", rotated(kzVec3d(-1, 0, 0)), kzMatrix44d::RotationX(-a) * g},
        {"Rotation about x", kzMatrix44d::Rotation(a, kzVec3d(1, 0, 0)), kzMatrix44d::RotationX(a)},
        {"Rotation about y (float)", kzMatrix44d::Rotation(0.5f, kzVec3f(0, 5, 0)), kzMatrix44d::RotationY(0.5)},
        {"RotationY from sine and cosine", kzMatrix44d::RotationY(std::sin(a), std::cos(a)), kzMatrix44d::RotationY(a)},
        {"SetRotateX", setX, kzMatrix44d::RotationX(a)},
        {"SetRotateY", setY, kzMatrix44d::RotationY(a)},
        {"SetRotateZ", setZ, kzMatrix44d::RotationZ(a)},
        {"SetRotate", setAxis, kzMatrix44d::RotationY(a)},
        {"SetRotate (float)", setAxisF, kzMatrix44d::RotationX(0.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Near(c.built, c.expected));
    }

    // RotateX of the identity is RotationX exactly, bit for bit.
    kzMatrix44d m;
    // Multiplying by the identity involves only products with 0 and 1, which are exact, so the
    // in-place form matches the builder bit for bit.
    m.RotateX(M_PI / 2);
    EXPECT_EQ(Storage(m), Storage(kzMatrix44d::RotationX(M_PI / 2)));
}

TEST(kzMatrix44d, RotationAboutAGeneralAxisKeepsTheAxisAndIsOrthonormal)
{
    const kzVec3d axis(1, 2, 2);
    const kzMatrix44d r = kzMatrix44d::Rotation(1.1, axis);
    // The axis (1, 2, 2) has length 3; the rotation must leave it fixed, and the transpose must
    // act as the inverse.
    const kzVec3d image = kzMatrix44d::TransformPoint(r, axis);
    EXPECT_NEAR(image.x(), 1, 1e-14);
    EXPECT_NEAR(image.y(), 2, 1e-14);
    EXPECT_NEAR(image.z(), 2, 1e-14);
    kzMatrix44d rt = r;
    rt.Transpose();
    EXPECT_TRUE(Near(r * rt, kzMatrix44d(), 1e-15));
    EXPECT_EQ(r(3, 3), 1.0);
    EXPECT_EQ(r(3, 0), 0.0);
    EXPECT_EQ(r(0, 3), 0.0);
}

TEST(kzMatrix44d, ZeroAxisThrowsOnlyInTheFloatForm)
{
    testsupport::AssertRecorder recorder;
    // The float form throws CExcpDivideZero for a zero axis, while the double form returns a
    // matrix with NaN entries.
    EXPECT_THROW(kzMatrix44d::Rotation(0.5f, kzVec3f(0, 0, 0)), CExcpDivideZero);
    kzMatrix44d m;
    EXPECT_NO_THROW(m = kzMatrix44d::Rotation(0.5, kzVec3d(0, 0, 0)));
    EXPECT_TRUE(std::isnan(m(0, 0)));
}

TEST(kzMatrix44d, TranslateScaleAndBuilders)
{
    kzMatrix44d m = kzMatrix44d::Scaling(2);
    // Translate applies the offset after the existing scale, like Translation * Scaling: the
    // offset stays (1, 2, 3) rather than (2, 4, 6).
    m.Translate(kzVec3d(1, 2, 3));
    EXPECT_EQ(Storage(m), (std::vector<double>{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1}));
    EXPECT_TRUE(Near(m, kzMatrix44d::Translation(kzVec3d(1, 2, 3)) * kzMatrix44d::Scaling(2), 0));

    // Scale touches the diagonal only: the translation stays.
    kzMatrix44d s = kzMatrix44d::Translation(kzVec3d(1, 2, 3));
    // Scale multiplies the three diagonal entries in place: 1 becomes 2, then 2 times 0.5 gives 1
    // and 2 times 2 gives 4, while (3, 3) and column 3 are kept.
    s.Scale(2);
    EXPECT_EQ(Storage(s), (std::vector<double>{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1}));
    s.Scale(kzVec3d(1, 0.5, 2));
    EXPECT_EQ(s(1, 1), 1.0);
    EXPECT_EQ(s(2, 2), 4.0);

    const std::vector<double> diag = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1};
    kzMatrix44d b;
    b.SetScale(2, 3, 4);
    EXPECT_EQ(Storage(b), diag);
    b.SetScale(kzVec3f(2, 3, 4));
    EXPECT_EQ(Storage(b), diag);
    EXPECT_EQ(Storage(kzMatrix44d::Scaling(2.0f, 3.0f, 4.0f)), diag);
    EXPECT_EQ(Storage(kzMatrix44d::Scaling(kzVec3d(2, 3, 4))), diag);
    EXPECT_EQ(Storage(kzMatrix44d::Scaling(kzVec3f(2, 3, 4))), diag);
    b.SetScale(5);
    EXPECT_EQ(b(2, 2), 5.0);
    EXPECT_EQ(b(3, 3), 1.0);
    // SetTranslate rebuilds the whole matrix: the diagonal scale of 5 is gone, leaving exactly
    // Translation.
    b.SetTranslate(kzVec3f(1, 2, 3));
    EXPECT_EQ(Storage(b), Storage(kzMatrix44d::Translation(kzVec3d(1, 2, 3))));
}

TEST(kzMatrix44d, InvertNeedsRowExchanges)
{
    // A zero pivot at (0, 0) forces a row exchange; the lower block comes back transposed with
    // reciprocals, so 2 and 3 become 1/2 and 1/3.
    kzMatrix44d m = Rows({{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 2}, {0, 0, 3, 0}});
    m.Invert();
    EXPECT_EQ(Storage(m), Storage(Rows({{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 1.0 / 3}, {0, 0, 0.5, 0}})));

    // A three-cycle of rows: the columns must be unscrambled in the right
    // direction, not just swapped back pairwise.
    const kzMatrix44d cycle = Rows({{0, 0, 2, 0}, {4, 0, 0, 0}, {0, 8, 0, 0}, {0, 0, 0, 1}});
    // Each nonzero of this scaled cyclic permutation moves to its transposed position and takes
    // its reciprocal: the 2 at (0, 2) becomes 0.5 at (2, 0).
    kzMatrix44d inverse = cycle;
    inverse.Invert();
    EXPECT_EQ(Storage(inverse), Storage(Rows({{0, 0.25, 0, 0}, {0, 0, 0.125, 0}, {0.5, 0, 0, 0}, {0, 0, 0, 1}})));

    kzMatrix44d g = General();
    g.Invert();
    EXPECT_TRUE(Near(General() * g, kzMatrix44d(), 1e-14));
    EXPECT_TRUE(Near(g * General(), kzMatrix44d(), 1e-14));

    kzMatrix44d id;
    id.Invert();
    EXPECT_EQ(Storage(id), Storage(kzMatrix44d()));
    kzMatrix44d s = kzMatrix44d::Scaling(2);
    s.Invert();
    EXPECT_EQ(Storage(s), Storage(kzMatrix44d::Scaling(0.5)));
}

TEST(kzMatrix44d, SingularMatrixThrowsAndStaysUnchanged)
{
    const kzMatrix44d singular = Rows({{1, 2, 3, 4}, {2, 4, 6, 8}, {0, 0, 1, 0}, {0, 0, 0, 1}});
    kzMatrix44d m = singular;
    EXPECT_THROW(m.Invert(), CExcpSingularMatrix);
    EXPECT_EQ(Storage(m), Storage(singular));
    kzMatrix44d zero(false);
    EXPECT_THROW(zero.Invert(), CExcpSingularMatrix);

    // The routine itself reports failure without touching the destination.
    double dst[16];
    for (double& d : dst)
        d = -7;
    // GaussJordan reads source storage and writes destination storage, returning 0 when the matrix
    // is singular and 1 on success; the sentinel shows that a failure writes nothing.
    EXPECT_EQ(kzMatrix44d::GaussJordan(singular.m_Data, dst), 0);
    EXPECT_EQ(std::vector<double>(dst, dst + 16), std::vector<double>(16, -7.0));
    EXPECT_EQ(kzMatrix44d::GaussJordan(General().m_Data, dst), 1);
    kzMatrix44d g = General();
    g.Invert();
    EXPECT_EQ(std::vector<double>(dst, dst + 16), Storage(g));

    // Only an exact zero pivot fails: a nearly singular matrix inverts.
    kzMatrix44d tiny = kzMatrix44d::Scaling(1e-300);
    // A pivot of 1e-300 is not zero, so the inverse holds 1e300 and nothing is thrown.
    EXPECT_NO_THROW(tiny.Invert());
    EXPECT_EQ(tiny(0, 0), 1.0 / 1e-300);
}

TEST(kzMatrix44d, ViewRotationOfTheProjectionSampling)
{
    // Rx(e) * Ry(a) built from two rotated identities turns about Y first.
    const double e = 30 * DEG2RAD, a = 45 * DEG2RAD;
    kzMatrix44d rx, ry;
    rx.RotateX(e);
    ry.RotateY(a);
    // For a column vector, rx * ry applies ry first.
    const kzMatrix44d m = rx * ry;
    const kzVec4d p = kzMatrix44d::TransformPoint(m, kzVec4d(kzVec3d(0, 0, 1)));
    const kzVec3d expected = kzMatrix44d::TransformPoint(kzMatrix44d::RotationX(e),
        kzMatrix44d::TransformPoint(kzMatrix44d::RotationY(a), kzVec3d(0, 0, 1)));
    EXPECT_NEAR(p.x, expected.x(), 1e-15);
    EXPECT_NEAR(p.y, expected.y(), 1e-15);
    EXPECT_NEAR(p.z, expected.z(), 1e-15);
    // Ry(a) takes (0, 0, 1) to (sin a, 0, cos a), and Rx leaves x alone, so x is sin a.
    EXPECT_NEAR(p.x, std::sin(a), 1e-15);
}

}  // namespace
