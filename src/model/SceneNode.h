#pragma once
// Scene graph nodes: groups hold children (not owned), leaves point to the
// solid they show (not owned). Numbered by the scene manager apart from the
// B-rep element IDs.

#include <cstdint>

#include "math/DSList.h"
#include "math/kzVec3d.h"

class CBrepSolid;
class CSceneGroup;

namespace scene {
constexpr uint32_t kTypeMask = 0xF0000000u;
constexpr uint32_t kGroupType = 0xC0000000u;
constexpr uint32_t kLeafType = 0xE0000000u;
constexpr uint32_t kNoType = 0xF0000000u;
}  // namespace scene

class CSceneNode {
public:
    // Virtual so a node deleted through a base pointer is destroyed whole.
    virtual ~CSceneNode() = default;

    // Transform hooks that no node acts on yet.
    virtual void VectorOp0(kzVec3d v);
    virtual void VectorAngleOp1(kzVec3d v, double angle);
    virtual void VectorOp2(kzVec3d v);

    uint32_t GetID() const { return m_ID; }
    void SetID(uint32_t id) { m_ID = id; }
    bool IsVisible() const { return m_Visible; }
    void SetVisible(bool visible) { m_Visible = visible; }
    CSceneGroup* GetParent() const { return m_Parent; }
    void SetParent(CSceneGroup* parent) { m_Parent = parent; }

    uint32_t m_ID = 0;
    bool m_Visible = true;
    CSceneGroup* m_Parent = nullptr;
};

class CSceneGroup : public CSceneNode {
public:
    void VectorOp0(kzVec3d v) override;
    void VectorAngleOp1(kzVec3d v, double angle) override;
    void VectorOp2(kzVec3d v) override;

    // Appends the node and makes this group its parent (an earlier parent
    // keeps it in its list).
    void AddChild(CSceneNode* node);
    // Removes the first equal entry; the node's parent field stays.
    void RemoveChild(CSceneNode* node);
    CDSList<CSceneNode*>& GetChildren() { return m_ChildList; }

    CDSList<CSceneNode*> m_ChildList;
};

class CSceneLeaf : public CSceneNode {
public:
    CSceneLeaf() = default;
    explicit CSceneLeaf(CBrepSolid* solid) : m_Solid(solid) {}

    void VectorOp0(kzVec3d v) override;
    void VectorAngleOp1(kzVec3d v, double angle) override;
    void VectorOp2(kzVec3d v) override;

    CBrepSolid* GetSolid() const { return m_Solid; }
    void SetSolid(CBrepSolid* solid) { m_Solid = solid; }

    CBrepSolid* m_Solid = nullptr;
};
