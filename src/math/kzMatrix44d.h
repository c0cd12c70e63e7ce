#pragma once
// 4x4 double matrix for homogeneous transforms. Stored column by column:
// element (row, col) is m_Data[col * 4 + row]. Points are column vectors
// (p -> M * p, translation in column 3), rotations are right-handed in radians,
// and the in-place transforms multiply from the left (M -> T * M), so the new
// transform applies after the old one.

#include "math/kzCommon.h"

class kzVec3d;
class kzVec3f;
class kzVec4d;
class kzVec4f;

class kzMatrix44d
{
public:
    // Identity.
    kzMatrix44d();
    // Identity when true, all zero when false.
    explicit kzMatrix44d(bool bIdentity);
    kzMatrix44d(const kzMatrix44d&) = default;
    kzMatrix44d& operator=(const kzMatrix44d&) = default;
    ~kzMatrix44d() = default;
    // Sixteen values in storage order (column by column).
    explicit kzMatrix44d(const double values[16]);
    // Sixteen values row by row: the first four are row 0.
    kzMatrix44d(double a00, double a01, double a02, double a03,
                double a10, double a11, double a12, double a13,
                double a20, double a21, double a22, double a23,
                double a30, double a31, double a32, double a33);

    // An index outside 0..3 is reported and then clamped into range. Inline:
    // the element access sits in the innermost loops of the mesh commands.
    double& operator()(int nRow, int nCol)
    {
        if (static_cast<unsigned>(nRow) < 4u && static_cast<unsigned>(nCol) < 4u)
            return m_Data[nCol * 4 + nRow];
        return ClampedElement(nRow, nCol);
    }
    double operator()(int nRow, int nCol) const
    {
        if (static_cast<unsigned>(nRow) < 4u && static_cast<unsigned>(nCol) < 4u)
            return m_Data[nCol * 4 + nRow];
        return const_cast<kzMatrix44d*>(this)->ClampedElement(nRow, nCol);
    }

    void SetRow(int nRow, const kzVec4d& v);
    void SetRow(int nRow, const kzVec3d& v);  // w = 1
    void SetRow(int nRow, double x, double y, double z, double w);
    void SetColumn(int nCol, const kzVec4d& v);
    void SetColumn(int nCol, const kzVec3d& v);  // w = 1
    void SetColumn(int nCol, double x, double y, double z, double w);
    kzVec4d GetRow(int nRow) const;
    kzVec4d GetColumn(int nCol) const;
    // The 3x3 matrix left after striking out a row and a column, written
    // column by column into sub.
    void GetSubMatrix(int nExcludedRow, int nExcludedCol, double sub[9]) const;
    // Rows 0..2 of columns 0..2, column by column.
    void GetUpperLeft3x3(double sub[9]) const;
    void SetIdentity();
    void SetZero();

    kzMatrix44d operator+(const kzMatrix44d& m) const;
    kzMatrix44d operator-(const kzMatrix44d& m) const;
    void operator+=(const kzMatrix44d& m);
    void operator-=(const kzMatrix44d& m);
    // this * m.
    kzMatrix44d operator*(const kzMatrix44d& m) const;
    void operator*=(const kzMatrix44d& m);
    kzMatrix44d operator*(double t) const;
    void operator*=(double t);
    // Assert on a divisor within kzMatrix44d_zero, then divide anyway.
    kzMatrix44d operator/(double t) const;
    void operator/=(double t);
    void Transpose();
    // Throws CExcpSingularMatrix, leaving the matrix unchanged, when the
    // elimination meets a zero pivot.
    void Invert();

    void SetRotateX(double angle);
    void SetRotateY(double angle);
    void SetRotateZ(double angle);
    void SetRotate(double angle, const kzVec3d& axis);
    void SetRotate(float angle, const kzVec3f& axis);
    void SetTranslate(const kzVec3d& t);
    void SetTranslate(const kzVec3f& t);
    void SetScale(double s);
    void SetScale(double sx, double sy, double sz);
    void SetScale(const kzVec3f& s);

    static kzMatrix44d RotationX(double angle);
    static kzMatrix44d RotationY(double angle);
    static kzMatrix44d RotationY(double s, double c);
    static kzMatrix44d RotationZ(double angle);
    static kzMatrix44d Rotation(double angle, const kzVec3d& axis);
    // Normalises the axis as a float vector, so a tiny axis throws
    // CExcpDivideZero.
    static kzMatrix44d Rotation(float angle, const kzVec3f& axis);
    static kzMatrix44d Translation(const kzVec3d& t);
    static kzMatrix44d Translation(const kzVec3f& t);
    static kzMatrix44d Scaling(double s);
    static kzMatrix44d Scaling(double sx, double sy, double sz);
    static kzMatrix44d Scaling(float sx, float sy, float sz);
    static kzMatrix44d Scaling(const kzVec3d& s);
    static kzMatrix44d Scaling(const kzVec3f& s);

    void RotateX(double angle);
    void RotateY(double angle);
    void RotateZ(double angle);
    void Rotate(double angle, const kzVec3d& axis);
    void Translate(const kzVec3d& t);
    // Scales only the three diagonal entries (0,0), (1,1), (2,2).
    void Scale(double s);
    void Scale(double sx, double sy, double sz);
    void Scale(const kzVec3d& s);

    // Homogeneous forms divide by the transformed w and throw CExcpDivideZero
    // when it lies within kzMatrix44d_zero. Matrix first: M * p; vector first:
    // p taken as a row, p * M. The three-component forms append w = 1 and do
    // not divide.
    static kzVec4d TransformPoint(const kzMatrix44d& m, const kzVec4d& p);
    static kzVec4d TransformPoint(const kzVec4d& p, const kzMatrix44d& m);
    static kzVec4f TransformPoint(const kzMatrix44d& m, const kzVec4f& p);
    static kzVec4f TransformPoint(const kzVec4f& p, const kzMatrix44d& m);
    static kzVec3d TransformPoint(const kzMatrix44d& m, const kzVec3d& p);
    static kzVec3d TransformPoint(const kzVec3d& p, const kzMatrix44d& m);
    static kzVec3f TransformPoint(const kzMatrix44d& m, const kzVec3f& p);
    static kzVec3f TransformPoint(const kzVec3f& p, const kzMatrix44d& m);

    // Gauss-Jordan inversion with partial pivoting of sixteen values in
    // storage order; dst may be src. Returns 1, or 0 on a zero pivot, in which
    // case dst is not written.
    static int GaussJordan(const double src[16], double dst[16]);

    // Column by column, element (row, col) at col * 4 + row.
    double m_Data[16];

private:
    // The element access's slow path: reports the bad index, then clamps it.
    double& ClampedElement(int nRow, int nCol);
};

kzMatrix44d operator*(double t, const kzMatrix44d& m);

extern const kzMatrix44d kzMatrix44d_identity;
