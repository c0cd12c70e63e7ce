#pragma once
// A small model for the Euler operator tests: one element manager with the
// operators bound to it, solids built from the shared mesh fixtures, lookups
// by vertex index, counts and a full snapshot of the links.

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/ACTEuler.h"
#include "model/MANBrepElementManager.h"
#include "support/BrepInvariants.h"
#include "support/TestMeshes.h"

namespace eulertest {

struct Counts {
    int vertices = 0, edges = 0, faces = 0, loops = 0, halfEdges = 0;
    // V - E + F - R, with R the inner rings: 2 (shells - holes) for a closed
    // solid; kept by every operator that makes or kills no hole.
    int Characteristic() const { return vertices - edges + faces - (loops - faces); }
    bool operator==(const Counts& o) const {
        return vertices == o.vertices && edges == o.edges && faces == o.faces && loops == o.loops &&
               halfEdges == o.halfEdges;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Counts& c) {
    return out << "V" << c.vertices << " E" << c.edges << " F" << c.faces << " L" << c.loops << " H"
               << c.halfEdges;
}

inline std::vector<CBrepHalfEdge*> Ring(CBrepLoop* loop) {
    std::vector<CBrepHalfEdge*> ring;
    CBrepHalfEdge* h = loop->m_FirstHalfEdge;
    do {
        ring.push_back(h);
        h = h->m_Next;
    } while (h != loop->m_FirstHalfEdge && ring.size() < 10000);
    return ring;
}

inline Counts Count(CBrepSolid* s) {
    Counts c;
    c.vertices = s->m_VertexList.Size();
    c.edges = s->m_EdgeList.Size();
    c.faces = s->m_FaceList.Size();
    for (int i = 0; i < s->m_FaceList.Size(); ++i) {
        CBrepFace* f = s->m_FaceList.GetAt(i);
        c.loops += f->m_LoopList.Size();
        for (int l = 0; l < f->m_LoopList.Size(); ++l) c.halfEdges += static_cast<int>(Ring(f->m_LoopList.GetAt(l)).size());
    }
    return c;
}

// Every link of the solid and the sizes of the manager's lists, by ID: two
// equal snapshots mean nothing was created, killed or relinked.
inline std::string Snapshot(CMANBrepElementManager& m, CBrepSolid* s) {
    std::ostringstream out;
    out << "manager " << m.GetSolidList().Size() << " " << m.GetFaceList().Size() << " "
        << m.GetLoopList().Size() << " " << m.GetHalfEdgeList().Size() << " " << m.GetEdgeList().Size() << " "
        << m.GetVertexList().Size() << "\n";
    auto id = [](const CBrepElement* e) { return e ? std::to_string(e->GetID()) : std::string("-"); };
    for (int i = 0; i < s->m_VertexList.Size(); ++i) {
        CBrepVertex* v = s->m_VertexList.GetAt(i);
        out << "v " << id(v) << " " << id(v->m_HalfEdge) << "\n";
    }
    for (int i = 0; i < s->m_EdgeList.Size(); ++i) {
        CBrepEdge* e = s->m_EdgeList.GetAt(i);
        out << "e " << id(e) << " " << id(e->m_HalfEdge1) << " " << id(e->m_HalfEdge2) << "\n";
    }
    for (int i = 0; i < s->m_FaceList.Size(); ++i) {
        CBrepFace* f = s->m_FaceList.GetAt(i);
        out << "f " << id(f) << " " << id(f->m_Solid) << "\n";
        for (int l = 0; l < f->m_LoopList.Size(); ++l) {
            CBrepLoop* loop = f->m_LoopList.GetAt(l);
            out << " l " << id(loop) << " " << id(loop->m_Face) << ":";
            for (CBrepHalfEdge* h : Ring(loop))
                out << " " << id(h) << "/" << id(h->m_Vertex) << "/" << id(h->m_Edge) << "/" << id(h->m_Loop) << "/"
                    << id(h->m_Prev);
            out << "\n";
        }
    }
    return out.str();
}

// One manager, the operators and the solid under test.
struct Model {
    CMANBrepElementManager m;
    CACTEuler euler{&m};
    CBrepSolid* solid = nullptr;

    explicit Model(testsupport::IndexedMesh mesh) {
        solid = m.BuildSolid(mesh.positions, mesh.corners, mesh.cornersPerFace, false);
    }
    Model() = default;

    uint32_t SolidId() const { return solid->GetID(); }
    // ID of the vertex at index i of the fixture's position list.
    uint32_t V(int i) const { return solid->m_VertexList.GetAt(i)->GetID(); }
    CBrepVertex* Vertex(uint32_t id) { return m.FindVertex(id); }
    // The half-edge a -> b (vertex IDs) in any face of the solid, or null.
    CBrepHalfEdge* HalfEdge(uint32_t a, uint32_t b) {
        for (int i = 0; i < solid->m_FaceList.Size(); ++i) {
            if (CBrepHalfEdge* h = euler.FindHalfEdge(solid->m_FaceList.GetAt(i), a, b)) return h;
        }
        return nullptr;
    }
    CBrepFace* FaceOf(CBrepHalfEdge* h) { return h->m_Loop->m_Face; }
    uint32_t FaceId(uint32_t a, uint32_t b) { return FaceOf(HalfEdge(a, b))->GetID(); }

    // Vertex IDs of a loop's ring from its first half-edge.
    static std::vector<uint32_t> Corners(CBrepLoop* loop) {
        std::vector<uint32_t> ids;
        for (CBrepHalfEdge* h : Ring(loop)) ids.push_back(h->m_Vertex->GetID());
        return ids;
    }
    std::vector<uint32_t> Corners(uint32_t face, int loop = 0) {
        return Corners(m.FindFace(face)->m_LoopList.GetAt(loop));
    }
    // Sorted corner IDs of every face in list order: the shape of the
    // subdivision regardless of where rings start or which IDs are new.
    std::vector<std::vector<uint32_t>> Shape() {
        std::vector<std::vector<uint32_t>> shape;
        for (int i = 0; i < solid->m_FaceList.Size(); ++i) {
            std::vector<uint32_t> ids;
            CBrepFace* f = solid->m_FaceList.GetAt(i);
            for (int l = 0; l < f->m_LoopList.Size(); ++l) {
                for (uint32_t v : Corners(f->m_LoopList.GetAt(l))) ids.push_back(v);
            }
            std::sort(ids.begin(), ids.end());
            shape.push_back(ids);
        }
        return shape;
    }
    ::testing::AssertionResult Valid() { return testsupport::ManagerIsValid(m); }
};

}  // namespace eulertest
