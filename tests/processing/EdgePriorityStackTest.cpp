// The edge stack: largest key first, equal keys in insertion order, and a
// re-keying that ends exactly where a scan of the whole stack from the top
// would end, without the scan.

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "math/DSList.h"
#include "processing/EdgePriorityStack.h"

namespace {

constexpr uint32_t kEdge = 0x80000000u;

using Keyed = std::vector<std::pair<double, uint32_t>>;

Keyed Contents(const CEdgePriorityStack& stack) {
    Keyed out;
    for (const CEdgePriorityStack::Entry& e : stack.Entries()) out.push_back({e.key, e.id});
    return out;
}

// The scan as it reads: walk the stack from the top; a listed entry is
// stepped over, erased, inserted again and its first occurrence unlisted.
void ScanRekey(std::multimap<double, uint32_t, std::greater<double>>& stack, CDSList<unsigned int>& ids,
               const std::function<double(uint32_t)>& priorityOf) {
    for (auto it = stack.begin(); it != stack.end();) {
        if (ids.Find(it->second) < 0) {
            ++it;
            continue;
        }
        auto found = it++;
        const uint32_t id = found->second;
        stack.erase(found);
        stack.insert({priorityOf(id), id});
        ids.Remove(id);
        if (ids.Size() == 0) break;
    }
}

}  // namespace

TEST(EdgePriorityStack, LargestKeyFirstAndEqualKeysInInsertionOrder) {
    CEdgePriorityStack stack;
    stack.Insert(1.0, kEdge | 0);
    stack.Insert(2.0, kEdge | 1);
    stack.Insert(1.0, kEdge | 2);
    stack.Insert(-10000.0, kEdge | 3);
    stack.Insert(2.0, kEdge | 4);
    EXPECT_EQ(Contents(stack), (Keyed{{2.0, kEdge | 1}, {2.0, kEdge | 4}, {1.0, kEdge | 0},
                                      {1.0, kEdge | 2}, {-10000.0, kEdge | 3}}));
    // Inserting an edge again moves it behind the others of its key.
    stack.Insert(2.0, kEdge | 1);
    EXPECT_EQ(stack.Size(), 5);
    EXPECT_EQ(stack.Top().id, kEdge | 4);
    stack.PopTop();
    EXPECT_EQ(stack.Top().id, kEdge | 1);
    EXPECT_FALSE(stack.Contains(kEdge | 4));
    EXPECT_EQ(stack.KeyOf(kEdge | 3), -10000.0);
}

struct RekeyCase {
    const char* name;
    Keyed stack;                            // inserted in this order
    std::vector<unsigned int> list;
    std::map<uint32_t, double> newKeys;
    Keyed expected;
    std::vector<unsigned int> left;         // what stays in the list
};

void PrintTo(const RekeyCase& c, std::ostream* os) { *os << c.name; }

class RekeyLikeTheScan : public ::testing::TestWithParam<RekeyCase> {};

TEST_P(RekeyLikeTheScan, EndsWhereTheScanEnds) {
    const RekeyCase& c = GetParam();
    CEdgePriorityStack stack;
    for (const auto& entry : c.stack) stack.Insert(entry.first, entry.second);
    CDSList<unsigned int> list;
    for (unsigned int id : c.list) list.Add(id);
    stack.Rekey(list, [&](uint32_t id) { return c.newKeys.at(id); });
    EXPECT_EQ(Contents(stack), c.expected);
    std::vector<unsigned int> left;
    for (int i = 0; i < list.Size(); ++i) left.push_back(list.GetAt(i));
    EXPECT_EQ(left, c.left);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RekeyLikeTheScan,
    ::testing::Values(
        // The entries are met in stack order, not list order: 2 gets its new
        // key first, so of the two that end at 0.5, 2 comes first.
        RekeyCase{"stack_order",
                  {{3, 1}, {2, 2}, {1, 3}},
                  {3, 2},
                  {{2, 0.5}, {3, 0.5}},
                  {{3, 1}, {0.5, 2}, {0.5, 3}},
                  {}},
        // Listed twice and put back behind the cursor: met again, re-keyed
        // again, and so moved behind its equal.
        RekeyCase{"twice_behind",
                  {{5, 1}, {4, 2}, {1, 3}, {0, 4}},
                  {1, 1, 3},
                  {{1, 0.0}, {3, 0.0}},
                  {{4, 2}, {0, 4}, {0, 3}, {0, 1}},
                  {}},
        // Listed twice and put back before the cursor: not met again, and
        // the second occurrence stays in the list.
        RekeyCase{"twice_ahead",
                  {{5, 1}, {4, 2}, {1, 3}},
                  {2, 2},
                  {{2, 9.0}},
                  {{9, 2}, {5, 1}, {1, 3}},
                  {2}},
        // Put back between the entry and the one after it: behind the
        // entry, but before the cursor, so it is not met again.
        RekeyCase{"into_the_gap",
                  {{5, 1}, {3, 2}, {1, 3}},
                  {1, 1, 3},
                  {{1, 4.0}, {3, 1.0}},
                  {{4, 1}, {3, 2}, {1, 3}},
                  {1}},
        // The cursor passes the end: what is put back there is not met.
        RekeyCase{"past_the_end",
                  {{5, 1}, {3, 2}},
                  {2, 2},
                  {{2, 1.0}},
                  {{5, 1}, {1, 2}},
                  {2}},
        // An ID without an entry is never found and stays listed.
        RekeyCase{"absent",
                  {{5, 1}, {3, 2}},
                  {7, 2},
                  {{2, 6.0}},
                  {{6, 2}, {5, 1}},
                  {7}}),
    [](const ::testing::TestParamInfo<RekeyCase>& info) { return std::string(info.param.name); });

