/*
 * Tests CArray, the growable array, and the cyclic arrays built on it: CPolygon holds ints and
 * CData holds doubles. Next and Prev take a value, look it up and return its neighbour's value,
 * wrapping around the ends. NextIndex and PrevIndex do the same with indices. Caller errors are
 * reported in different ways. Some fail a debug assertion, counted by AssertRecorder. Absent
 * values in CData post a message to platform::Headless's history. A few are silent. Each case also
 * checks the fixed value that comes back.
 */
#include "math/Data.h"
#include "math/Polygon.h"

#include "support/AssertRecorder.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Values are added in order, so index i holds the i-th value given.
CPolygon MakePolygon(std::initializer_list<int> values)
{
    CPolygon p;
    for (int v : values)
        p.Add(v);
    return p;
}

CData MakeData(std::initializer_list<double> values)
{
    CData d;
    for (double v : values)
        d.Add(v);
    return d;
}

// Copies through operator[] into a std::vector so gtest can compare and print whole contents.
// decay_t drops the reference that operator[] returns.
template <class A>
auto Elements(const A& a)
{
    std::vector<std::decay_t<decltype(a[0])>> out;
    for (int i = 0; i < a.GetSize(); ++i)
        out.push_back(a[i]);
    return out;
}

using Ints = std::vector<int>;

// ---- the growable array underneath ----

TEST(CArray, MfcStyleOperations)
{
    CArray<int> a;
    // The upper bound is size minus one, so -1 means empty. Add returns the new element's index.
    EXPECT_EQ(a.GetUpperBound(), -1);
    EXPECT_EQ(a.Add(4), 0);
    EXPECT_EQ(a.Add(7), 1);
    EXPECT_EQ(a.Add(9), 2);
    EXPECT_EQ(a.GetUpperBound(), 2);

    // The second argument sets the grow step that GetGrowBy reports. Shrinking with SetSize(2)
    // keeps the step.
    a.SetSize(5, 20);  // new elements are 0
    EXPECT_EQ(Elements(a), (Ints{4, 7, 9, 0, 0}));
    EXPECT_EQ(a.GetGrowBy(), 20);
    a.SetSize(2);  // keeps the head and the step
    EXPECT_EQ(Elements(a), (Ints{4, 7}));
    EXPECT_EQ(a.GetGrowBy(), 20);

    // Writing past the end grows the array with zeros: size 2 and index 4 give {4, 7, 0, 0, 1}.
    a.SetAtGrow(4, 1);
    EXPECT_EQ(Elements(a), (Ints{4, 7, 0, 0, 1}));
    a.SetAtGrow(0, 3);
    EXPECT_EQ(Elements(a), (Ints{3, 7, 0, 0, 1}));

    // RemoveAt(1, 2) drops two elements from index 1, and InsertAt(1, 8, 2) inserts two 8s there.
    a.RemoveAt(1, 2);
    EXPECT_EQ(Elements(a), (Ints{3, 0, 1}));
    a.InsertAt(1, 8, 2);
    EXPECT_EQ(Elements(a), (Ints{3, 8, 8, 0, 1}));
    a[4] = 6;
    EXPECT_EQ(a.GetAt(4), 6);

    CArray<int> b;
    b.Add(5);
    // Append returns the index where the appended part starts, which is the old size: 5, then 6.
    EXPECT_EQ(a.Append(b), 5);
    // Appending the array to itself doubles it from 6 to 12 elements in the original order.
    EXPECT_EQ(a.Append(a), 6);
    EXPECT_EQ(Elements(a), (Ints{3, 8, 8, 0, 6, 5, 3, 8, 8, 0, 6, 5}));

    a.RemoveAll();
    EXPECT_TRUE(a.IsEmpty());
}

