/*
 * Implements the 4x4 matrix: element storage and checked access, row and column copies,
 * arithmetic, Gauss-Jordan inversion, builders for rotation, translation and scaling, and point
 * transforms. The anonymous helpers map (row, column) to the column-major offset and clamp bad
 * indices after asserting. The Set* methods overwrite the whole matrix with a builder's result.
 * RotateX/Y/Z, Rotate and Translate compose from the left in place. Every TransformPoint overload
 * multiplies through ColumnForm or RowForm; the four-component overloads then go through
 * HomogeneousDivide.
 */
#include "math/kzMatrix44d.h"

#include "math/kzException.h"
#include "math/kzVec3d.h"
#include "math/kzVec3f.h"
#include "math/kzVec4d.h"
#include "math/kzVec4f.h"
#include "platform/Debug.h"

#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>

// These two assertions are what the memcpy constructor and the raw m_Data loops depend on. With no
// padding or hidden members, the sixteen doubles are the whole object, and trivial copyability
// makes byte copies and the defaulted copy operations equivalent.
static_assert(sizeof(kzMatrix44d) == 16 * sizeof(double), "kzMatrix44d must stay sixteen doubles");
static_assert(std::is_trivially_copyable_v<kzMatrix44d>, "kzMatrix44d must stay a plain value");

// Built by the default constructor, so it holds the identity.
const kzMatrix44d kzMatrix44d_identity;

namespace {

// Column-major offset: (1, 2) maps to 2 * 4 + 1 = 9. This is the same formula the inline
// operator() uses.
int Index(int nRow, int nCol)
{
    return nCol * 4 + nRow;
}

// After the assertion has been let pass, an index is kept inside the matrix.
int Clamp(int i)
{
    // For example, -1 becomes 0, 7 becomes 3 and 2 stays 2. A wrong index therefore reaches an
    // edge element rather than memory outside m_Data.
    return i < 0 ? 0 : (i > 3 ? 3 : i);
}

int CheckRow(int nRow)
{
    // The result is clamped whether or not the assertion stops execution.
    KZ_ASSERT(nRow >=0 && nRow <= 3);
    return Clamp(nRow);
}

int CheckCol(int nCol)
{
    KZ_ASSERT(nCol >=0 && nCol <= 3);
    return Clamp(nCol);
}

// Rodrigues' formula for a unit axis u: R = U + cos a (I - U) + sin a S with
// U = u u^T and S the cross-product matrix of u, summed in that order.
kzMatrix44d Rodrigues(double angle, double ux, double uy, double uz)
{
    const double u[3] = {ux, uy, uz};
    const double s[3][3] = {{0.0, -uz, uy}, {uz, 0.0, -ux}, {-uy, ux, 0.0}};
    const double c = std::cos(angle);
    const double sn = std::sin(angle);
    kzMatrix44d r(false);
    // Each entry is u_r u_c + cos a (delta_rc - u_r u_c) + sin a S_rc, where iu is the entry of I
    // - U. Since s is the cross-product matrix of u, the turn is right-handed. Example: u = (0, 0,
    // 1) and a = pi/2 give (0, 1) = -1, (1, 0) = 1 and (2, 2) = 1, matching RotationZ. Row 3 and
    // column 3 stay zero from r(false), apart from (3, 3).
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const double uu = u[row] * u[col];
            const double iu = row == col ? 1.0 - u[row] * u[row] : -u[row] * u[col];
            r(row, col) = uu + c * iu + sn * s[row][col];
        }
    }
    r(3, 3) = 1.0;
    return r;
}

// The range test is negated so that a NaN w also throws, because every comparison with NaN is
// false.
kzVec4d HomogeneousDivide(double qx, double qy, double qz, double qw)
{
    // No assertion here: callers transforming points get the throw alone.
    if (!(qw > kzMatrix44d_zero || qw < -kzMatrix44d_zero))
        throw CExcpDivideZero();
    // For q = (2, 4, 6, 2) the result is (1, 2, 3, 1). w is set to 1 directly rather than computed
    // as qw / qw.
    return kzVec4d(qx / qw, qy / qw, qz / qw, 1.0);
}

