/*
 * Gives the scene nodes transform hooks that do nothing, and lets a group add and remove children.
 */
#include "model/SceneNode.h"

void CSceneNode::VectorOp0(kzVec3d) {}
void CSceneNode::VectorAngleOp1(kzVec3d, double) {}
void CSceneNode::VectorOp2(kzVec3d) {}

// The group and leaf overrides forward to the base hooks, which are empty, so a transform call on
// any node changes nothing.
void CSceneGroup::VectorOp0(kzVec3d v) { CSceneNode::VectorOp0(v); }
void CSceneGroup::VectorAngleOp1(kzVec3d v, double angle) { CSceneNode::VectorAngleOp1(v, angle); }
void CSceneGroup::VectorOp2(kzVec3d v) { CSceneNode::VectorOp2(v); }

void CSceneGroup::AddChild(CSceneNode* node) {
    m_ChildList.Add(node);
    node->SetParent(this);
}

void CSceneGroup::RemoveChild(CSceneNode* node) { m_ChildList.Remove(node); }

void CSceneLeaf::VectorOp0(kzVec3d v) { CSceneNode::VectorOp0(v); }
void CSceneLeaf::VectorAngleOp1(kzVec3d v, double angle) { CSceneNode::VectorAngleOp1(v, angle); }
void CSceneLeaf::VectorOp2(kzVec3d v) { CSceneNode::VectorOp2(v); }
