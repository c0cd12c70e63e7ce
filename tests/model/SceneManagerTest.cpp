// Scene manager: nodes and their numbering, deletion, Clear, lights and
// splats; the octree node.

#include "ModelTestUtil.h"
#include "model/MANSceneManager.h"
#include "model/OCTNODE.h"

// A fresh manager holds only the root group, ID 0xC0000000, with no parent and no children, plus
// three preset lights.
TEST(SceneManager, StartsWithEmptyRootAndThreeDiffuseLights) {
    CMANSceneManager scene;
    CSceneGroup* root = scene.GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetID(), 0xC0000000u);
    EXPECT_EQ(root->GetChildren().Size(), 0);
    EXPECT_EQ(root->GetParent(), nullptr);

    struct Expected {
        const char* name;
        float x, y, z;
    };
    // Each position has w = 0, checked below, and x² + y² + z² comes to about 1 for every row,
    // e.g. 0.375 + 0.25 + 0.375 for the main light.
    const Expected lights[] = {
        {"Main Light", 0.61237f, 0.5f, 0.61237f},
        {"Aid Light", -0.61237f, 0.5f, -0.61237f},
        {"Bot Light", 0.0f, -1.0f, 0.0f},
    };
    ASSERT_EQ(scene.GetLightList().Size(), 3);
    for (int i = 0; i < 3; ++i) {
        CGlint3DLight* l = scene.GetLightList().GetAt(i);
        SCOPED_TRACE(lights[i].name);
        EXPECT_EQ(l->m_strName, lights[i].name);
        EXPECT_FALSE(l->m_bAmbient);
        EXPECT_TRUE(l->m_bDiffuse);
        EXPECT_FALSE(l->m_bSpecular);
        EXPECT_EQ(l->m_Diffuse.x(), 0.7f);
        EXPECT_EQ(l->m_Diffuse.z(), 0.7f);
        EXPECT_EQ(l->m_Ambient.x(), 0.0f);
        EXPECT_EQ(l->m_Specular.y(), 0.0f);
        EXPECT_EQ(l->m_Position.x, lights[i].x);
        EXPECT_EQ(l->m_Position.y, lights[i].y);
        EXPECT_EQ(l->m_Position.z, lights[i].z);
        EXPECT_EQ(l->m_Position.w, 0.0f);
    }
    // GetLight finds a light by its name string.
    EXPECT_EQ(scene.GetLight("Aid Light"), scene.GetLightList().GetAt(1));
}

TEST(SceneManager, ClearRenumbersNodesAndKeepsLightsAndSplats) {
    CMANSceneManager scene;
    CSceneLeaf* a = scene.CreateLeaf();
    CSceneLeaf* b = scene.CreateLeaf();
    EXPECT_EQ(a->GetID(), 0xE0000000u);
    EXPECT_EQ(b->GetID(), 0xE0000001u);
    EXPECT_EQ(a->GetParent(), nullptr) << "created under no group";
    EXPECT_TRUE(a->IsVisible());
    EXPECT_EQ(a->GetSolid(), nullptr);
    scene.GetRoot()->AddChild(a);
    EXPECT_EQ(a->GetParent(), scene.GetRoot());
    scene.GetLightList().GetAt(0)->m_bSpecular = true;
    CSplat splat;
    splat.m_Corners[2] = kzVec3d(1, 2, 3);
    scene.GetSplatList().Add(splat);

    // Clear empties the node tree and restarts leaf numbering, so the next leaf is again
    // 0xE0000000; lights keep their edits and splats are kept.
    scene.Clear();
    EXPECT_EQ(scene.CreateLeaf()->GetID(), 0xE0000000u);
    EXPECT_EQ(scene.GetRoot()->GetID(), 0xC0000000u);
    EXPECT_EQ(scene.GetRoot()->GetChildren().Size(), 0);
    EXPECT_EQ(scene.GetLightList().Size(), 3);
    EXPECT_TRUE(scene.GetLightList().GetAt(0)->m_bSpecular) << "edited lights survive";
    ASSERT_EQ(scene.GetSplatList().Size(), 1);
    EXPECT_TRUE(scene.GetSplatList().GetAt(0).m_Corners[2] == kzVec3d(1, 2, 3));

    // Reset also leaves the root ID and the splat list as they were.
    scene.Reset();
    EXPECT_EQ(scene.GetRoot()->GetID(), 0xC0000000u);
    EXPECT_EQ(scene.GetSplatList().Size(), 1);
}

