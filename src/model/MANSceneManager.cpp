/*
 * Keeps a scene's groups, leaves and lights. A node's ID is its index in the group or leaf list
 * with that kind's type bits OR-ed in, so lookups decode the ID instead of searching. Deleted
 * nodes leave a null slot, so later nodes keep their IDs. Get lookups assert and show a message
 * box on a bad or deleted ID, while Find lookups return null silently. Clear drops every node and
 * makes a fresh root, but leaves the lights alone.
 */
#include "model/MANSceneManager.h"

#include <vector>

#include "platform/Debug.h"
#include "platform/MessageBox.h"

namespace {

template <class T>
T* Create(CDSList<T*>& list, uint32_t type) {
    T* node = new T;
    // The ID is the slot index before Add; for example, the third group created gets 2 |
    // kGroupType. Lists only grow between DeleteNodes calls, so no two live nodes of one kind
    // share an ID.
    node->SetID(static_cast<uint32_t>(list.Size()) | type);
    list.Add(node);
    return node;
}

template <class T>
T* Find(const CDSList<T*>& list, uint32_t id, uint32_t type) {
    // An ID of the other kind is rejected first. Once the type bits match, clearing them leaves
    // just the index.
    if ((id & scene::kTypeMask) != type) return nullptr;
    const uint32_t index = id & ~type;
    if (index >= static_cast<uint32_t>(list.Size())) return nullptr;
    return list.GetAt(index);
}

template <class T>
T* Lookup(const CDSList<T*>& list, uint32_t id, uint32_t type, const char* missing) {
    const bool typeOk = (id & scene::kTypeMask) == type;
    GS_ASSERT(typeOk);
    const uint32_t index = id & ~type;
    const bool inRange = index < static_cast<uint32_t>(list.Size());
    GS_ASSERT(inRange);
    if (!typeOk || !inRange) return nullptr;
    T* node = list.GetAt(index);
    // A slot that passes both checks but holds null is a node that was already deleted.
    if (!node) platform::AppMessageBox(missing);
    return node;
}

struct DefaultLight {
    const char* name;
    float x, y, z;
};
// The first two vectors have length 1: 2·0.61237² + 0.5² ≈ 0.75 + 0.25.
constexpr DefaultLight kDefaultLights[] = {
    {"Main Light", 0.61237f, 0.5f, 0.61237f},
    {"Aid Light", -0.61237f, 0.5f, -0.61237f},
    {"Bot Light", 0.0f, -1.0f, 0.0f},
};

}  // namespace

CMANSceneManager::CMANSceneManager() {
    // Runs first, so the root takes group index 0.
    MakeRoot();
    for (const DefaultLight& d : kDefaultLights) {
        CGlint3DLight* light = CreateLight();
        light->m_strName = d.name;
        light->m_Position = kzVec4f(d.x, d.y, d.z, 0.0f);
    }
}

CMANSceneManager::~CMANSceneManager() {
    DeleteNodes();
    for (int i = 0; i < m_LightList.Size(); ++i) delete m_LightList.GetAt(i);
    m_LightList.RemoveAll();
}

void CMANSceneManager::MakeRoot() { m_RootID = CreateGroup()->GetID(); }

CSceneGroup* CMANSceneManager::GetRoot() { return GetGroup(m_RootID); }

CSceneGroup* CMANSceneManager::CreateGroup() { return Create(m_GroupList, scene::kGroupType); }
CSceneLeaf* CMANSceneManager::CreateLeaf() { return Create(m_LeafList, scene::kLeafType); }

CSceneGroup* CMANSceneManager::GetGroup(uint32_t id) {
    return Lookup(m_GroupList, id, scene::kGroupType, "The Group doesnot exsit!");
}
CSceneLeaf* CMANSceneManager::GetLeaf(uint32_t id) {
    return Lookup(m_LeafList, id, scene::kLeafType, "The leaf doesnot exsit!");
}
CSceneGroup* CMANSceneManager::FindGroup(uint32_t id) const { return Find(m_GroupList, id, scene::kGroupType); }
CSceneLeaf* CMANSceneManager::FindLeaf(uint32_t id) const { return Find(m_LeafList, id, scene::kLeafType); }

uint32_t CMANSceneManager::GetNodeType(uint32_t id) {
    const uint32_t type = id & scene::kTypeMask;
    // Any other value in the type bits maps to kNoType, which GetNode reports and DeleteNode
    // ignores.
    return type == scene::kGroupType || type == scene::kLeafType ? type : scene::kNoType;
}

