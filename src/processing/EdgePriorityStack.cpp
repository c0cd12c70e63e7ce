#include "processing/EdgePriorityStack.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"

// ---- CEdgePriorityStack -------------------------------------------------

CEdgePriorityStack::~CEdgePriorityStack() { Clear(); }

uint32_t CEdgePriorityStack::Slot(uint32_t id) { return id & ~brep::kTypeMask; }

namespace {

// The key's bits turned so that unsigned order is stack order: larger keys
// first; 0 and -0 the same, as they compare equal.
uint64_t StackOrderBits(double key) {
    if (key == 0.0) key = 0.0;
    uint64_t bits;
    std::memcpy(&bits, &key, sizeof bits);
    const uint64_t ascending = (bits >> 63) ? ~bits : bits | (uint64_t{1} << 63);
    return ~ascending;
}

}  // namespace

// Entries come in insertion order, so a stable sort by key is the stack
// order. A radix sort on the key's bits does that in a few linear passes
// (keys rounded from single precision leave their low bytes all equal, and
// those passes are skipped); with a NaN among the keys the comparison sort
// decides, as it always has.
void CEdgePriorityStack::SortByKeyKeepingOrder(std::vector<Entry>& entries) {
    for (const Entry& e : entries) {
        if (std::isnan(e.key)) {
            std::sort(entries.begin(), entries.end(), Before());
            return;
        }
    }
    std::vector<uint64_t> bits(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) bits[i] = StackOrderBits(entries[i].key);
    std::vector<Entry> spare(entries.size());
    std::vector<uint64_t> spareBits(entries.size());
    for (int shift = 0; shift < 64; shift += 8) {
        size_t counts[257] = {};
        for (uint64_t b : bits) ++counts[((b >> shift) & 0xFF) + 1];
        if (counts[((bits.empty() ? 0 : bits[0]) >> shift & 0xFF) + 1] == bits.size()) continue;
        for (int k = 0; k < 256; ++k) counts[k + 1] += counts[k];
        for (size_t i = 0; i < entries.size(); ++i) {
            const size_t to = counts[(bits[i] >> shift) & 0xFF]++;
            spare[to] = entries[i];
            spareBits[to] = bits[i];
        }
        entries.swap(spare);
        bits.swap(spareBits);
    }
}

const CEdgePriorityStack::Location* CEdgePriorityStack::Find(uint32_t id) const {
    const uint32_t slot = Slot(id);
    if (slot >= m_Index.size() || !m_Index[slot].leaf) return nullptr;
    return &m_Index[slot];
}

void CEdgePriorityStack::Clear() {
    for (Leaf* leaf = m_pHead; leaf;) {
        Leaf* next = leaf->next;
        delete leaf;
        leaf = next;
    }
    m_pHead = nullptr;
    m_Fences.clear();
    m_Index.clear();
    m_nSize = 0;
    m_NextOrder = 0;
}

double CEdgePriorityStack::KeyOf(uint32_t id) const {
    const Location* at = Find(id);
    return at ? at->key : 0.0;
}

std::vector<CEdgePriorityStack::Entry> CEdgePriorityStack::Entries() const {
    std::vector<Entry> all;
    all.reserve(m_nSize);
    for (const Leaf* leaf = m_pHead; leaf; leaf = leaf->next)
        all.insert(all.end(), leaf->entries.begin(), leaf->entries.end());
    return all;
}

bool CEdgePriorityStack::Successor(uint32_t id, Entry& next) const {
    const Location* at = Find(id);
    if (!at) return false;
    const Entry entry{at->key, at->order, id};
    const std::vector<Entry>& entries = at->leaf->entries;
    const size_t pos = std::lower_bound(entries.begin(), entries.end(), entry, Before()) - entries.begin();
    if (pos + 1 < entries.size()) {
        next = entries[pos + 1];
        return true;
    }
    if (!at->leaf->next) return false;
    next = at->leaf->next->entries.front();
    return true;
}

