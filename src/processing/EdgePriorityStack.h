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
#include <iterator>
#include <set>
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

    void Clear();
    int Size() const { return static_cast<int>(m_Entries.size()); }
    bool IsEmpty() const { return m_Entries.empty(); }

    // Inserts after every entry with the same key. An ID that has an entry
    // already loses it first.
    void Insert(double key, uint32_t id);
    // The same as inserting the (key, ID) pairs one by one in this order,
    // faster: the entries are sorted first and go in at the end, in order.
    void InsertAll(const std::vector<std::pair<double, uint32_t>>& entries);
    // The first entry: the largest key, inserted first among equal keys. The
    // stack must not be empty.
    const Entry& Top() const { return *m_Entries.begin(); }
    void PopTop();
    bool Erase(uint32_t id);
    bool Contains(uint32_t id) const { return Find(id) != m_Entries.end(); }
    // The entry's key, or 0 when the ID has none.
    double KeyOf(uint32_t id) const;
    // The entries in stack order.
    std::vector<Entry> Entries() const { return {m_Entries.begin(), m_Entries.end()}; }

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
    using Set = std::set<Entry, Before>;
    using Iterator = Set::const_iterator;

    static uint32_t Slot(uint32_t id);
    Iterator Find(uint32_t id) const;

    Set m_Entries;
    std::vector<Iterator> m_Index;  // by the ID's index part; end() for none
    uint64_t m_NextOrder = 0;
};

template <class PriorityOf>
void CEdgePriorityStack::Rekey(CDSList<unsigned int>& ids, PriorityOf&& priorityOf) {
    // The cursor is the entry the scan looks at next, kept by value (its key
    // and order), so erasing other entries leaves it valid. The next listed
    // entry the scan meets is the listed entry first in stack order at or
    // after the cursor; nothing else changes on the way there.
    bool atStart = true;
    Entry cursor{};
    Before before;
    while (ids.Size() > 0) {
        Iterator found = m_Entries.end();
        for (int i = 0; i < ids.Size(); ++i) {
            Iterator it = Find(ids.GetAt(i));
            if (it == m_Entries.end()) continue;
            if (!atStart && before(*it, cursor)) continue;
            if (found == m_Entries.end() || before(*it, *found)) found = it;
        }
        if (found == m_Entries.end()) return;

        Iterator next = std::next(found);
        const bool reachesEnd = next == m_Entries.end();
        if (!reachesEnd) cursor = *next;
        atStart = false;
        const uint32_t id = found->id;
        m_Entries.erase(found);
        m_Index[Slot(id)] = m_Entries.end();
        Insert(priorityOf(id), id);
        ids.Remove(id);
        if (reachesEnd) return;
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
