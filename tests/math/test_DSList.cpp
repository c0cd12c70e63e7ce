// The typed list: bounds, defaults of SetSize, equality of Find/Remove/Contains
// (exact for numbers and pointers, the point tolerance for kzVec3d), copies.

#include "math/DSList.h"
#include "math/kzMatrix44d.h"
#include "math/kzVec2f.h"
#include "math/kzVec3d.h"
#include "math/kzVec3f.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Copies the list out through GetAt so a whole list can be compared with one EXPECT_EQ.
template <class T>
std::vector<T> Items(const CDSList<T>& list)
{
    std::vector<T> items;
    for (int i = 0; i < list.Size(); ++i)
        items.push_back(list.GetAt(i));
    return items;
}

// Builds an int list by calling Add in the given order.
CDSList<int> ListOf(std::initializer_list<int> values)
{
    CDSList<int> list;
    for (int v : values)
        list.Add(v);
    return list;
}

// Passes only when access throws std::out_of_range with exactly this text; a normal return records
// a failure, and any other exception type escapes and fails the test.
void ExpectOutOfRange(const std::function<void()>& access)
{
    try {
        access();
        ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "invalid vector<T> subscript");
    }
}

TEST(CDSList, AccessOutsideTheListThrowsAndChangesNothing)
{
    CDSList<kzVec3d> empty;
    EXPECT_EQ(empty.Size(), 0);
    ExpectOutOfRange([&] { empty.GetAt(0); });

    CDSList<int> list = ListOf({10, 20, 30});
    ExpectOutOfRange([&] { list.GetAt(3); });
    // A negative index also throws rather than wrapping.
    ExpectOutOfRange([&] { list.GetAt(-1); });
    ExpectOutOfRange([&] { list.SetAt(3, 99); });
    ExpectOutOfRange([&] { list.SetAt(-1, 99); });
    // The four refused calls left the list unchanged.
    EXPECT_EQ(Items(list), (std::vector<int>{10, 20, 30}));

    list.SetAt(2, 99);
    EXPECT_EQ(list.GetAt(2), 99);
}

TEST(CDSList, SetSizeFillsWithTheTypesDefaultOrKeepsTheFirstElements)
{
    CDSList<kzVec3d> points;
    // Growing an empty point list gives three zero vectors.
    points.SetSize(3);
    ASSERT_EQ(points.Size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(points.GetAt(i).x(), 0.0);
        EXPECT_EQ(points.GetAt(i).z(), 0.0);
    }

    CDSList<kzMatrix44d> matrices;
    // Each new kzMatrix44d element is expected to equal the identity in all 16 values.
    matrices.SetSize(3);
    ASSERT_EQ(matrices.Size(), 3);
    for (int i = 0; i < 3; ++i) {
        const kzMatrix44d m = matrices.GetAt(i);
        EXPECT_EQ(std::vector<double>(m.m_Data, m.m_Data + 16),
            std::vector<double>(kzMatrix44d_identity.m_Data, kzMatrix44d_identity.m_Data + 16));
    }

    CDSList<int*> pointers;
    pointers.SetSize(3);
    EXPECT_EQ(Items(pointers), std::vector<int*>(3, nullptr));
    CDSList<unsigned char> flags;
    flags.SetSize(4);
    EXPECT_EQ(Items(flags), std::vector<unsigned char>(4, 0));
    CDSList<float> distances;
    distances.SetSize(2);
    EXPECT_EQ(Items(distances), std::vector<float>(2, 0.0f));

    CDSList<int> list = ListOf({1, 2, 3, 4, 5});
    // Shrinking keeps the first element, growing pads with int's default 0, and setting the same
    // size again changes nothing.
    list.SetSize(1);
    EXPECT_EQ(Items(list), std::vector<int>{1});
    list.SetSize(3);
    EXPECT_EQ(Items(list), (std::vector<int>{1, 0, 0}));
    list.SetSize(3);
    EXPECT_EQ(Items(list), (std::vector<int>{1, 0, 0}));

    // A negative count is refused as a whole rather than taken as a huge one.
    EXPECT_THROW(list.SetSize(-1), std::length_error);
    // The failed call left the list as it was.
    EXPECT_EQ(Items(list), (std::vector<int>{1, 0, 0}));
}