TEST(CArray, OutOfRangeAccessIsAssertedAndTouchesNothing)
{
    testsupport::AssertRecorder asserts;
    CArray<int> a;
    a.Add(1);
    a.Add(2);
    // Each of the six bad calls adds one assertion. GetAt answers 0 outside 0..size-1, and the
    // writes and removals leave {1, 2} untouched. RemoveAt(1, 2) fails because it would reach
    // index 2.
    EXPECT_EQ(a.GetAt(2), 0);
    EXPECT_EQ(a.GetAt(-1), 0);
    a[5] = 9;
    a.SetAt(2, 9);
    a.RemoveAt(1, 2);
    a.RemoveAt(-1);
    EXPECT_EQ(Elements(a), (Ints{1, 2}));
    EXPECT_EQ(asserts.Count(), 6);
}

// ---- cyclic operations ----

TEST(CyclicArrays, PolygonCases)
{
    const CPolygon p = MakePolygon({4, 7, 9});
    struct Case {
        const char* what;
        std::function<int(const CPolygon&)> op;
        int expected;
    };
    // Next(9) wraps to 4 and Prev(4) wraps to 9. IsAdjacent holds in both orders, including across
    // the seam between last and first. A value is not adjacent to itself in a longer array.
    // BinarySearch answers -1 for both 5 and 10, neither of which is stored.
    const Case cases[] = {
        {"Next(9) wraps to the first", [](const CPolygon& a) { return a.Next(9); }, 4},
        {"Next(4)", [](const CPolygon& a) { return a.Next(4); }, 7},
        {"Prev(4) wraps to the last", [](const CPolygon& a) { return a.Prev(4); }, 9},
        {"Prev(7)", [](const CPolygon& a) { return a.Prev(7); }, 4},
        {"Prev of an absent value", [](const CPolygon& a) { return a.Prev(5); }, -1},
        {"NextIndex(2)", [](const CPolygon& a) { return a.NextIndex(2); }, 0},
        {"NextIndex(0)", [](const CPolygon& a) { return a.NextIndex(0); }, 1},
        {"PrevIndex(0)", [](const CPolygon& a) { return a.PrevIndex(0); }, 2},
        {"PrevIndex(2)", [](const CPolygon& a) { return a.PrevIndex(2); }, 1},
        {"Find(9)", [](const CPolygon& a) { return a.Find(9); }, 2},
        {"Find(5)", [](const CPolygon& a) { return a.Find(5); }, -1},
        {"IsAdjacent(9, 4) across the seam", [](const CPolygon& a) { return int(a.IsAdjacent(9, 4)); }, 1},
        {"IsAdjacent(4, 9) across the seam", [](const CPolygon& a) { return int(a.IsAdjacent(4, 9)); }, 1},
        {"IsAdjacent(4, 7)", [](const CPolygon& a) { return int(a.IsAdjacent(4, 7)); }, 1},
        {"IsAdjacent(7, 4)", [](const CPolygon& a) { return int(a.IsAdjacent(7, 4)); }, 1},
        {"IsAdjacent(4, 5) with 5 absent", [](const CPolygon& a) { return int(a.IsAdjacent(4, 5)); }, 0},
        {"IsAdjacent(4, 4)", [](const CPolygon& a) { return int(a.IsAdjacent(4, 4)); }, 0},
        {"BinarySearch(4)", [](const CPolygon& a) { return a.BinarySearch(4); }, 0},
        {"BinarySearch(9)", [](const CPolygon& a) { return a.BinarySearch(9); }, 2},
        {"BinarySearch(5)", [](const CPolygon& a) { return a.BinarySearch(5); }, -1},
        {"BinarySearch(10)", [](const CPolygon& a) { return a.BinarySearch(10); }, -1},
        {"Last", [](const CPolygon& a) { return a.Last(); }, 9},
        {"IsSimple", [](const CPolygon& a) { return int(a.IsSimple()); }, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.op(p), c.expected) << c.what;

    const CPolygon one = MakePolygon({5});
    // In a one-element array the element is its own neighbour on both sides, so it counts as
    // adjacent to itself.
    EXPECT_EQ(one.NextIndex(0), 0);
    EXPECT_EQ(one.PrevIndex(0), 0);
    EXPECT_EQ(one.Next(5), 5);
    EXPECT_TRUE(one.IsAdjacent(5, 5));
    EXPECT_FALSE(MakePolygon({1, 2, 1}).IsSimple());
    EXPECT_EQ(CPolygon().BinarySearch(1), -1);
    EXPECT_EQ(CPolygon().Last(), -1);
}

TEST(CyclicArrays, PolygonChangingOperations)
{
    struct Case {
        const char* what;
        std::function<int(CPolygon&)> op;
        int result;
        Ints after;
    };
    // For 0 < k < size, Rotate(k) brings element k to the front. 0, 3 (the size) and -1 leave the
    // order as it was. AddUnique returns the existing index 1 for 7 without adding it, and the new
    // index 3 for 5.
    const Case cases[] = {
        {"Rotate(1)", [](CPolygon& a) { a.Rotate(1); return 0; }, 0, {7, 9, 4}},
        {"Rotate(2)", [](CPolygon& a) { a.Rotate(2); return 0; }, 0, {9, 4, 7}},
        {"Rotate(0)", [](CPolygon& a) { a.Rotate(0); return 0; }, 0, {4, 7, 9}},
        {"Rotate(3)", [](CPolygon& a) { a.Rotate(3); return 0; }, 0, {4, 7, 9}},
        {"Rotate(-1)", [](CPolygon& a) { a.Rotate(-1); return 0; }, 0, {4, 7, 9}},
        {"AddUnique(7)", [](CPolygon& a) { return a.AddUnique(7); }, 1, {4, 7, 9}},
        {"AddUnique(5)", [](CPolygon& a) { return a.AddUnique(5); }, 3, {4, 7, 9, 5}},
        {"Remove(7)", [](CPolygon& a) { return int(a.Remove(7)); }, 1, {4, 9}},
        {"Pop", [](CPolygon& a) { return a.Pop(); }, 9, {4, 7}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh polygon, so changes never carry over between cases.
        CPolygon p = MakePolygon({4, 7, 9});
        EXPECT_EQ(c.op(p), c.result) << c.what;
        EXPECT_EQ(Elements(p), c.after) << c.what;
    }
}

TEST(CyclicArrays, DataCases)
{
    const CData d = MakeData({0.5, 1.5, 2.5});
    EXPECT_EQ(d.Next(2.5), 0.5);
    EXPECT_EQ(d.Prev(0.5), 2.5);
    EXPECT_EQ(d.Prev(1.5), 0.5);
    EXPECT_EQ(d.Find(1.5), 1);
    // Find compares doubles exactly, so a value 1e-10 away is not found.
    EXPECT_EQ(d.Find(1.5000000001), -1);  // exact comparison
    EXPECT_EQ(d.NextIndex(2), 0);
    EXPECT_EQ(d.PrevIndex(0), 2);

    // e is an independent copy: after four changes to e, d still holds 3 values.
    CData e = d;
    EXPECT_EQ(e.AddUnique(1.5), 1);
    EXPECT_EQ(e.AddUnique(3.5), 3);
    EXPECT_EQ(e.Pop(), 3.5);
    EXPECT_TRUE(e.Remove(0.5));
    EXPECT_EQ(Elements(e), (std::vector<double>{1.5, 2.5}));
    EXPECT_EQ(d.GetSize(), 3);
}

// The caller's errors: each is reported the way the table of failures says
// and answers with its fixed value.
TEST(CyclicArrays, AbsentValuesAndEmptyArrays)
{
    platform::Headless().ClearHistory();
    testsupport::AssertRecorder asserts;

    CPolygon p = MakePolygon({4, 7, 9});
    // For an absent value Prev answers -1 without an assertion, while Next and Remove each add
    // one. Remove leaves the size at 3.
    EXPECT_EQ(p.Prev(5), -1);
    EXPECT_EQ(asserts.Count(), 0);  // silent
    EXPECT_EQ(p.Next(5), -1);
    EXPECT_EQ(asserts.Count(), 1);
    EXPECT_FALSE(p.Remove(5));
    EXPECT_EQ(asserts.Count(), 2);
    EXPECT_EQ(p.GetSize(), 3);

    CData d = MakeData({0.5});
    EXPECT_EQ(d.Prev(2.0), -1.0);
    EXPECT_EQ(d.Next(2.0), -1.0);
    ASSERT_EQ(platform::Headless().History().size(), 2u);
    EXPECT_EQ(platform::Headless().History()[0].text, "Error : Data Not In This Array");
    EXPECT_EQ(platform::Headless().History()[0].caption, platform::ApplicationTitle());
    EXPECT_FALSE(d.Remove(2.0));
    EXPECT_EQ(asserts.Count(), 3);

    // Empty arrays: no next or previous index exists.
    CPolygon emptyP;
    CData emptyD;
    int before = asserts.Count();
    // An empty array has no neighbour index: each call answers -1 and adds one assertion. Pop
    // answers -1 for a CPolygon and 0.0 for a CData.
    EXPECT_EQ(emptyP.NextIndex(0), -1);
    EXPECT_EQ(emptyP.PrevIndex(0), -1);
    EXPECT_EQ(emptyD.NextIndex(0), -1);
    EXPECT_EQ(emptyD.PrevIndex(0), -1);
    EXPECT_EQ(asserts.Count(), before + 4);
    EXPECT_EQ(emptyP.Pop(), -1);
    EXPECT_EQ(emptyD.Pop(), 0.0);
    EXPECT_EQ(emptyP.Next(1), -1);
    EXPECT_EQ(emptyP.Prev(1), -1);

    // An index out of range is asserted (one report per violated bound).
    before = asserts.Count();
    // Index 3 is past the end and -1 is before the start, and each adds one assertion.
    p.NextIndex(3);
    p.PrevIndex(-1);
    EXPECT_EQ(asserts.Count(), before + 2);
    platform::Headless().ClearHistory();
}

TEST(CyclicArrays, PrintWritesCommaSeparatedLine)
{
    struct Case {
        CPolygon polygon;
        std::string text;
    };
    const Case cases[] = {
        {MakePolygon({4, 7, 9}), "4, 7, 9\n"},
        {MakePolygon({-3}), "-3\n"},
        {CPolygon(), "\n"},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStdout();
        c.polygon.Print();
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.text);
    }
}

TEST(CyclicArrays, ConcatenationAndCopiesLeaveOperandsAlone)
{
    const CPolygon a = MakePolygon({1, 2});
    const CPolygon b = MakePolygon({3});
    // operator+ builds a new array with a's elements, then b's, and leaves both operands
    // unchanged. An empty operand yields the other's contents.
    CPolygon sum = a + b;
    EXPECT_EQ(Elements(sum), (Ints{1, 2, 3}));
    EXPECT_EQ(Elements(a), (Ints{1, 2}));
    EXPECT_EQ(Elements(b), (Ints{3}));
    EXPECT_EQ(Elements(a + CPolygon()), (Ints{1, 2}));
    EXPECT_EQ(Elements(CPolygon() + b), (Ints{3}));

    CPolygon copy(a);
    copy.Add(5);
    CPolygon assigned = MakePolygon({9, 9, 9, 9});
    assigned = a;
    EXPECT_EQ(Elements(assigned), (Ints{1, 2}));
    // Assigning the array to itself keeps its contents.
    assigned = assigned;
    EXPECT_EQ(Elements(assigned), (Ints{1, 2}));
    EXPECT_EQ(Elements(a), (Ints{1, 2}));
}

}  // namespace
