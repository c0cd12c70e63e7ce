#pragma once
// The ordered edge stack of the priority-driven edge swap, and a helper that
// keeps a long run of Euler operators from shifting the solid's lists.
//
// The stack orders its entries by priority, largest first; entries of equal
// priority stay in insertion order (a new entry goes after every entry of its
// priority). Each edge ID has at most one entry, found through an index, so
// taking the top, inserting and re-keying cost O(log n).
//
//   CEdgePriorityStack stack;
//   stack.Insert(priority, edgeId);
//   while (!stack.IsEmpty() && stack.Top().key > 0.0) { ... }
//   stack.Rekey(ids, [&](uint32_t id) { return PriorityOf(id); });

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "math/DSList.h"

class CBrepSolid;
class CMANBrepElementManager;

class CEdgePriorityStack {
public:
    struct Entry {
        double key;
        uint64_t order;  // insertion count: earlier entries first among equal keys
        uint32_t id;
    };

    CEdgePriorityStack() = default;
    ~CEdgePriorityStack();
    CEdgePriorityStack(const CEdgePriorityStack&) = delete;
    CEdgePriorityStack& operator=(const CEdgePriorityStack&) = delete;

    void Clear();
    int Size() const { return m_nSize; }
    bool IsEmpty() const { return m_nSize == 0; }

    // Inserts after every entry with the same key. An ID that has an entry
    // already loses it first.
    void Insert(double key, uint32_t id);
    // The same as inserting the (key, ID) pairs one by one in this order,
    // faster: the entries are sorted first and laid out in one pass.
    void InsertAll(const std::vector<std::pair<double, uint32_t>>& entries);
    // The first entry: the largest key, inserted first among equal keys. The
    // stack must not be empty.
    const Entry& Top() const { return m_pHead->entries[0]; }
    void PopTop();
    bool Erase(uint32_t id);
    bool Contains(uint32_t id) const { return Find(id) != nullptr; }
    // The entry's key, or 0 when the ID has none.
    double KeyOf(uint32_t id) const;
    // The entries in stack order.
    std::vector<Entry> Entries() const;

    // Gives the listed IDs new keys the way a scan from the first entry does
    // it: the cursor walks the stack; an entry whose ID is in the list is
    // stepped over, erased and inserted again with priorityOf(id), and the
    // ID's first occurrence leaves the list; the scan stops when the list is
    // empty or the cursor reaches the end. An entry inserted again behind the
    // cursor is met again (and re-keyed again if its ID is still listed);
    // one inserted before the cursor is not. IDs left in the list when the
    // scan ends stay there. Only the listed entries are visited.
    template <class PriorityOf>
    void Rekey(CDSList<unsigned int>& ids, PriorityOf&& priorityOf);

private:
    struct Before {
        bool operator()(const Entry& x, const Entry& y) const {
            if (x.key != y.key) return x.key > y.key;
            return x.order < y.order;
        }
    };
    // The entries live in leaves of consecutive runs, each sorted, chained in
    // stack order; a small ordered map from each leaf's first entry finds
    // the leaf of a new entry. Far fewer cache lines are touched than in a
    // tree of single entries.
    struct Leaf {
        std::vector<Entry> entries;
        Leaf* prev = nullptr;
        Leaf* next = nullptr;
    };
    struct Location {
        Leaf* leaf = nullptr;
        double key = 0.0;
        uint64_t order = 0;
    };
    static constexpr size_t kLeafSize = 64;

    static uint32_t Slot(uint32_t id);
    // Sorts entries given in insertion order into stack order.
    static void SortByKeyKeepingOrder(std::vector<Entry>& entries);
    const Location* Find(uint32_t id) const;
    // The entry after e in stack order; false at the end.
    bool Successor(uint32_t id, Entry& next) const;
    void Place(const Entry& entry);
    void Remove(uint32_t id);
    void SetFence(Leaf* leaf, const Entry* oldFirst);
    void DropLeaf(Leaf* leaf);

    std::map<Entry, Leaf*, Before> m_Fences;  // first entry of each leaf
    Leaf* m_pHead = nullptr;
    std::vector<Location> m_Index;          // by the ID's index part
    int m_nSize = 0;
    uint64_t m_NextOrder = 0;
};

template <class PriorityOf>
void CEdgePriorityStack::Rekey(CDSList<unsigned int>& ids, PriorityOf&& priorityOf) {
    // The cursor is the entry the scan looks at next, kept by value (its key
    // and order), so erasing other entries leaves it valid. The next listed
    // entry the scan meets is the listed entry first in stack order at or
    // after the cursor; nothing else changes on the way there. The listed
    // entries' places are looked up once and followed as they move.
    struct Listed {
        Entry at;
        int count;
    };
    std::vector<Listed> listed;
    listed.reserve(ids.Size());
    for (int i = 0; i < ids.Size(); ++i) {
        const uint32_t id = ids.GetAt(i);
        bool known = false;
        for (Listed& l : listed) {
            if (l.at.id == id) {
                ++l.count;
                known = true;
            }
        }
        if (known) continue;
        const Location* at = Find(id);
        if (at) listed.push_back(Listed{Entry{at->key, at->order, id}, 1});
    }

    bool atStart = true;
    Entry cursor{};
    Before before;
    for (;;) {
        Listed* found = nullptr;
        for (Listed& l : listed) {
            if (l.count == 0 || (!atStart && before(l.at, cursor))) continue;
            if (!found || before(l.at, found->at)) found = &l;
        }
        if (!found) return;

        const uint32_t id = found->at.id;
        Entry next{};
        const bool reachesEnd = !Successor(id, next);
        if (!reachesEnd) cursor = next;
        atStart = false;
        Remove(id);
        const double key = priorityOf(id);
        Insert(key, id);
        found->at = Entry{key, m_NextOrder - 1, id};
        --found->count;
        ids.Remove(id);
        if (reachesEnd || ids.Size() == 0) return;
    }
}

// While alive, the solid's face and edge lists are kept aside: Euler
// operators that kill a face or an edge then search an empty list instead of
// the whole model, and what they append is collected. At the end the lists
// are rebuilt in one pass as a sequence of operators would have left them:
// the old entries still alive, in their order, then the new ones still
// alive, in creation order. The vertex list is not touched, so only
// operators that leave the vertices alone may run meanwhile; nothing may
// read the solid's face or edge lists until Restore (or the destructor).
class CDeferredSolidLists {
public:
    CDeferredSolidLists(CMANBrepElementManager* manager, CBrepSolid* solid);
    ~CDeferredSolidLists();
    CDeferredSolidLists(const CDeferredSolidLists&) = delete;
    CDeferredSolidLists& operator=(const CDeferredSolidLists&) = delete;

    // Takes over what the operators appended since the last call.
    void Collect();
    void Restore();

private:
    CMANBrepElementManager* m_pManager;
    CBrepSolid* m_pSolid;
    std::vector<uint32_t> m_FaceIds;
    std::vector<uint32_t> m_EdgeIds;
    bool m_bRestored = false;
};
