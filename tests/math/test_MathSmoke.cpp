/*
 * Checks that the math types work together: a translation matrix applied to p, division by zero, a
 * point list lookup, a matrix list filled to the identity, float normalization and conversions
 * between vector types.
 */
#include "math/DSList.h"
#include "math/kzBox3d.h"
#include "math/kzException.h"
#include "math/kzMatrix44d.h"
#include "math/kzVec2f.h"
#include "math/kzVec3d.h"
#include "math/kzVec3f.h"
#include "math/kzVec4d.h"
#include "math/kzVec4f.h"

#include <gtest/gtest.h>

TEST(MathSmoke, TypesWorkTogether)
{
    const kzVec3d p(1.0, 2.0, 3.0);
    const kzVec3d q = kzMatrix44d::TransformPoint(kzMatrix44d::Translation(p), kzVec4d(p));
    EXPECT_TRUE(q == kzVec3d(2.0, 4.0, 6.0));
    EXPECT_THROW(p / 0.0, CExcpDivideZero);

    CDSList<kzVec3d> points;
    points.Add(p);
    EXPECT_EQ(points.Find(q * 0.5), 0);
    CDSList<kzMatrix44d> matrices;
    matrices.SetSize(1);
    EXPECT_EQ(matrices.GetAt(0).m_Data[15], 1.0);
    EXPECT_THROW(matrices.GetAt(1), std::out_of_range);

    kzVec3f f(3.0f, 0.0f, 4.0f);
    f.Normalize();
    EXPECT_FLOAT_EQ(f.x(), 0.6f);
    // Built from a 3D point, the kzVec4f is expected to have w of 1.
    const kzVec4f light(kzVec3d(1.0, 2.0, 3.0));
    EXPECT_EQ(light.w, 1.0f);
    EXPECT_EQ(kzVec3d(kzVec2f(1.0f, 2.0f)).z(), 0.0);
}