// Matrix-first product M * (x, y, z, w): output r is row r of m dotted with the input.
kzVec4d ColumnForm(const kzMatrix44d& m, double x, double y, double z, double w)
{
    double q[4];
    for (int r = 0; r < 4; ++r)
        q[r] = m(r, 0) * x + m(r, 1) * y + m(r, 2) * z + m(r, 3) * w;
    return kzVec4d(q[0], q[1], q[2], q[3]);
}

// Vector-first product (x, y, z, w) * M: output c is column c of m dotted with the input. It
// equals ColumnForm applied to the transpose.
kzVec4d RowForm(double x, double y, double z, double w, const kzMatrix44d& m)
{
    double q[4];
    for (int c = 0; c < 4; ++c)
        q[c] = x * m(0, c) + y * m(1, c) + z * m(2, c) + w * m(3, c);
    return kzVec4d(q[0], q[1], q[2], q[3]);
}

kzVec4f Narrow(const kzVec4d& v)
{
    // w is forced to 1.0f, which is the w that HomogeneousDivide has already produced.
    return kzVec4f(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z), 1.0f);
}

}  // namespace

kzMatrix44d::kzMatrix44d()
{
    SetIdentity();
}

kzMatrix44d::kzMatrix44d(bool bIdentity)
{
    if (bIdentity)
        SetIdentity();
    else
        SetZero();
}

kzMatrix44d::kzMatrix44d(const double values[16])
{
    // Copies exactly sizeof(m_Data) bytes, so values must point to at least sixteen doubles in
    // storage order.
    std::memcpy(m_Data, values, sizeof(m_Data));
}

// The initializer lists the arguments column by column. So a01 (row 0, column 1) lands in
// m_Data[4], which is Index(0, 1).
kzMatrix44d::kzMatrix44d(double a00, double a01, double a02, double a03,
                         double a10, double a11, double a12, double a13,
                         double a20, double a21, double a22, double a23,
                         double a30, double a31, double a32, double a33)
    : m_Data{a00, a10, a20, a30, a01, a11, a21, a31, a02, a12, a22, a32, a03, a13, a23, a33}
{
}

double& kzMatrix44d::ClampedElement(int nRow, int nCol)
{
    // The row is checked in its own statement so it is reported before the column. Inside one
    // argument list, the order of the two checks would be unspecified.
    const int r = CheckRow(nRow);
    return m_Data[Index(r, CheckCol(nCol))];
}

void kzMatrix44d::SetRow(int nRow, const kzVec4d& v)
{
    SetRow(nRow, v.x, v.y, v.z, v.w);
}

void kzMatrix44d::SetRow(int nRow, const kzVec3d& v)
{
    SetRow(nRow, v.x(), v.y(), v.z(), 1.0);
}

void kzMatrix44d::SetRow(int nRow, double x, double y, double z, double w)
{
    const int r = CheckRow(nRow);
    const double v[4] = {x, y, z, w};
    for (int c = 0; c < 4; ++c)
        m_Data[Index(r, c)] = v[c];
}

void kzMatrix44d::SetColumn(int nCol, const kzVec4d& v)
{
    SetColumn(nCol, v.x, v.y, v.z, v.w);
}

void kzMatrix44d::SetColumn(int nCol, const kzVec3d& v)
{
    SetColumn(nCol, v.x(), v.y(), v.z(), 1.0);
}

void kzMatrix44d::SetColumn(int nCol, double x, double y, double z, double w)
{
    const int c = CheckCol(nCol);
    const double v[4] = {x, y, z, w};
    for (int r = 0; r < 4; ++r)
        m_Data[Index(r, c)] = v[r];
}

kzVec4d kzMatrix44d::GetRow(int nRow) const
{
    const int r = CheckRow(nRow);
    return kzVec4d(m_Data[Index(r, 0)], m_Data[Index(r, 1)], m_Data[Index(r, 2)], m_Data[Index(r, 3)]);
}

