// The list that keeps its first element in place: it must behave as CDSList
// does across the step from the inline element to heap storage and back.

#include "math/DSInlineList.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

std::vector<int> Items(const CDSInlineList<int>& list)
{
    std::vector<int> items;
    for (int i = 0; i < list.Size(); ++i)
        items.push_back(list.GetAt(i));
    return items;
}

}  // namespace

TEST(DSInlineList, KeepsOrderAcrossGrowthRemovalAndClearing)
{
    CDSInlineList<int> list;
    EXPECT_THROW(list.GetAt(0), std::out_of_range);
    list.Add(7);
    EXPECT_EQ(Items(list), (std::vector<int>{7}));
    for (int v : {8, 9, 10, 11})
        list.Add(v);
    EXPECT_EQ(Items(list), (std::vector<int>{7, 8, 9, 10, 11}));
    list.Remove(9);
    list.Remove(42);  // absent: nothing happens
    EXPECT_EQ(Items(list), (std::vector<int>{7, 8, 10, 11}));
    list.SetAt(0, 5);
    EXPECT_EQ(list.Find(10), 2);
    EXPECT_FALSE(list.Contains(9));
    EXPECT_THROW(list.GetAt(4), std::out_of_range);
    EXPECT_THROW(list.SetAt(static_cast<unsigned>(-1), 0), std::out_of_range);

    list.Append(list);
    EXPECT_EQ(Items(list), (std::vector<int>{5, 8, 10, 11, 5, 8, 10, 11}));

    list.RemoveAll();
    EXPECT_EQ(list.Size(), 0);
    list.Add(3);
    list.Remove(3);
    list.Add(4);
    EXPECT_EQ(Items(list), (std::vector<int>{4}));
}

TEST(DSInlineList, CopiesAreIndependent)
{
    CDSInlineList<int> one;
    one.Add(1);
    CDSInlineList<int> many;
    for (int v : {1, 2, 3})
        many.Add(v);

    CDSInlineList<int> copy(many);
    copy.Remove(2);
    EXPECT_EQ(Items(many), (std::vector<int>{1, 2, 3}));
    copy = one;  // heap storage back to the inline element
    one.SetAt(0, 9);
    EXPECT_EQ(Items(copy), (std::vector<int>{1}));
    copy = many;
    copy = copy;
    EXPECT_EQ(Items(copy), (std::vector<int>{1, 2, 3}));
}