// Random small stacks with few distinct keys (many ties), lists with
// repeated and absent IDs: the fast re-keying and the scan agree on the
// order of every entry and on what is left listed.
TEST(EdgePriorityStack, RekeyAgreesWithTheScanOnRandomStacks) {
    std::mt19937 random(12345);
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int trial = 0; trial < 3000; ++trial) {
        const int size = 1 + pick(12);
        CEdgePriorityStack fast;
        std::multimap<double, uint32_t, std::greater<double>> plain;
        std::map<uint32_t, double> newKeys;
        for (int i = 0; i < size; ++i) {
            const double key = pick(5) - 1;
            fast.Insert(key, kEdge | i);
            plain.insert({key, kEdge | i});
            newKeys[kEdge | i] = pick(5) - 1;
        }
        newKeys[kEdge | size] = 0.0;  // never in the stack
        CDSList<unsigned int> fastList, plainList;
        const int listed = 1 + pick(6);
        for (int i = 0; i < listed; ++i) {
            const unsigned int id = kEdge | pick(size + 1);
            fastList.Add(id);
            plainList.Add(id);
        }
        fast.Rekey(fastList, [&](uint32_t id) { return newKeys.at(id); });
        ScanRekey(plain, plainList, [&](uint32_t id) { return newKeys.at(id); });

        Keyed expectedPairs;
        for (const auto& entry : plain) expectedPairs.push_back({entry.first, entry.second});
        ASSERT_EQ(Contents(fast), expectedPairs) << "trial " << trial;
        ASSERT_EQ(fastList.Size(), plainList.Size()) << "trial " << trial;
        for (int i = 0; i < fastList.Size(); ++i) ASSERT_EQ(fastList.GetAt(i), plainList.GetAt(i));
    }
}

// The first fill sorts all entries at once: it must give the order that
// inserting them one by one gives, for keys of both signs, zeros of both
// signs (equal keys), the no-swap priority, single-precision values and
// doubles that differ only in their last bits.
TEST(EdgePriorityStack, FillingAtOnceGivesTheOrderOfSingleInsertions) {
    std::mt19937 random(99);
    const double pool[] = {0.0, -0.0, -10000.0, 1e-30, -1e-30, 0.5, 0.25, -0.5, 3.0e5, 1.0, std::nextafter(1.0, 2.0),
                           std::nextafter(1.0, 0.0), -1.0, static_cast<float>(0.1), 0.1,
                           std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    const size_t n = sizeof pool / sizeof pool[0];
    Keyed entries;
    for (uint32_t i = 0; i < 2000; ++i) entries.push_back({pool[random() % n], kEdge | (i * 7u % 2000u)});
    CEdgePriorityStack atOnce, oneByOne;
    atOnce.InsertAll(entries);
    for (const auto& entry : entries) oneByOne.Insert(entry.first, entry.second);
    std::vector<CEdgePriorityStack::Entry> a = atOnce.Entries(), b = oneByOne.Entries();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].id, b[i].id) << i;
        ASSERT_EQ(a[i].order, b[i].order) << i;
    }
}

// Thousands of entries, so entries move between leaves, leaves split, thin
// out and merge: every operation must leave the same order as a multimap
// that keeps one entry per ID.
TEST(EdgePriorityStack, LongRunsOfOperationsKeepTheOrder) {
    std::mt19937 random(777);
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    using Plain = std::multimap<double, uint32_t, std::greater<double>>;
    Plain plain;
    auto plainErase = [&plain](uint32_t id) {
        for (auto it = plain.begin(); it != plain.end(); ++it) {
            if (it->second == id) {
                plain.erase(it);
                return;
            }
        }
    };
    CEdgePriorityStack fast;
    std::vector<std::pair<double, uint32_t>> initial;
    for (uint32_t i = 0; i < 3000; ++i) initial.push_back({static_cast<double>(pick(40)), kEdge | i});
    fast.InsertAll(initial);
    for (const auto& entry : initial) plain.insert(entry);
    for (int step = 0; step < 20000; ++step) {
        const uint32_t id = kEdge | pick(3500);
        const double key = pick(40);
        switch (pick(4)) {
        case 0:
            fast.Insert(key, id);
            plainErase(id);
            plain.insert({key, id});
            break;
        case 1:
            fast.Erase(id);
            plainErase(id);
            break;
        case 2:
            if (!plain.empty()) {
                ASSERT_EQ(fast.Top().id, plain.begin()->second);
                fast.PopTop();
                plain.erase(plain.begin());
            }
            break;
        default: {
            CDSList<unsigned int> a, b;
            for (int i = 0, n = 1 + pick(13); i < n; ++i) {
                const unsigned int listed = kEdge | pick(3500);
                a.Add(listed);
                b.Add(listed);
            }
            auto newKey = [](uint32_t x) { return static_cast<double>((x * 7919u) % 40u); };
            fast.Rekey(a, newKey);
            ScanRekey(plain, b, newKey);
            ASSERT_EQ(a.Size(), b.Size());
        }
        }
        ASSERT_EQ(fast.Size(), static_cast<int>(plain.size()));
        if (step % 500 == 0 || step == 19999) {
            Keyed expected;
            for (const auto& entry : plain) expected.push_back({entry.first, entry.second});
            ASSERT_EQ(Contents(fast), expected) << "step " << step;
        }
    }
}
