// Element creation, lookup, deletion and selection. The builders live in
// MANBrepElementManagerBuild.cpp.

#include "model/MANBrepElementManager.h"

#include <atomic>

#include "platform/Debug.h"
#include "platform/MessageBox.h"

namespace {

// Each type holds fewer elements than its index bits can number.
constexpr uint32_t kMaxPerType = 0x10000000u;

// Creation gives the new element the current list size as its index, ORed with the type code. The
// list slot it is added to is therefore the same as its index. Example: a vertex list of 5 slots,
// two of them null, gives the new vertex index 5, not 3, because deleted slots keep their place
// and their numbers.
template <class T>
T* Create(CElementPool<T>& pool, CDSList<T*>& list, uint32_t type) {
    GS_ASSERT(static_cast<uint32_t>(list.Size()) < kMaxPerType);
    T* element = pool.New();
    element->SetID(static_cast<uint32_t>(list.Size()) | type);
    list.Add(element);
    return element;
}

// Gives null without any report in three cases: the type bits do not match, the index lies past
// the list, or the slot was nulled by Delete. The index is only used once the type has matched.
template <class T>
T* Find(const CDSList<T*>& list, uint32_t id, uint32_t type) {
    if (brep::TypeOf(id) != type) return nullptr;
    const uint32_t index = brep::IndexOf(id, type);
    if (index >= static_cast<uint32_t>(list.Size())) return nullptr;
    return list.GetAt(index);
}

// Makes the same checks as Find, but a wrong type or a wrong range also fails a debug assertion.
// The message box appears only for a slot that exists but is null, which is an element deleted
// since its ID was handed out.
template <class T>
T* Lookup(const CDSList<T*>& list, uint32_t id, uint32_t type, const char* missing) {
    const bool typeOk = brep::TypeOf(id) == type;
    GS_ASSERT(typeOk);
    const uint32_t index = brep::IndexOf(id, type);
    const bool inRange = index < static_cast<uint32_t>(list.Size());
    GS_ASSERT(inRange);
    if (!typeOk || !inRange) return nullptr;
    T* element = list.GetAt(index);
    if (!element) platform::AppMessageBox(missing);
    return element;
}

// The slot is found from the element's own ID. The pointer freed is the one held in the list, and
// the slot is then nulled. A second Delete of the same element finds the null slot and returns, so
// the pool is not asked to free it twice.
template <class T>
void Delete(CElementPool<T>& pool, CDSList<T*>& list, T* element, uint32_t type) {
    GS_ASSERT(element != nullptr);
    if (!element) return;
    const uint32_t index = brep::IndexOf(element->GetID(), type);
    const bool inRange = index < static_cast<uint32_t>(list.Size());
    GS_ASSERT(inRange);
    if (!inRange) return;
    T* held = list.GetAt(index);
    if (!held) return;
    pool.Delete(held);
    list.SetAt(index, nullptr);
}

// Revisions of every manager, so that no two managers hand out the same one.
uint64_t NextRevision() {
    // This counter is static, so one sequence serves every manager in the process. Pre-increment
    // makes the first number 1. A fresh manager starts with revision 0 and its touched flag set,
    // so its first query never returns the 0 it began with.
    static std::atomic<uint64_t> last{0};
    return ++last;
}

// A number is drawn only when something changed since the last query. Repeated queries without a
// change return the same number, so a cache compared against it stays valid.
uint64_t Settle(bool& touched, uint64_t& revision) {
    if (touched) {
        revision = NextRevision();
        touched = false;
    }
    return revision;
}

// The list holds every live element of the pool (deleted ones are null).
template <class T>
void DeleteAll(CElementPool<T>& pool, CDSList<T*>& list) {
    // Each live element is destroyed while the pool's memory still holds it. Null slots from
    // earlier deletions are skipped. Release comes only after that, together with emptying the
    // list.
    for (int i = 0; i < list.Size(); ++i) {
        if (T* element = list.GetAt(i)) CElementPool<T>::Destroy(element);
    }
    list.RemoveAll();
    pool.Release();
}

}  // namespace

CMANBrepElementManager::CMANBrepElementManager() = default;

// Clear also raises the clear count and marks both revisions as changed.
CMANBrepElementManager::~CMANBrepElementManager() { Clear(); }