kzVec4d kzMatrix44d::GetColumn(int nCol) const
{
    const int c = CheckCol(nCol);
    return kzVec4d(m_Data[Index(0, c)], m_Data[Index(1, c)], m_Data[Index(2, c)], m_Data[Index(3, c)]);
}

void kzMatrix44d::GetSubMatrix(int nExcludedRow, int nExcludedCol, double sub[9]) const
{
    KZ_ASSERT(nExcludedRow >=0 && nExcludedRow <= 3);
    KZ_ASSERT(nExcludedCol >=0 && nExcludedCol <= 3);
    const int er = Clamp(nExcludedRow);
    const int ec = Clamp(nExcludedCol);
    // The outer loop runs over columns and the inner over rows, so sub is a column-major 3x3.
    // Excluding row 0 and column 0 gives sub[0] = (1, 1), sub[1] = (2, 1) and sub[3] = (1, 2).
    int i = 0;
    for (int c = 0; c < 4; ++c) {
        if (c == ec)
            continue;
        for (int r = 0; r < 4; ++r) {
            if (r != er)
                sub[i++] = m_Data[Index(r, c)];
        }
    }
}

void kzMatrix44d::GetUpperLeft3x3(double sub[9]) const
{
    // Reads only rows and columns 0..2, so no index checks are needed.
    int i = 0;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            sub[i++] = m_Data[Index(r, c)];
}

void kzMatrix44d::SetIdentity()
{
    SetZero();
    // Index(i, i) is 5 * i, so offsets 0, 5, 10 and 15 are the diagonal.
    m_Data[0] = m_Data[5] = m_Data[10] = m_Data[15] = 1.0;
}

void kzMatrix44d::SetZero()
{
    for (double& e : m_Data)
        e = 0.0;
}

kzMatrix44d kzMatrix44d::operator+(const kzMatrix44d& m) const
{
    kzMatrix44d result(*this);
    result += m;
    return result;
}

kzMatrix44d kzMatrix44d::operator-(const kzMatrix44d& m) const
{
    kzMatrix44d result(*this);
    result -= m;
    return result;
}

void kzMatrix44d::operator+=(const kzMatrix44d& m)
{
    for (int i = 0; i < 16; ++i)
        m_Data[i] += m.m_Data[i];
}

void kzMatrix44d::operator-=(const kzMatrix44d& m)
{
    for (int i = 0; i < 16; ++i)
        m_Data[i] -= m.m_Data[i];
}

kzMatrix44d kzMatrix44d::operator*(const kzMatrix44d& m) const
{
    const kzMatrix44d& a = *this;
    // The product is built in a separate zeroed matrix, so every term reads the unmodified
    // operands. This also lets m be *this.
    kzMatrix44d result(false);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            result.m_Data[Index(r, c)] = a.m_Data[Index(r, 0)] * m.m_Data[Index(0, c)]
                + a.m_Data[Index(r, 1)] * m.m_Data[Index(1, c)]
                + a.m_Data[Index(r, 2)] * m.m_Data[Index(2, c)]
                + a.m_Data[Index(r, 3)] * m.m_Data[Index(3, c)];
    return result;
}

// Goes through operator*, whose temporary makes M *= M a correct squaring.
void kzMatrix44d::operator*=(const kzMatrix44d& m)
{
    *this = *this * m;
}

kzMatrix44d kzMatrix44d::operator*(double t) const
{
    kzMatrix44d result(*this);
    result *= t;
    return result;
}

void kzMatrix44d::operator*=(double t)
{
    for (double& e : m_Data)
        e *= t;
}

kzMatrix44d kzMatrix44d::operator/(double t) const
{
    kzMatrix44d result(*this);
    result /= t;
    return result;
}

void kzMatrix44d::operator/=(double t)
{
    KZ_ASSERT(t > kzMatrix44d_zero || t < -kzMatrix44d_zero);
    for (double& e : m_Data)
        e /= t;
}

void kzMatrix44d::Transpose()
{
    // Only pairs with c > r are swapped, each once. Visiting every pair would swap each back
    // again.
    for (int r = 0; r < 4; ++r)
        for (int c = r + 1; c < 4; ++c)
            std::swap(m_Data[Index(r, c)], m_Data[Index(c, r)]);
}

