#include "processing/EdgePriorityStack.h"

#include <algorithm>
#include <cstdint>

#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"

// ---- CEdgePriorityStack -------------------------------------------------

uint32_t CEdgePriorityStack::Slot(uint32_t id) { return id & ~brep::kTypeMask; }

CEdgePriorityStack::Iterator CEdgePriorityStack::Find(uint32_t id) const {
    const uint32_t slot = Slot(id);
    if (slot >= m_Index.size()) return m_Entries.end();
    return m_Index[slot];
}

void CEdgePriorityStack::Clear() {
    m_Entries.clear();
    m_Index.clear();
    m_NextOrder = 0;
}

void CEdgePriorityStack::Insert(double key, uint32_t id) {
    Erase(id);
    const uint32_t slot = Slot(id);
    if (slot >= m_Index.size()) m_Index.resize(slot + 1 + slot / 2, m_Entries.end());
    // The newest order sorts after every equal key, so the set places the
    // entry at the end of its key's run; the end is the usual place.
    const Entry entry{key, m_NextOrder++, id};
    m_Index[slot] = m_Entries.insert(entry).first;
}

void CEdgePriorityStack::InsertAll(const std::vector<std::pair<double, uint32_t>>& entries) {
    std::vector<Entry> sorted;
    sorted.reserve(entries.size());
    for (const auto& entry : entries) {
        Erase(entry.second);
        sorted.push_back(Entry{entry.first, m_NextOrder++, entry.second});
    }
    std::sort(sorted.begin(), sorted.end(), Before());
    // An ID listed twice keeps only its last entry, as with Insert.
    std::vector<bool> kept(sorted.size(), false);
    {
        std::vector<uint64_t> last;
        for (const Entry& e : sorted) {
            const uint32_t slot = Slot(e.id);
            if (slot >= last.size()) last.resize(slot + 1 + slot / 2, UINT64_MAX);
            if (last[slot] == UINT64_MAX || e.order > last[slot]) last[slot] = e.order;
        }
        for (size_t i = 0; i < sorted.size(); ++i) kept[i] = last[Slot(sorted[i].id)] == sorted[i].order;
    }
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (!kept[i]) continue;
        const Entry& e = sorted[i];
        const uint32_t slot = Slot(e.id);
        if (slot >= m_Index.size()) m_Index.resize(slot + 1 + slot / 2, m_Entries.end());
        // Where it goes among the entries already there, with the end as hint.
        m_Index[slot] = m_Entries.insert(m_Entries.end(), e);
    }
}

void CEdgePriorityStack::PopTop() {
    if (m_Entries.empty()) return;
    m_Index[Slot(m_Entries.begin()->id)] = m_Entries.end();
    m_Entries.erase(m_Entries.begin());
}

bool CEdgePriorityStack::Erase(uint32_t id) {
    Iterator it = Find(id);
    if (it == m_Entries.end()) return false;
    m_Entries.erase(it);
    m_Index[Slot(id)] = m_Entries.end();
    return true;
}

double CEdgePriorityStack::KeyOf(uint32_t id) const {
    Iterator it = Find(id);
    return it == m_Entries.end() ? 0.0 : it->key;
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