// The model is marked changed before the element exists, so the next GetModelRevision draws a new
// number.
CBrepVertex* CMANBrepElementManager::CreateVertex() {
    m_bModelTouched = true;
    return Create(m_VertexPool, m_VertexList, brep::kVertexType);
}
CBrepHalfEdge* CMANBrepElementManager::CreateHalfEdge() {
    m_bModelTouched = true;
    return Create(m_HalfEdgePool, m_HalfEdgeList, brep::kHalfEdgeType);
}
CBrepEdge* CMANBrepElementManager::CreateEdge() {
    m_bModelTouched = true;
    return Create(m_EdgePool, m_EdgeList, brep::kEdgeType);
}
CBrepLoop* CMANBrepElementManager::CreateLoop() {
    m_bModelTouched = true;
    return Create(m_LoopPool, m_LoopList, brep::kLoopType);
}
CBrepFace* CMANBrepElementManager::CreateFace() {
    m_bModelTouched = true;
    return Create(m_FacePool, m_FaceList, brep::kFaceType);
}
CBrepSolid* CMANBrepElementManager::CreateSolid() {
    m_bModelTouched = true;
    return Create(m_SolidPool, m_SolidList, brep::kSolidType);
}

CBrepSolid* CMANBrepElementManager::GetSolid(uint32_t id) {
    return Lookup(m_SolidList, id, brep::kSolidType, "The solid does not exsit!");
}
CBrepFace* CMANBrepElementManager::GetFace(uint32_t id) {
    return Lookup(m_FaceList, id, brep::kFaceType, "The face doesnot exsit!");
}
CBrepEdge* CMANBrepElementManager::GetEdge(uint32_t id) {
    return Lookup(m_EdgeList, id, brep::kEdgeType, "The edge doesnot exsit!");
}
CBrepHalfEdge* CMANBrepElementManager::GetHalfEdge(uint32_t id) {
    return Lookup(m_HalfEdgeList, id, brep::kHalfEdgeType, "The halfedge doesnot exsit!");
}
CBrepLoop* CMANBrepElementManager::GetLoop(uint32_t id) {
    return Lookup(m_LoopList, id, brep::kLoopType, "The loop doesnot exsit!");
}
CBrepVertex* CMANBrepElementManager::GetVertex(uint32_t id) {
    return Lookup(m_VertexList, id, brep::kVertexType, "The vertex doesnot exsit!");
}

// Dispatches on the type bits alone. The chosen getter then checks the range and the slot, and
// shows its own message.
CBrepElement* CMANBrepElementManager::GetElement(uint32_t id) {
    switch (brep::TypeOf(id)) {
    case brep::kVertexType: return GetVertex(id);
    case brep::kHalfEdgeType: return GetHalfEdge(id);
    case brep::kEdgeType: return GetEdge(id);
    case brep::kLoopType: return GetLoop(id);
    case brep::kFaceType: return GetFace(id);
    case brep::kSolidType: return GetSolid(id);
    default:
        platform::AppMessageBox("The element doesnot exist!");
        return nullptr;
    }
}

CBrepSolid* CMANBrepElementManager::FindSolid(uint32_t id) const { return Find(m_SolidList, id, brep::kSolidType); }
CBrepFace* CMANBrepElementManager::FindFace(uint32_t id) const { return Find(m_FaceList, id, brep::kFaceType); }
CBrepEdge* CMANBrepElementManager::FindEdge(uint32_t id) const { return Find(m_EdgeList, id, brep::kEdgeType); }
CBrepHalfEdge* CMANBrepElementManager::FindHalfEdge(uint32_t id) const {
    return Find(m_HalfEdgeList, id, brep::kHalfEdgeType);
}
CBrepLoop* CMANBrepElementManager::FindLoop(uint32_t id) const { return Find(m_LoopList, id, brep::kLoopType); }
CBrepVertex* CMANBrepElementManager::FindVertex(uint32_t id) const {
    return Find(m_VertexList, id, brep::kVertexType);
}

// The silent counterpart of GetElement. An unknown type gives null without a box.
CBrepElement* CMANBrepElementManager::FindElement(uint32_t id) const {
    switch (brep::TypeOf(id)) {
    case brep::kVertexType: return FindVertex(id);
    case brep::kHalfEdgeType: return FindHalfEdge(id);
    case brep::kEdgeType: return FindEdge(id);
    case brep::kLoopType: return FindLoop(id);
    case brep::kFaceType: return FindFace(id);
    case brep::kSolidType: return FindSolid(id);
    default: return nullptr;
    }
}

// A deleted element's ID would later name nothing, or a newer element once
// the lists are rebuilt, so it leaves the selection with the element.
void CMANBrepElementManager::ForgetSelected(uint32_t id) {
    // The loop runs until Contains fails, so every copy of the ID goes, even one listed more than
    // once.
    NoteSelectionChange();
    while (m_SelectionList.Contains(id)) m_SelectionList.Remove(id);
}

