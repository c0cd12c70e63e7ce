/*
 * Tests CHeap, a max-heap of CHeapNode entries that pair a float key with a CHeapable pointer.
 * Each object stores its own array index, so Update and RemoveNode can find it without a search.
 * Objects live in a std::deque, because adding at its end never moves existing elements, so the
 * pointers given to the heap stay valid. After each change, IsConsistent checks those stored
 * positions and the parent ordering. Growth notes and warnings go to stderr, which tests capture
 * and compare exactly.
 */
#include "math/Heap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <string>
#include <vector>

namespace {

// Checks both invariants of a heap: every live entry's object knows its index,
// and no entry has a larger key than its parent.
::testing::AssertionResult IsConsistent(const CHeap& heap)
{
    for (int i = 0; i < heap.GetSize(); ++i) {
        const CHeapNode& node = heap[i];
        if (node.m_pObj == nullptr)
            return ::testing::AssertionFailure() << "null object at " << i;
        if (node.m_pObj->GetHeapPos() != i)
            return ::testing::AssertionFailure()
                << "object at " << i << " reports position " << node.m_pObj->GetHeapPos();
        // The parent of index i is (i - 1) / 2: indices 1 and 2 share 0, and 3 and 4 share 1. Only
        // a strictly larger child fails, so equal keys are allowed.
        if (i > 0 && node.m_fKey > heap[(i - 1) / 2].m_fKey)
            return ::testing::AssertionFailure() << "key at " << i << " exceeds its parent's";
    }
    return ::testing::AssertionSuccess();
}

std::vector<float> Keys(const CHeap& heap)
{
    // Keys are listed in array order, not sorted, so tests can pin down exact layouts.
    std::vector<float> keys;
    for (int i = 0; i < heap.GetSize(); ++i)
        keys.push_back(heap[i].m_fKey);
    return keys;
}

// Inserts objects with the given keys; each key <= its parent's keeps the
// array in insertion order, which lets a test lay out a heap exactly.
void Fill(CHeap& heap, std::deque<CHeapable>& objects, const std::vector<float>& keys)
{
    for (float key : keys) {
        objects.emplace_back();
        heap.Insert(&objects.back(), key);
    }
}

TEST(Heap, NewObjectIsNotInHeap)
{
    CHeapable obj;
    // A fresh object, or one marked out of the heap, reports position -47. Setting any position
    // such as 0 makes IsInHeap true.
    EXPECT_EQ(obj.GetHeapPos(), -47);
    EXPECT_FALSE(obj.IsInHeap());
    obj.SetHeapPos(0);
    EXPECT_TRUE(obj.IsInHeap());
    obj.SetNotInHeap();
    EXPECT_EQ(obj.GetHeapPos(), -47);
}

TEST(Heap, ExtractMaxYieldsKeysInDescendingOrderThenNull)
{
    CHeap heap(8);
    std::deque<CHeapable> objects;
    // Key 3 rises past 1 to the root, so the root holds objects[1]. Key 2 stays under it.
    Fill(heap, objects, {1.0f, 3.0f, 2.0f});
    EXPECT_EQ(heap[0].m_fKey, 3.0f);
    EXPECT_EQ(heap[0].m_pObj, &objects[1]);
    ASSERT_TRUE(IsConsistent(heap));

    for (float expected : {3.0f, 2.0f, 1.0f}) {
        CHeapNode* node = heap.ExtractMax();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->m_fKey, expected);
        // Extraction marks each object as out of the heap, so it could be inserted again.
        EXPECT_FALSE(node->m_pObj->IsInHeap());
        EXPECT_EQ(node->m_pObj->GetHeapPos(), -47);
        EXPECT_TRUE(IsConsistent(heap));
    }
    // Extracting from an empty heap answers nullptr, which lets a loop drain the heap.
    EXPECT_EQ(heap.ExtractMax(), nullptr);
    EXPECT_EQ(heap.GetSize(), 0);
}

TEST(Heap, EqualKeysDoNotSwap)
{
    CHeap heap(4);
    std::deque<CHeapable> objects;
    Fill(heap, objects, {5.0f, 5.0f, 5.0f});
    // The entry already nearer the root stays there.
    EXPECT_EQ(heap[0].m_pObj, &objects[0]);
    EXPECT_EQ(heap[1].m_pObj, &objects[1]);
    EXPECT_EQ(heap[2].m_pObj, &objects[2]);

    // Moving the root down between two equal children picks the left one.
    heap.Update(&objects[0], 0.0f);
    EXPECT_EQ(heap[0].m_pObj, &objects[1]);
    EXPECT_EQ(heap[1].m_pObj, &objects[0]);
    EXPECT_EQ(heap[2].m_pObj, &objects[2]);
    EXPECT_TRUE(IsConsistent(heap));

    // Raising a key to its parent's does not pass the parent.
    heap.Update(&objects[2], 5.0f);
    EXPECT_EQ(heap[0].m_pObj, &objects[1]);
    EXPECT_EQ(heap[2].m_pObj, &objects[2]);
}