TEST(SceneManager, DeletedNodesLeaveNullSlotsAndLookupsSayWhy) {
    CMANSceneManager scene;
    CSceneLeaf* first = scene.CreateLeaf();
    CSceneLeaf* second = scene.CreateLeaf();
    scene.GetRoot()->AddChild(first);
    scene.GetRoot()->AddChild(second);

    // Deleting a leaf nulls its slot in the leaf list instead of shrinking the list, so later
    // leaves keep their index; it also removes the leaf from its parent's children.
    scene.DeleteNode(0xE0000001u);
    EXPECT_EQ(scene.GetLeafList().GetAt(1), nullptr);
    ASSERT_EQ(scene.GetRoot()->GetChildren().Size(), 1);
    EXPECT_EQ(scene.GetRoot()->GetChildren().GetAt(0), first);
    scene.DeleteNode(0xA0000000u);  // no node type: nothing happens
    EXPECT_EQ(scene.GetLeafList().GetAt(0), first);

    // From here on, each failed lookup shows one message box, and the recorder returns their texts
    // in call order; the first two come from GetLeaf and from GetNode on the same deleted leaf.
    BoxRecorder boxes;
    EXPECT_EQ(scene.GetLeaf(0xE0000001u), nullptr);
    EXPECT_EQ(scene.GetNode(0xE0000001u), nullptr);
    EXPECT_EQ(scene.GetNode(0x20000000u), nullptr);
    EXPECT_EQ(scene.GetLight("Nope"), nullptr);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"The leaf doesnot exsit!", "The leaf doesnot exsit!",
                                                       "The node does not exist!", "The light doesnot exsit!"}));
    EXPECT_EQ(scene.GetNode(0xE0000000u), first);
    // The test expects GetNodeType to give 0xC0000000 for 0xC0000005 and 0xF0000000 for
    // 0x80000000.
    EXPECT_EQ(scene.GetNodeType(0xC0000005u), 0xC0000000u);
    EXPECT_EQ(scene.GetNodeType(0x80000000u), 0xF0000000u);
}

