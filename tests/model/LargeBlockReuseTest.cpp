// The element pools and the builder's tables take large blocks that an
// earlier model gave back, as they were left: nothing may read a byte it has
// not written. A model built in memory filled with garbage must equal the
// same model built in fresh, zeroed memory, field by field.

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "model/DSBrep.h"
#include "model/ElementPool.h"
#include "model/MANBrepElementManager.h"
#include "platform/LargeBlock.h"
#include "support/BrepInvariants.h"
#include "support/QuietStdout.h"
#include "support/TestMeshes.h"

namespace {

// Fills every kept large block with a byte pattern no constructor writes.
void SoilKeptBlocks() {
    std::vector<void*> taken;
    while (platform::GetLargeBlockUse().kept >= platform::kLargePage) {
        void* block = platform::AllocateLargeBlock(platform::kLargePage);
        std::memset(block, 0xA5, platform::kLargePage);
        taken.push_back(block);
    }
    for (void* block : taken) platform::FreeLargeBlock(block, platform::kLargePage);
}

uint32_t Id(const CBrepElement* e) { return e ? e->GetID() : 0xFFFFFFFFu; }

// Every field of every element, in the manager's order.
std::string Fields(CMANBrepElementManager& m) {
    std::ostringstream out;
    out.precision(17);
    for (int i = 0; i < m.GetVertexList().Size(); ++i) {
        const CBrepVertex* v = m.GetVertexList().GetAt(i);
        out << "v" << v->m_ID << v->m_Selected << ' ' << v->m_Position.x() << ' ' << v->m_Position.y()
            << ' ' << v->m_Position.z() << ' ' << v->m_Normal.x() << ' ' << v->m_Normal.y() << ' '
            << v->m_Normal.z() << ' ' << Id(v->m_HalfEdge) << ' ' << v->m_Valence << '\n';
    }
    for (int i = 0; i < m.GetHalfEdgeList().Size(); ++i) {
        const CBrepHalfEdge* h = m.GetHalfEdgeList().GetAt(i);
        out << "h" << h->m_ID << h->m_Selected << ' ' << Id(h->m_Prev) << ' ' << Id(h->m_Next) << ' '
            << h->m_TexCoord.x << ' ' << h->m_TexCoord.y << ' ' << Id(h->m_Vertex) << ' '
            << Id(h->m_Edge) << ' ' << Id(h->m_Loop) << '\n';
    }
    for (int i = 0; i < m.GetEdgeList().Size(); ++i) {
        const CBrepEdge* e = m.GetEdgeList().GetAt(i);
        out << "e" << e->m_ID << e->m_Selected << e->m_Marked << e->m_SplitMark << ' '
            << e->m_MidpointNumber << e->m_Boundary << ' ' << Id(e->m_HalfEdge1) << ' '
            << Id(e->m_HalfEdge2) << '\n';
    }
    for (int i = 0; i < m.GetLoopList().Size(); ++i) {
        const CBrepLoop* l = m.GetLoopList().GetAt(i);
        out << "l" << l->m_ID << l->m_Selected << ' ' << Id(l->m_FirstHalfEdge) << ' ' << Id(l->m_Face)
            << '\n';
    }
    for (int i = 0; i < m.GetFaceList().Size(); ++i) {
        CBrepFace* f = m.GetFaceList().GetAt(i);
        out << "f" << f->m_ID << f->m_Selected << ' ' << (f->m_Material != nullptr) << ' '
            << f->m_LoopList.Size() << ' ' << Id(f->m_LoopList.GetAt(0)) << ' ' << f->m_Normal.x() << ' '
            << f->m_Normal.y() << ' ' << f->m_Normal.z() << ' ' << Id(f->m_Solid) << ' '
            << f->m_PointList.Size() << ' ' << f->m_Mark << '\n';
    }
    return out.str();
}

// Large enough that every pool and the edge build's table take large blocks.
TEST(LargeBlockReuse, AModelBuiltInSoiledMemoryEqualsOneBuiltInFreshMemory) {
    platform::ReleaseKeptLargeBlocks();
    testsupport::IndexedMesh mesh = testsupport::meshes::TorusGrid(300, 150);
    CMANBrepElementManager manager;
    auto build = [&] {
        testsupport::QuietStdout quiet;
        CBrepSolid* solid = manager.BuildSolid(mesh.positions, mesh.corners, mesh.cornersPerFace, false);
        EXPECT_NE(nullptr, solid);
        if (!solid) return std::string();
        EXPECT_EQ("", testsupport::CheckBrep(manager, solid));
        solid->UpdateNormals();
        return Fields(manager);
    };
    const std::string fresh = build();
    manager.Clear();
    const std::size_t kept = platform::GetLargeBlockUse().kept;
    ASSERT_GT(kept, 4 * platform::kLargePage) << "the model gave its blocks back";

    SoilKeptBlocks();
    const std::string soiled = build();
    EXPECT_LT(platform::GetLargeBlockUse().kept, kept) << "the second model took kept blocks";
    EXPECT_TRUE(fresh == soiled) << "a field depends on what the memory held before";
}

// A pool that outgrows its small blocks takes a kept run shorter than the
// block it would like before it asks for fresh memory.
TEST(LargeBlockReuse, PoolsUseUpKeptRunsBeforeFreshMemory) {
    platform::ReleaseKeptLargeBlocks();
    platform::FreeLargeBlock(platform::AllocateLargeBlock(platform::kLargePage), platform::kLargePage);
    const platform::LargeBlockUse before = platform::GetLargeBlockUse();
    ASSERT_EQ(platform::kLargePage, before.kept);

    CElementPool<CBrepHalfEdge> pool;
    std::vector<CBrepHalfEdge*> made;
    // Half-edge blocks double from 64 slots; the first past 2 MiB asks for 4.
    while (platform::GetLargeBlockUse().kept > 0 && made.size() < 1000000) made.push_back(pool.New());
    ASSERT_EQ(0u, platform::GetLargeBlockUse().kept) << "the kept run was taken";
    EXPECT_EQ(before.inUse + platform::kLargePage, platform::GetLargeBlockUse().inUse);
    EXPECT_EQ(before.peak, platform::GetLargeBlockUse().peak) << "no fresh memory yet";
    for (CBrepHalfEdge* h : made) {
        EXPECT_EQ(nullptr, h->m_Next);
        pool.Destroy(h);
    }
}

}  // namespace
