#pragma once
// The scene: a graph of groups and leaves (each leaf shows one solid of the
// element manager), the lights and the splats. Owns its nodes, lights and
// splats, never the solids. Deleted nodes leave null slots, so node IDs are
// not reused until Clear.

#include <cstdint>
#include <string>

#include "math/DSList.h"
#include "model/Glint3DLight.h"
#include "model/SceneNode.h"
#include "model/Splat.h"

class CMANSceneManager {
public:
    // An empty root group and the lights "Main Light", "Aid Light", "Bot Light".
    CMANSceneManager();
    ~CMANSceneManager();
    CMANSceneManager(const CMANSceneManager&) = delete;
    CMANSceneManager& operator=(const CMANSceneManager&) = delete;

    CSceneGroup* GetRoot();
    // New nodes under no parent; the caller adds them with AddChild.
    CSceneGroup* CreateGroup();
    CSceneLeaf* CreateLeaf();

    // Lookups: an empty slot shows a message box and gives null; a wrong
    // type or an index beyond the list fails an assertion and gives null.
    CSceneGroup* GetGroup(uint32_t id);
    CSceneLeaf* GetLeaf(uint32_t id);
    CSceneNode* GetNode(uint32_t id);
    static uint32_t GetNodeType(uint32_t id);
    // Silent lookups (for drawing): null without any box or assertion.
    CSceneGroup* FindGroup(uint32_t id) const;
    CSceneLeaf* FindLeaf(uint32_t id) const;

    void DeleteNode(uint32_t id);
    // Deletes the group with everything under it.
    void DeleteGroup(uint32_t id);
    void DeleteGroup(CSceneGroup* group);
    void DeleteLeaf(uint32_t id);
    void DeleteLeaf(CSceneLeaf* leaf);

    // Deletes every node and makes a new empty root; lights and splats stay.
    void Clear();
    void Reset();

    CGlint3DLight* CreateLight();
    void DeleteLight(const std::string& name);
    void DeleteLight(CGlint3DLight* light);
    CGlint3DLight* GetLight(const std::string& name);

    CDSList<CGlint3DLight*>& GetLightList() { return m_LightList; }
    CDSList<CSplat>& GetSplatList() { return m_SplatList; }
    CDSList<CSceneLeaf*>& GetLeafList() { return m_LeafList; }
    CDSList<CSceneGroup*>& GetGroupList() { return m_GroupList; }

private:
    void DeleteNodes();
    void MakeRoot();

    uint32_t m_RootID = scene::kGroupType;
    CDSList<CSceneLeaf*> m_LeafList;
    CDSList<CSceneGroup*> m_GroupList;
    CDSList<CGlint3DLight*> m_LightList;
    CDSList<CSplat> m_SplatList;
};