void CEdgePriorityStack::Insert(double key, uint32_t id) {
    Erase(id);
    Place(Entry{key, m_NextOrder++, id});
}

void CEdgePriorityStack::InsertAll(const std::vector<std::pair<double, uint32_t>>& entries) {
    // The one-pass layout needs an empty stack and distinct IDs; anything
    // else goes the ordinary way.
    bool distinct = IsEmpty();
    std::vector<bool> seen;
    for (size_t i = 0; distinct && i < entries.size(); ++i) {
        const uint32_t slot = Slot(entries[i].second);
        if (slot >= seen.size()) seen.resize(slot + 1 + slot / 2, false);
        distinct = !seen[slot];
        seen[slot] = true;
    }
    if (!distinct) {
        for (const auto& entry : entries) Insert(entry.first, entry.second);
        return;
    }
    std::vector<Entry> sorted;
    sorted.reserve(entries.size());
    for (const auto& entry : entries) sorted.push_back(Entry{entry.first, m_NextOrder++, entry.second});
    SortByKeyKeepingOrder(sorted);
    m_Index.assign(seen.size(), Location{});

    // Leaves three-quarters full leave room for the insertions to come.
    const size_t fill = kLeafSize * 3 / 4;
    Leaf* last = nullptr;
    for (size_t i = 0; i < sorted.size(); i += fill) {
        Leaf* leaf = new Leaf;
        leaf->entries.reserve(kLeafSize + 1);
        const size_t end = std::min(sorted.size(), i + fill);
        leaf->entries.assign(sorted.begin() + i, sorted.begin() + end);
        for (const Entry& e : leaf->entries) m_Index[Slot(e.id)] = Location{leaf, e.key, e.order};
        leaf->prev = last;
        if (last) last->next = leaf;
        else m_pHead = leaf;
        m_Fences.emplace_hint(m_Fences.end(), leaf->entries.front(), leaf);
        last = leaf;
    }
    m_nSize = static_cast<int>(sorted.size());
}

void CEdgePriorityStack::Place(const Entry& entry) {
    const uint32_t slot = Slot(entry.id);
    if (slot >= m_Index.size()) m_Index.resize(slot + 1 + slot / 2);
    ++m_nSize;
    if (!m_pHead) {
        Leaf* leaf = new Leaf;
        leaf->entries.reserve(kLeafSize + 1);
        leaf->entries.push_back(entry);
        m_pHead = leaf;
        m_Fences.emplace(entry, leaf);
        m_Index[slot] = Location{leaf, entry.key, entry.order};
        return;
    }
    // The last leaf whose first entry is not after the new one; the first
    // leaf for an entry before everything.
    auto fence = m_Fences.upper_bound(entry);
    Leaf* leaf = fence == m_Fences.begin() ? m_pHead : std::prev(fence)->second;
    std::vector<Entry>& entries = leaf->entries;
    auto pos = std::lower_bound(entries.begin(), entries.end(), entry, Before());
    const Entry oldFirst = entries.front();
    const bool newFirst = pos == entries.begin();
    entries.insert(pos, entry);
    m_Index[slot] = Location{leaf, entry.key, entry.order};
    if (newFirst) SetFence(leaf, &oldFirst);
    if (entries.size() <= kLeafSize) return;

    // Split: the upper half moves to a new leaf after this one.
    Leaf* right = new Leaf;
    right->entries.reserve(kLeafSize + 1);
    const auto middle = entries.begin() + entries.size() / 2;
    right->entries.assign(middle, entries.end());
    entries.erase(middle, entries.end());
    for (const Entry& e : right->entries) m_Index[Slot(e.id)].leaf = right;
    right->prev = leaf;
    right->next = leaf->next;
    if (leaf->next) leaf->next->prev = right;
    leaf->next = right;
    m_Fences.emplace(right->entries.front(), right);
}