void kzMatrix44d::Invert()
{
    // GaussJordan unpacks m_Data into a local copy before working, so passing it as both source
    // and destination is allowed. On failure, m_Data is left untouched.
    if (!GaussJordan(m_Data, m_Data))
        throw CExcpSingularMatrix();
}

int kzMatrix44d::GaussJordan(const double src[16], double dst[16])
{
    // Unpacking into row-major a is also what lets dst alias src.
    double a[4][4];  // a[r][c], row r and column c
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            a[r][c] = src[Index(r, c)];
    int perm[4] = {0, 1, 2, 3};

    // In-place Gauss-Jordan: after step k, column k of a holds the inverse's entries for that
    // pivot, so no separate identity matrix is carried.
    for (int k = 0; k < 4; ++k) {
        double pivot = 0.0;
        int p = k;
        for (int r = k; r < 4; ++r) {
            // The comparison is strict, so among equal magnitudes the first row wins. pivot stays
            // 0.0 only when every entry of column k from row k down is zero.
            if (std::fabs(a[r][k]) > std::fabs(pivot)) {
                pivot = a[r][k];
                p = r;
            }
        }
        // Only an exact zero pivot fails. kzMatrix44d_zero is not consulted, so a nearly singular
        // matrix is still inverted.
        if (pivot == 0.0)
            return 0;
        if (p != k) {
            for (int c = 0; c < 4; ++c)
                std::swap(a[k][c], a[p][c]);
            // perm records which original row now sits at position k. The final loop uses it to
            // reorder the result's columns.
            std::swap(perm[k], perm[p]);
        }
        const double inv = 1.0 / pivot;
        a[k][k] = inv;
        // Column k is scaled by -1 / pivot before the update, because the update uses these scaled
        // factors.
        for (int r = 0; r < 4; ++r)
            if (r != k)
                a[r][k] = -inv * a[r][k];
        for (int c = 0; c < 4; ++c) {
            if (c == k)
                continue;
            // The update uses the still-unscaled pivot row, which amounts to a[r][c] - a[r][k]_old
            // * a[k][c] / pivot.
            for (int r = 0; r < 4; ++r)
                if (r != k)
                    a[r][c] = a[r][k] * a[k][c] + a[r][c];
        }
        // The pivot row must be scaled last. If it were scaled before the update above, that
        // update would divide by the pivot a second time.
        for (int c = 0; c < 4; ++c)
            if (c != k)
                a[k][c] = inv * a[k][c];
    }

    // The row exchanges inverted P * M; undo them on the columns of the result.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            dst[Index(r, perm[c])] = a[r][c];
    return 1;
}

// Replaces the whole matrix, discarding any earlier translation or scale.
void kzMatrix44d::SetRotateX(double angle)
{
    *this = RotationX(angle);
}

void kzMatrix44d::SetRotateY(double angle)
{
    *this = RotationY(angle);
}

void kzMatrix44d::SetRotateZ(double angle)
{
    *this = RotationZ(angle);
}

void kzMatrix44d::SetRotate(double angle, const kzVec3d& axis)
{
    *this = Rotation(angle, axis);
}

// Widens both the angle and the axis and calls the double Rotation, not the float overload.
void kzMatrix44d::SetRotate(float angle, const kzVec3f& axis)
{
    *this = Rotation(static_cast<double>(angle), kzVec3d(axis));
}

void kzMatrix44d::SetTranslate(const kzVec3d& t)
{
    *this = Translation(t);
}

void kzMatrix44d::SetTranslate(const kzVec3f& t)
{
    *this = Translation(t);
}

void kzMatrix44d::SetScale(double s)
{
    *this = Scaling(s);
}

void kzMatrix44d::SetScale(double sx, double sy, double sz)
{
    *this = Scaling(sx, sy, sz);
}

void kzMatrix44d::SetScale(const kzVec3f& s)
{
    *this = Scaling(s);
}