// The selection is checked before Delete because Delete hands the element's memory back to the
// pool, after which its ID and flag can no longer be read. A null argument still marks the model
// changed.
void CMANBrepElementManager::DeleteVertex(CBrepVertex* v) {
    if (v && v->IsSelected()) ForgetSelected(v->GetID());
    m_bModelTouched = true;
    Delete(m_VertexPool, m_VertexList, v, brep::kVertexType);
}
void CMANBrepElementManager::DeleteHalfEdge(CBrepHalfEdge* h) {
    if (h && h->IsSelected()) ForgetSelected(h->GetID());
    m_bModelTouched = true;
    Delete(m_HalfEdgePool, m_HalfEdgeList, h, brep::kHalfEdgeType);
}
void CMANBrepElementManager::DeleteEdge(CBrepEdge* e) {
    if (e && e->IsSelected()) ForgetSelected(e->GetID());
    m_bModelTouched = true;
    Delete(m_EdgePool, m_EdgeList, e, brep::kEdgeType);
}
void CMANBrepElementManager::DeleteLoop(CBrepLoop* l) {
    if (l && l->IsSelected()) ForgetSelected(l->GetID());
    m_bModelTouched = true;
    Delete(m_LoopPool, m_LoopList, l, brep::kLoopType);
}
void CMANBrepElementManager::DeleteFace(CBrepFace* f) {
    if (f && f->IsSelected()) ForgetSelected(f->GetID());
    m_bModelTouched = true;
    Delete(m_FacePool, m_FaceList, f, brep::kFaceType);
}
void CMANBrepElementManager::DeleteSolid(CBrepSolid* s) {
    if (s && s->IsSelected()) ForgetSelected(s->GetID());
    m_bModelTouched = true;
    Delete(m_SolidPool, m_SolidList, s, brep::kSolidType);
}

// The vertex list is emptied first, the solid list last. Every element goes through DeleteAll
// directly, so no per-element selection work is done.
void CMANBrepElementManager::Clear() {
    DeleteAll(m_VertexPool, m_VertexList);
    DeleteAll(m_HalfEdgePool, m_HalfEdgeList);
    DeleteAll(m_EdgePool, m_EdgeList);
    DeleteAll(m_LoopPool, m_LoopList);
    DeleteAll(m_FacePool, m_FaceList);
    DeleteAll(m_SolidPool, m_SolidList);
    // The numbering restarts, so old IDs would name the new elements.
    m_SelectionList.RemoveAll();
    ++m_nClearCount;
    m_bModelTouched = true;
    NoteSelectionChange();
}

// This is a const getter, yet it may update the mutable flag and revision through Settle.
uint64_t CMANBrepElementManager::GetModelRevision() const { return Settle(m_bModelTouched, m_nModelRevision); }

uint64_t CMANBrepElementManager::GetSelectionRevision() const {
    return Settle(m_bSelectionTouched, m_nSelectionRevision);
}

// The total counts the slots the pools currently hold, and not live elements. Clear releases the
// pools.
std::size_t CMANBrepElementManager::GetPoolCapacity() const {
    return m_VertexPool.Capacity() + m_HalfEdgePool.Capacity() + m_EdgePool.Capacity() +
           m_LoopPool.Capacity() + m_FacePool.Capacity() + m_SolidPool.Capacity();
}

// FindElement is used so that a stale ID does nothing at all: no box appears and the selection
// revision does not change. The element's flag and the list are changed together, which keeps them
// in step.
void CMANBrepElementManager::ToggleSelection(uint32_t id) {
    CBrepElement* e = FindElement(id);
    if (!e) return;  // nothing to select under a stale or foreign ID
    NoteSelectionChange();
    if (e->IsSelected()) {
        e->SetSelected(false);
        m_SelectionList.Remove(id);
    } else {
        e->SetSelected(true);
        m_SelectionList.Add(id);
    }
}

// Every selected element still found is unflagged, and IDs whose element is gone are dropped with
// the list. This happens even when the mode passed equals the current one.
void CMANBrepElementManager::SetSelectionMode(uint32_t mode) {
    m_SelectionMode = mode;
    NoteSelectionChange();
    for (int i = 0; i < m_SelectionList.Size(); ++i) {
        if (CBrepElement* e = FindElement(m_SelectionList.GetAt(i))) e->SetSelected(false);
    }
    m_SelectionList.RemoveAll();
}