TEST(Heap, GrowsByDoublingAndReportsIt)
{
    // Capacity 2 fits the first two inserts. The third doubles the capacity to 4, printing one
    // note. GetLength is the capacity and GetSize the count.
    CHeap heap(2);
    std::deque<CHeapable> objects;
    Fill(heap, objects, {1.0f, 2.0f});
    ::testing::internal::CaptureStderr();
    Fill(heap, objects, {3.0f});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "NOTE: Growing heap from 2 to 4\n");
    EXPECT_EQ(heap.GetLength(), 4);
    EXPECT_EQ(heap.GetSize(), 3);
    EXPECT_EQ(heap[0].m_fKey, 3.0f);
    EXPECT_TRUE(IsConsistent(heap));
}

TEST(Heap, ZeroCapacityHeapGrowsToOneOnFirstInsert)
{
    // From capacity 0 the first growth goes to 1, then doubling gives 2 and 4, one note per step.
    CHeap heap(0);
    std::deque<CHeapable> objects;
    ::testing::internal::CaptureStderr();
    Fill(heap, objects, {1.0f, 2.0f, 3.0f});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "NOTE: Growing heap from 0 to 1\n"
              "NOTE: Growing heap from 1 to 2\n"
              "NOTE: Growing heap from 2 to 4\n");
    EXPECT_EQ(heap.GetSize(), 3);
    EXPECT_EQ(heap[0].m_fKey, 3.0f);
    EXPECT_TRUE(IsConsistent(heap));
}

TEST(Heap, UpdateMovesTowardsRootOrLeaves)
{
    CHeap heap(8);
    std::deque<CHeapable> objects;
    Fill(heap, objects, {10.0f, 8.0f, 6.0f, 4.0f, 2.0f});

    // The layout is 10 | 8 6 | 4 2. Key 9 at index 4 passes its parent 8 at index 1, then stops
    // under 10.
    heap.Update(&objects[4], 9.0f);  // leaf rises past its parent (8), not the root
    EXPECT_EQ(objects[4].GetHeapPos(), 1);
    EXPECT_EQ(heap[0].m_pObj, &objects[0]);
    EXPECT_TRUE(IsConsistent(heap));

    // Root key 1 swaps with the larger child 9, then with 8 at index 4. It ends at index 4, a
    // leaf.
    heap.Update(&objects[0], 1.0f);  // root sinks to a leaf
    EXPECT_EQ(heap[0].m_pObj, &objects[4]);
    EXPECT_EQ(heap[0].m_fKey, 9.0f);
    EXPECT_GE(objects[0].GetHeapPos(), 2);
    EXPECT_TRUE(IsConsistent(heap));

    std::vector<float> before = Keys(heap);
    int position = objects[2].GetHeapPos();
    // Setting the same key moves nothing and changes no key.
    heap.Update(&objects[2], heap[position].m_fKey);  // equal key: stays
    EXPECT_EQ(objects[2].GetHeapPos(), position);
    EXPECT_EQ(Keys(heap), before);
}

TEST(Heap, UpdateOfObjectOutsideTheHeapWarnsAndChangesNothing)
{
    CHeap heap(4);
    std::deque<CHeapable> objects;
    Fill(heap, objects, {3.0f, 2.0f});

    struct Case {
        int position;
        const char* message;
    };
    // Position -47 gets the not-in-heap warning. 2 and 7 are at or past the size 2 and get the
    // past-end warning. In every case the object's position and the heap stay as they were.
    const Case cases[] = {
        {-47, "WARNING: Attempting to update object not in heap!\n"},
        {2, "WARNING: Attempting to update past end of heap!\n"},
        {7, "WARNING: Attempting to update past end of heap!\n"},
    };
    for (const Case& c : cases) {
        CHeapable stranger;
        stranger.SetHeapPos(c.position);
        ::testing::internal::CaptureStderr();
        heap.Update(&stranger, 100.0f);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message) << c.position;
        EXPECT_EQ(stranger.GetHeapPos(), c.position);
        EXPECT_EQ(Keys(heap), (std::vector<float>{3.0f, 2.0f}));
        EXPECT_TRUE(IsConsistent(heap));
    }
}