kzMatrix44d kzMatrix44d::RotationX(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Default construction gives the identity, so only the block in rows and columns 1..2 is
    // written. An angle of pi/2 sends (0, 1, 0) to (0, 0, 1).
    kzMatrix44d m;
    m(1, 1) = c;
    m(1, 2) = -s;
    m(2, 1) = s;
    m(2, 2) = c;
    return m;
}

kzMatrix44d kzMatrix44d::RotationY(double angle)
{
    return RotationY(std::sin(angle), std::cos(angle));
}

// Takes an already computed sine and cosine and makes no trig calls. Because (0, 2) = s, the
// vector (0, 0, 1) goes to (s, 0, c).
kzMatrix44d kzMatrix44d::RotationY(double s, double c)
{
    kzMatrix44d m;
    m(0, 0) = c;
    m(0, 2) = s;
    m(2, 0) = -s;
    m(2, 2) = c;
    return m;
}

kzMatrix44d kzMatrix44d::RotationZ(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // An angle of pi/2 sends (1, 0, 0) to (0, 1, 0).
    kzMatrix44d m;
    m(0, 0) = c;
    m(0, 1) = -s;
    m(1, 0) = s;
    m(1, 1) = c;
    return m;
}

kzMatrix44d kzMatrix44d::Rotation(double angle, const kzVec3d& axis)
{
    // Normalised on a copy, so the caller's axis is unchanged. Rodrigues gives a rotation only for
    // a unit axis.
    kzVec3d u(axis);
    u.Normalize();
    return Rodrigues(angle, u.x(), u.y(), u.z());
}

kzMatrix44d kzMatrix44d::Rotation(float angle, const kzVec3f& axis)
{
    kzVec3f u(axis);
    u.Normalize();
    // The float angle and the float components widen to double when passed to Rodrigues.
    return Rodrigues(angle, u.x(), u.y(), u.z());
}

kzMatrix44d kzMatrix44d::Translation(const kzVec3d& t)
{
    // Identity with t placed in column 3, rows 0..2. M * (x, y, z, 1) then adds t.
    kzMatrix44d m;
    m(0, 3) = t.x();
    m(1, 3) = t.y();
    m(2, 3) = t.z();
    return m;
}

kzMatrix44d kzMatrix44d::Translation(const kzVec3f& t)
{
    return Translation(kzVec3d(t));
}

kzMatrix44d kzMatrix44d::Scaling(double s)
{
    return Scaling(s, s, s);
}

kzMatrix44d kzMatrix44d::Scaling(double sx, double sy, double sz)
{
    kzMatrix44d m;
    m(0, 0) = sx;
    m(1, 1) = sy;
    m(2, 2) = sz;
    return m;
}

kzMatrix44d kzMatrix44d::Scaling(float sx, float sy, float sz)
{
    return Scaling(static_cast<double>(sx), static_cast<double>(sy), static_cast<double>(sz));
}

kzMatrix44d kzMatrix44d::Scaling(const kzVec3d& s)
{
    return Scaling(s.x(), s.y(), s.z());
}

kzMatrix44d kzMatrix44d::Scaling(const kzVec3f& s)
{
    return Scaling(s.x(), s.y(), s.z());
}

void kzMatrix44d::RotateX(double angle)
{
    // Gives RotationX(angle) * M without a full product, by mixing rows 1 and 2 across all four
    // columns. Both old values are read before either is written.
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (int j = 0; j < 4; ++j) {
        const double e1 = m_Data[Index(1, j)];
        const double e2 = m_Data[Index(2, j)];
        m_Data[Index(1, j)] = c * e1 - s * e2;
        m_Data[Index(2, j)] = s * e1 + c * e2;
    }
}

void kzMatrix44d::RotateY(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Gives RotationY(angle) * M by mixing rows 0 and 2 in the same way.
    for (int j = 0; j < 4; ++j) {
        const double e0 = m_Data[Index(0, j)];
        const double e2 = m_Data[Index(2, j)];
        m_Data[Index(0, j)] = c * e0 + s * e2;
        m_Data[Index(2, j)] = -s * e0 + c * e2;
    }
}