CSceneNode* CMANSceneManager::GetNode(uint32_t id) {
    switch (GetNodeType(id)) {
    case scene::kGroupType: return GetGroup(id);
    case scene::kLeafType: return GetLeaf(id);
    default:
        platform::AppMessageBox("The node does not exist!");
        return nullptr;
    }
}

void CMANSceneManager::DeleteNode(uint32_t id) {
    switch (GetNodeType(id)) {
    case scene::kGroupType: DeleteGroup(id); break;
    case scene::kLeafType: DeleteLeaf(id); break;
    default: break;
    }
}

void CMANSceneManager::DeleteLeaf(uint32_t id) { DeleteLeaf(GetLeaf(id)); }

void CMANSceneManager::DeleteLeaf(CSceneLeaf* leaf) {
    GS_ASSERT(leaf != nullptr);
    if (!leaf) return;
    if (CSceneGroup* parent = leaf->GetParent()) parent->RemoveChild(leaf);
    const uint32_t index = leaf->GetID() & ~scene::kLeafType;
    if (index < static_cast<uint32_t>(m_LeafList.Size()) && m_LeafList.GetAt(index)) {
        delete m_LeafList.GetAt(index);
        // The slot is nulled rather than removed, so the indices, and thus the IDs, of later
        // leaves stay valid.
        m_LeafList.SetAt(index, nullptr);
    }
}

void CMANSceneManager::DeleteGroup(uint32_t id) { DeleteGroup(GetGroup(id)); }

void CMANSceneManager::DeleteGroup(CSceneGroup* group) {
    GS_ASSERT(group != nullptr);
    if (!group) return;
    // Taken by ID up front: a child whose parent field names another group
    // stays in this list when deleted, and a child listed twice is already
    // gone the second time, so neither the list nor its pointers can steer
    // the loop.
    std::vector<uint32_t> children;
    for (int i = 0; i < group->m_ChildList.Size(); ++i) {
        children.push_back(group->m_ChildList.GetAt(i)->GetID());
    }
    // Subgroups recurse, so a whole subtree is gone before this group's own slot is cleared.
    for (uint32_t id : children) {
        if (CSceneGroup* g = FindGroup(id)) DeleteGroup(g);
        else if (CSceneLeaf* l = FindLeaf(id)) DeleteLeaf(l);
    }
    group->m_ChildList.RemoveAll();
    if (CSceneGroup* parent = group->GetParent()) parent->RemoveChild(group);
    const uint32_t index = group->GetID() & ~scene::kGroupType;
    if (index < static_cast<uint32_t>(m_GroupList.Size()) && m_GroupList.GetAt(index)) {
        delete m_GroupList.GetAt(index);
        m_GroupList.SetAt(index, nullptr);
    }
}

void CMANSceneManager::DeleteNodes() {
    // No unlinking from parents is needed because every node goes. Null slots left by earlier
    // deletes do no harm, since deleting null does nothing.
    for (int i = 0; i < m_LeafList.Size(); ++i) delete m_LeafList.GetAt(i);
    for (int i = 0; i < m_GroupList.Size(); ++i) delete m_GroupList.GetAt(i);
    m_LeafList.RemoveAll();
    m_GroupList.RemoveAll();
}

void CMANSceneManager::Clear() {
    DeleteNodes();
    // With both lists empty, the new root again gets index 0.
    MakeRoot();
}

void CMANSceneManager::Reset() { Clear(); }

CGlint3DLight* CMANSceneManager::CreateLight() {
    CGlint3DLight* light = new CGlint3DLight;
    m_LightList.Add(light);
    return light;
}

void CMANSceneManager::DeleteLight(const std::string& name) {
    for (int i = 0; i < m_LightList.Size();) {
        CGlint3DLight* light = m_LightList.GetAt(i);
        // Every light with the name is removed. i advances only on a miss, since a removal
        // shortens the list.
        if (light->m_strName == name) {
            m_LightList.Remove(light);
            delete light;
        } else {
            ++i;
        }
    }
}

void CMANSceneManager::DeleteLight(CGlint3DLight* light) {
    // A pointer that is not in the list is neither removed nor deleted.
    if (!m_LightList.Contains(light)) return;
    m_LightList.Remove(light);
    delete light;
}

CGlint3DLight* CMANSceneManager::GetLight(const std::string& name) {
    // Returns the first light with the name. If none matches, it shows a message box and returns
    // null.
    for (int i = 0; i < m_LightList.Size(); ++i) {
        if (m_LightList.GetAt(i)->m_strName == name) return m_LightList.GetAt(i);
    }
    platform::AppMessageBox("The light doesnot exsit!");
    return nullptr;
}