TEST(Heap, RemoveNodeRestoresOrderInEitherDirection)
{
    {
        // The last entry (8) moved into a slot below a smaller parent rises.
        CHeap heap(8);
        std::deque<CHeapable> objects;
        // The layout is 10 | 2 9 | 1 0 8. Removing index 3 moves the last key 8 there. It passes
        // its parent 2 and stops under 10, giving {10, 8, 9, 2, 0}.
        Fill(heap, objects, {10.0f, 2.0f, 9.0f, 1.0f, 0.0f, 8.0f});
        CHeapNode* removed = heap.RemoveNode(3);
        ASSERT_NE(removed, nullptr);
        EXPECT_EQ(removed->m_fKey, 1.0f);
        EXPECT_EQ(removed->m_pObj, &objects[3]);
        EXPECT_FALSE(objects[3].IsInHeap());
        EXPECT_EQ(Keys(heap), (std::vector<float>{10.0f, 8.0f, 9.0f, 2.0f, 0.0f}));
        EXPECT_TRUE(IsConsistent(heap));
    }
    {
        // The last entry (1) moved into an inner slot sinks.
        CHeap heap(8);
        std::deque<CHeapable> objects;
        // Removing index 1 moves the last key 1 there. It swaps with the larger child 7 at index
        // 3, giving {10, 7, 8, 1, 6}.
        Fill(heap, objects, {10.0f, 9.0f, 8.0f, 7.0f, 6.0f, 1.0f});
        CHeapNode* removed = heap.RemoveNode(1);
        ASSERT_NE(removed, nullptr);
        EXPECT_EQ(removed->m_fKey, 9.0f);
        EXPECT_EQ(Keys(heap), (std::vector<float>{10.0f, 7.0f, 8.0f, 1.0f, 6.0f}));
        EXPECT_TRUE(IsConsistent(heap));
    }
}

TEST(Heap, RemoveNodeOfLastIndexMovesNothingElse)
{
    CHeap heap(8);
    std::deque<CHeapable> objects;
    Fill(heap, objects, {10.0f, 9.0f, 8.0f, 7.0f});
    // Removing the last index only shortens the heap, so every other entry keeps its slot.
    CHeapNode* removed = heap.RemoveNode(3);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->m_pObj, &objects[3]);
    EXPECT_EQ(Keys(heap), (std::vector<float>{10.0f, 9.0f, 8.0f}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(heap[i].m_pObj, &objects[i]);
}

TEST(Heap, RemoveNodeOutsideTheLivePartWarnsAndChangesNothing)
{
    CHeap heap(8);
    std::deque<CHeapable> objects;
    Fill(heap, objects, {3.0f, 2.0f, 1.0f});
    // 3 equals the size, 4 is beyond it and -1 is negative. Each answers nullptr with a warning
    // and leaves all three entries.
    for (int index : {3, 4, -1}) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(heap.RemoveNode(index), nullptr);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "WARNING: Attempt to delete invalid heap node.\n")
            << index;
        EXPECT_EQ(heap.GetSize(), 3);
        EXPECT_TRUE(IsConsistent(heap));
    }
}

// A long mixed run against a sorted reference: every operation keeps the
// positions equal to the indices, and extraction follows the reference order.
TEST(Heap, RandomOperationsKeepPositionsAndOrder)
{
    std::mt19937 rng(12345);
    // Only 41 distinct keys across 200 objects, so ties are common and the equal-key paths run
    // often.
    std::uniform_int_distribution<int> keyDist(-20, 20);  // small range: many ties
    std::deque<CHeapable> objects(200);
    std::vector<float> keyOf(objects.size(), 0.0f);
    CHeap heap(1);

    ::testing::internal::CaptureStderr();  // growth notes
    for (int step = 0; step < 3000; ++step) {
        std::size_t pick = rng() % objects.size();
        CHeapable& obj = objects[pick];
        float key = static_cast<float>(keyDist(rng));
        switch (rng() % 4) {
        case 0:
            if (!obj.IsInHeap()) {
                heap.Insert(&obj, key);
                keyOf[pick] = key;
            }
            break;
        case 1:
            if (obj.IsInHeap()) {
                heap.Update(&obj, key);
                keyOf[pick] = key;
            }
            break;
        case 2:
            if (obj.IsInHeap()) {
                CHeapNode* node = heap.RemoveNode(obj.GetHeapPos());
                ASSERT_NE(node, nullptr);
                ASSERT_EQ(node->m_pObj, &obj);
            }
            break;
        default:
            if (heap.GetSize() > 0) {
                float top = heap[0].m_fKey;
                CHeapNode* node = heap.ExtractMax();
                ASSERT_NE(node, nullptr);
                ASSERT_EQ(node->m_fKey, top);
                ASSERT_FALSE(node->m_pObj->IsInHeap());
            }
        }
        // ASSERT stops the run at the first broken step and names it.
        ASSERT_TRUE(IsConsistent(heap)) << "after step " << step;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            if (objects[i].IsInHeap()) {
                ASSERT_EQ(heap[objects[i].GetHeapPos()].m_fKey, keyOf[i]);
            }
        }
    }
    std::vector<float> expected;
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i].IsInHeap())
            expected.push_back(keyOf[i]);
    // Reverse iterators sort the reference in descending order, the order ExtractMax must follow.
    // Only keys are compared, since tied objects may come out in any order.
    std::sort(expected.rbegin(), expected.rend());
    std::vector<float> drained;
    // The loop ends when ExtractMax answers nullptr on the empty heap.
    while (CHeapNode* node = heap.ExtractMax())
        drained.push_back(node->m_fKey);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(drained, expected);
}

}  // namespace