void kzMatrix44d::RotateZ(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Gives RotationZ(angle) * M by mixing rows 0 and 1.
    for (int j = 0; j < 4; ++j) {
        const double e0 = m_Data[Index(0, j)];
        const double e1 = m_Data[Index(1, j)];
        m_Data[Index(0, j)] = c * e0 - s * e1;
        m_Data[Index(1, j)] = s * e0 + c * e1;
    }
}

void kzMatrix44d::Rotate(double angle, const kzVec3d& axis)
{
    *this = Rotation(angle, axis) * *this;
}

void kzMatrix44d::Translate(const kzVec3d& t)
{
    // Gives Translation(t) * M: each column c gains t times its row-3 entry. For an affine M, row
    // 3 is (0, 0, 0, 1), so only column 3 changes. Starting from the identity with t = (1, 2, 3),
    // column 3 becomes (1, 2, 3, 1).
    for (int c = 0; c < 4; ++c) {
        const double e3 = m_Data[Index(3, c)];
        m_Data[Index(0, c)] += t.x() * e3;
        m_Data[Index(1, c)] += t.y() * e3;
        m_Data[Index(2, c)] += t.z() * e3;
    }
}

void kzMatrix44d::Scale(double s)
{
    Scale(s, s, s);
}

void kzMatrix44d::Scale(double sx, double sy, double sz)
{
    // Unlike the in-place rotations, this touches three entries only, leaving off-diagonal terms
    // and the translation unscaled.
    m_Data[Index(0, 0)] *= sx;
    m_Data[Index(1, 1)] *= sy;
    m_Data[Index(2, 2)] *= sz;
}

void kzMatrix44d::Scale(const kzVec3d& s)
{
    Scale(s.x(), s.y(), s.z());
}

kzVec4d kzMatrix44d::TransformPoint(const kzMatrix44d& m, const kzVec4d& p)
{
    // Multiplies the full four components and then divides by the resulting w.
    const kzVec4d q = ColumnForm(m, p.x, p.y, p.z, p.w);
    return HomogeneousDivide(q.x, q.y, q.z, q.w);
}

kzVec4d kzMatrix44d::TransformPoint(const kzVec4d& p, const kzMatrix44d& m)
{
    const kzVec4d q = RowForm(p.x, p.y, p.z, p.w, m);
    return HomogeneousDivide(q.x, q.y, q.z, q.w);
}

kzVec4f kzMatrix44d::TransformPoint(const kzMatrix44d& m, const kzVec4f& p)
{
    const kzVec4d q = ColumnForm(m, p.x, p.y, p.z, p.w);
    return Narrow(HomogeneousDivide(q.x, q.y, q.z, q.w));
}

kzVec4f kzMatrix44d::TransformPoint(const kzVec4f& p, const kzMatrix44d& m)
{
    const kzVec4d q = RowForm(p.x, p.y, p.z, p.w, m);
    return Narrow(HomogeneousDivide(q.x, q.y, q.z, q.w));
}

kzVec3d kzMatrix44d::TransformPoint(const kzMatrix44d& m, const kzVec3d& p)
{
    const kzVec4d q = ColumnForm(m, p.x(), p.y(), p.z(), 1.0);
    // q.w is dropped without dividing. It equals 1 when row 3 of m is (0, 0, 0, 1).
    return kzVec3d(q.x, q.y, q.z);
}

kzVec3d kzMatrix44d::TransformPoint(const kzVec3d& p, const kzMatrix44d& m)
{
    const kzVec4d q = RowForm(p.x(), p.y(), p.z(), 1.0, m);
    return kzVec3d(q.x, q.y, q.z);
}

kzVec3f kzMatrix44d::TransformPoint(const kzMatrix44d& m, const kzVec3f& p)
{
    // Computed in double through the kzVec3d overload, then converted back.
    return kzVec3f(TransformPoint(m, kzVec3d(p)));
}

kzVec3f kzMatrix44d::TransformPoint(const kzVec3f& p, const kzMatrix44d& m)
{
    return kzVec3f(TransformPoint(kzVec3d(p), m));
}

kzMatrix44d operator*(double t, const kzMatrix44d& m)
{
    // Scalar multiplication commutes, so this reuses the member operator.
    return m * t;
}