// Get lookups with an ID outside their list raise at least one assert between them, while the Find
// lookups return null without asserting; neither shows a message box.
TEST(SceneManager, LookupsOutsideTheListsAssertOrStaySilent) {
    CMANSceneManager scene;
    BoxRecorder boxes;
    {
        testsupport::AssertRecorder asserts;
        EXPECT_EQ(scene.GetLeaf(0xE0000007u), nullptr);
        // A leaf ID passed to GetGroup does not fit the group list, which accounts for one of the
        // asserts.
        EXPECT_EQ(scene.GetGroup(0xE0000000u), nullptr);
        EXPECT_GE(asserts.Count(), 2);
    }
    testsupport::AssertRecorder asserts;
    EXPECT_EQ(scene.FindLeaf(0xE0000007u), nullptr);
    EXPECT_EQ(scene.FindGroup(0xE0000000u), nullptr);
    EXPECT_EQ(scene.FindGroup(0xC0000000u), scene.GetRoot());
    EXPECT_EQ(asserts.Count(), 0);
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST(SceneManager, DeleteGroupTakesEverythingUnderIt) {
    CMANSceneManager scene;
    CSceneGroup* g = scene.CreateGroup();
    CSceneGroup* inner = scene.CreateGroup();
    scene.GetRoot()->AddChild(g);
    g->AddChild(inner);
    for (int i = 0; i < 3; ++i) g->AddChild(scene.CreateLeaf());
    inner->AddChild(scene.CreateLeaf());

    // Deleting by ID removes g, the group nested in it and all four leaves, whether they sit
    // directly under g or under inner; group slots 1 and 2 become null, while slot 0 stays the
    // root.
    scene.DeleteGroup(g->GetID());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(scene.GetLeafList().GetAt(i), nullptr);
    EXPECT_EQ(scene.GetGroupList().GetAt(1), nullptr);
    EXPECT_EQ(scene.GetGroupList().GetAt(2), nullptr);
    EXPECT_EQ(scene.GetRoot()->GetChildren().Size(), 0);
}

TEST(SceneManager, DeleteGroupEndsWhenAChildNamesAnotherParent) {
    CMANSceneManager scene;
    CSceneGroup* g1 = scene.CreateGroup();
    CSceneGroup* g2 = scene.CreateGroup();
    CSceneLeaf* shared = scene.CreateLeaf();
    CSceneLeaf* twice = scene.CreateLeaf();
    g1->AddChild(shared);
    g2->AddChild(shared);  // parent now g2, still listed in g1
    g1->AddChild(twice);
    g1->AddChild(twice);  // listed twice

    // Both leaves end up deleted: shared is taken out of g2's children because its parent pointer
    // names g2, and the leaf g1 lists twice is deleted once, with its slot null.
    scene.DeleteGroup(g1);
    EXPECT_EQ(scene.GetLeafList().GetAt(0), nullptr);
    EXPECT_EQ(scene.GetLeafList().GetAt(1), nullptr);
    EXPECT_EQ(g2->GetChildren().Size(), 0) << "the leaf left the group that was its parent";
    EXPECT_EQ(scene.GetGroupList().GetAt(1), nullptr);
}

// Deleting through a CSceneNode pointer must run the group's own destructor; the group does not
// delete its children, so the test frees child itself.
TEST(SceneManager, NodesDeleteWholeThroughTheBase) {
    CSceneNode* group = new CSceneGroup;
    static_cast<CSceneGroup*>(group)->AddChild(new CSceneLeaf);
    CSceneNode* child = static_cast<CSceneGroup*>(group)->GetChildren().GetAt(0);
    delete group;  // children are not owned
    delete child;
}

// After the rename, two lights are named Main Light, and deleting by name removes both, taking the
// count from 4 to 2 with Aid Light first.
TEST(SceneManager, LightsAreDeletedByNameOrPointer) {
    CMANSceneManager scene;
    CGlint3DLight* extra = scene.CreateLight();
    extra->m_strName = "Main Light";
    scene.DeleteLight(std::string("Main Light"));
    ASSERT_EQ(scene.GetLightList().Size(), 2);
    EXPECT_EQ(scene.GetLightList().GetAt(0)->m_strName, "Aid Light");

    CGlint3DLight stranger;
    scene.DeleteLight(&stranger);  // not held: nothing happens
    EXPECT_EQ(scene.GetLightList().Size(), 2);
    // Index 1 is Bot Light at this point, so only Aid Light is left.
    scene.DeleteLight(scene.GetLightList().GetAt(1));
    ASSERT_EQ(scene.GetLightList().Size(), 1);
    EXPECT_EQ(scene.GetLightList().GetAt(0)->m_strName, "Aid Light");
}

// A new octree node is a leaf with no parent, eight null child pointers, no points and both
// corners at the origin.
TEST(OctreeNode, FreshNodeIsAnEmptyLeafAndDoesNotOwnChildren) {
    COCTNODE* root = new COCTNODE;
    EXPECT_TRUE(root->IsLeaf());
    EXPECT_EQ(root->GetParent(), nullptr);
    for (COCTNODE* c : root->m_pChildren) EXPECT_EQ(c, nullptr);
    EXPECT_EQ(root->m_Points.Size(), 0);
    EXPECT_TRUE(root->m_MaxCorner == kzVec3d(0, 0, 0));
    EXPECT_TRUE(root->m_MinCorner == kzVec3d(0, 0, 0));

    COCTNODE* child = new COCTNODE;
    child->m_pParent = root;
    child->m_Points.Add(kzVec3d(0.5, 0.5, 0.5));
    root->m_pChildren[0] = child;
    root->m_bLeaf = false;
    // Deleting the root does not delete child, so its points can still be read before the test
    // frees it.
    delete root;
    EXPECT_EQ(child->m_Points.Size(), 1) << "the child outlives its parent";
    delete child;
}