TEST(CDSList, RemoveErasesOnlyTheFirstMatch)
{
    CDSList<int> list = ListOf({1, 2, 3, 2, 4});
    list.Remove(2);
    // Only the first 2, at index 1, goes; the later 2 moves to index 2, which Find reports next.
    EXPECT_EQ(Items(list), (std::vector<int>{1, 3, 2, 4}));
    list.Remove(7);
    EXPECT_EQ(Items(list), (std::vector<int>{1, 3, 2, 4}));
    EXPECT_EQ(list.Find(2), 2);
    EXPECT_EQ(list.Find(7), -1);
    EXPECT_TRUE(list.Contains(4));
    EXPECT_FALSE(list.Contains(7));

    CDSList<unsigned int> ids;
    // Values with the top bit set must still match exactly.
    ids.Add(0xC0000001u);
    ids.Add(0xC0000002u);
    ids.Remove(0xC0000001u);
    EXPECT_EQ(Items(ids), std::vector<unsigned int>{0xC0000002u});
}

TEST(CDSList, PointListsMatchWithinThePointTolerance)
{
    CDSList<kzVec3d> points;
    points.Add(kzVec3d(5, 5, 5));
    points.Add(kzVec3d(1, 2, 3));
    points.Add(kzVec3d(1 + 8e-11, 2, 3));  // also within 1e-10 of the probe below
    struct Case
    {
        kzVec3d probe;
        int index;
    };
    // Each case holds the index Find should return, and the first point in tolerance wins. 1+5e-11
    // is close to both index 1 and index 2, so index 1 is found. 1+1.5e-10 is too far from index 1
    // but 7e-11 from index 2. 1+2e-10 is 1.2e-10 from index 2, so nothing matches. A z offset of
    // 1e-10 does not match either.
    const Case cases[] = {
        {kzVec3d(1, 2, 3), 1},
        {kzVec3d(1 + 5e-11, 2, 3), 1},
        {kzVec3d(1 + 1.5e-10, 2, 3), 2},
        {kzVec3d(1 + 2e-10, 2, 3), -1},
        {kzVec3d(1, 2, 3 - 1e-10), -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(points.Find(c.probe), c.index) << c.probe.x() << " " << c.probe.z();
        EXPECT_EQ(points.Contains(c.probe), c.index >= 0);
    }

    // Remove uses the same tolerance, so the probe removes index 1 and the point at 1+8e-11 moves
    // into its place.
    points.Remove(kzVec3d(1 + 5e-11, 2, 3));
    ASSERT_EQ(points.Size(), 2);
    EXPECT_EQ(points.GetAt(1).x(), 1 + 8e-11);
}

TEST(CDSList, CopiesHoldTheSamePointersAndAreIndependent)
{
    int a = 1, b = 2, c = 3;
    CDSList<int*> source;
    source.Add(&a);
    source.Add(&b);
    {
        // The copy holds the same addresses; removing and adding in the copy leave source
        // unchanged.
        CDSList<int*> copy(source);
        EXPECT_EQ(Items(copy), Items(source));
        copy.Remove(&a);
        copy.Add(&c);
        EXPECT_EQ(Items(source), (std::vector<int*>{&a, &b}));
        CDSList<int*> assigned;
        assigned.Add(&c);
        // Assignment replaces the earlier &c entry entirely.
        assigned = copy;
        EXPECT_EQ(Items(assigned), (std::vector<int*>{&b, &c}));
        assigned.RemoveAll();
        EXPECT_EQ(assigned.Size(), 0);
    }
    // The copies are gone; the pointees were never theirs.
    EXPECT_EQ(a + b + c, 6);
}

TEST(CDSList, AppendAddsCopiesInOrder)
{
    CDSList<int> list = ListOf({1, 2});
    // Appending an empty list changes nothing.
    list.Append(CDSList<int>());
    EXPECT_EQ(Items(list), (std::vector<int>{1, 2}));
    list.Append(ListOf({3, 4, 5}));
    EXPECT_EQ(Items(list), (std::vector<int>{1, 2, 3, 4, 5}));

    // Appending a list to itself doubles it (the source grows while copied).
    CDSList<kzVec3d> points;
    points.Add(kzVec3d(1, 2, 3));
    points.Add(kzVec3d(4, 5, 6));
    points.Append(points);
    ASSERT_EQ(points.Size(), 4);
    EXPECT_EQ(points.GetAt(2).x(), 1.0);
    EXPECT_EQ(points.GetAt(3).z(), 6.0);
}

TEST(CDSList, ValueElementsComeBackAsCopies)
{
    CDSList<kzVec2f> coords;
    coords.Add(kzVec2f(0.25f, 0.75f));
    // GetAt returns a value, so changing got leaves the stored element unchanged.
    kzVec2f got = coords.GetAt(0);
    got.x = 9;
    EXPECT_EQ(coords.GetAt(0).x, 0.25f);

    CDSList<kzVec3f> positions;
    positions.Add(kzVec3f(1, 2, 3));
    EXPECT_EQ(positions.GetAt(0).z(), 3.0f);
}

}  // namespace