void CEdgePriorityStack::SetFence(Leaf* leaf, const Entry* oldFirst) {
    if (oldFirst) m_Fences.erase(*oldFirst);
    if (!leaf->entries.empty()) m_Fences.emplace(leaf->entries.front(), leaf);
}

void CEdgePriorityStack::DropLeaf(Leaf* leaf) {
    if (leaf->prev) leaf->prev->next = leaf->next;
    else m_pHead = leaf->next;
    if (leaf->next) leaf->next->prev = leaf->prev;
    delete leaf;
}

void CEdgePriorityStack::Remove(uint32_t id) {
    const uint32_t slot = Slot(id);
    Leaf* leaf = m_Index[slot].leaf;
    const Entry entry{m_Index[slot].key, m_Index[slot].order, id};
    std::vector<Entry>& entries = leaf->entries;
    const auto pos = std::lower_bound(entries.begin(), entries.end(), entry, Before());
    const Entry oldFirst = entries.front();
    const bool wasFirst = pos == entries.begin();
    entries.erase(pos);
    m_Index[slot].leaf = nullptr;
    --m_nSize;
    if (entries.empty()) {
        m_Fences.erase(oldFirst);
        DropLeaf(leaf);
        return;
    }
    if (wasFirst) SetFence(leaf, &oldFirst);
    // A thin leaf takes in the next one when both fit, so the leaves stay
    // reasonably full under long runs of removals.
    Leaf* next = leaf->next;
    if (next && entries.size() < kLeafSize / 4 && entries.size() + next->entries.size() <= kLeafSize * 3 / 4) {
        m_Fences.erase(next->entries.front());
        for (const Entry& e : next->entries) m_Index[Slot(e.id)].leaf = leaf;
        entries.insert(entries.end(), next->entries.begin(), next->entries.end());
        DropLeaf(next);
    }
}

void CEdgePriorityStack::PopTop() {
    if (m_pHead) Remove(m_pHead->entries.front().id);
}

bool CEdgePriorityStack::Erase(uint32_t id) {
    if (!Find(id)) return false;
    Remove(id);
    return true;
}

// ---- CDeferredSolidLists ------------------------------------------------

CDeferredSolidLists::CDeferredSolidLists(CMANBrepElementManager* manager, CBrepSolid* solid)
    : m_pManager(manager), m_pSolid(solid) {
    CDSList<CBrepFace*>& faces = solid->GetFaceList();
    CDSList<CBrepEdge*>& edges = solid->GetEdgeList();
    m_FaceIds.reserve(faces.Size());
    m_EdgeIds.reserve(edges.Size());
    Collect();
}

CDeferredSolidLists::~CDeferredSolidLists() { Restore(); }

void CDeferredSolidLists::Collect() {
    CDSList<CBrepFace*>& faces = m_pSolid->GetFaceList();
    CDSList<CBrepEdge*>& edges = m_pSolid->GetEdgeList();
    for (int i = 0; i < faces.Size(); ++i) m_FaceIds.push_back(faces.GetAt(i)->GetID());
    for (int i = 0; i < edges.Size(); ++i) m_EdgeIds.push_back(edges.GetAt(i)->GetID());
    faces.RemoveAll();
    edges.RemoveAll();
}

void CDeferredSolidLists::Restore() {
    if (m_bRestored) return;
    Collect();
    m_bRestored = true;
    // IDs are not reused, so an ID whose slot still holds an element names
    // the element that was listed; a killed one has left an empty slot.
    CDSList<CBrepFace*>& faces = m_pSolid->GetFaceList();
    for (uint32_t id : m_FaceIds) {
        CBrepFace* f = m_pManager->FindFace(id);
        if (f && f->m_Solid == m_pSolid) faces.Add(f);
    }
    CDSList<CBrepEdge*>& edges = m_pSolid->GetEdgeList();
    for (uint32_t id : m_EdgeIds) {
        if (CBrepEdge* e = m_pManager->FindEdge(id)) edges.Add(e);
    }
    m_FaceIds.clear();
    m_EdgeIds.clear();
}
