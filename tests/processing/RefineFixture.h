#pragma once
// Shared pieces of the mesh-optimisation tests: a model in its own managers,
// a fingerprint of a model's whole topology, and the edge-swap loop written
// the plain way (a multimap scanned from the top at every update, the
// solid's lists searched and shifted by the Euler operators) to check the
// command's fast loop against.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "processing/MeshSwapRoutines.h"
#include "support/TestMeshes.h"

namespace refinetest {

using testsupport::IndexedMesh;

// A model of its own: the mesh built quietly and made the root's first child.
struct Model {
    CMANBrepElementManager manager;
    CMANSceneManager scene;
    CBrepSolid* solid = nullptr;

    explicit Model(IndexedMesh mesh) {
        ::testing::internal::CaptureStdout();
        solid = testsupport::meshes::LoadModel(manager, scene, mesh);
        ::testing::internal::GetCapturedStdout();
    }
    int V() const { return solid->GetVertexList().Size(); }
    int E() const { return solid->GetEdgeList().Size(); }
    int F() const { return solid->GetFaceList().Size(); }
    CBrepEdge* Edge(int i) const { return solid->GetEdgeList().GetAt(i); }
    CBrepVertex* Vertex(int i) const { return solid->GetVertexList().GetAt(i); }
};

// Everything a swap can change, by ID: the solid's face list with each ring
// from its loop's first half-edge (vertex and half-edge IDs), the edge list
// with its two half-edges, each vertex's half-edge, and the manager's list
// sizes (which count every element ever made).
inline std::string Fingerprint(CMANBrepElementManager& manager, CBrepSolid* solid) {
    std::ostringstream out;
    out << "lists " << manager.GetFaceList().Size() << ' ' << manager.GetEdgeList().Size() << ' '
        << manager.GetHalfEdgeList().Size() << ' ' << manager.GetLoopList().Size() << '\n';
    CDSList<CBrepFace*>& faces = solid->GetFaceList();
    for (int i = 0; i < faces.Size(); ++i) {
        CBrepFace* f = faces.GetAt(i);
        out << "f" << (f->GetID() & 0x0FFFFFFF) << ':';
        CBrepHalfEdge* first = f->GetLoopList().GetAt(0)->GetFirstHalfEdge();
        CBrepHalfEdge* h = first;
        do {
            out << ' ' << h->GetVertex()->GetID() << '/' << (h->GetID() & 0x0FFFFFFF);
            h = h->GetNext();
        } while (h != first);
        out << '\n';
    }
    CDSList<CBrepEdge*>& edges = solid->GetEdgeList();
    for (int i = 0; i < edges.Size(); ++i) {
        CBrepEdge* e = edges.GetAt(i);
        out << "e" << (e->GetID() & 0x0FFFFFFF) << ' ' << (e->GetHalfEdge1()->GetID() & 0x0FFFFFFF)
            << ' ' << (e->GetHalfEdge2() ? e->GetHalfEdge2()->GetID() & 0x0FFFFFFF : 0u) << '\n';
    }
    CDSList<CBrepVertex*>& vertices = solid->GetVertexList();
    for (int i = 0; i < vertices.Size(); ++i) {
        CBrepHalfEdge* h = vertices.GetAt(i)->GetHalfEdge();
        out << "v" << vertices.GetAt(i)->GetID() << ' ' << (h ? h->GetID() & 0x0FFFFFFF : 0u)
            << '\n';
    }
    return out.str();
}

// The priority loop as plainly as it can be written; returns the IDs of the
// edges swapped, in order.
inline std::vector<uint32_t> PlainSwapLoop(CMANBrepElementManager& manager, CBrepSolid* solid,
                                           long long limit) {
    using Stack = std::multimap<double, uint32_t, std::greater<double>>;
    Stack stack;
    for (int i = 0; i < solid->GetEdgeList().Size(); ++i) {
        CBrepEdge* e = solid->GetEdgeList().GetAt(i);
        const float key = static_cast<float>(meshops::ComputeEdgePriority(e));
        stack.insert({static_cast<double>(key), e->GetID()});
    }
    std::vector<uint32_t> swapped;
    while (!stack.empty() && stack.begin()->first > 0.0 &&
           static_cast<long long>(swapped.size()) < limit) {
        const uint32_t id = stack.begin()->second;
        CBrepEdge* created = meshops::SwapEdge(&manager, manager.GetEdge(id));
        if (!created) {
            ADD_FAILURE() << "the top edge could not be swapped";
            break;
        }
        swapped.push_back(id);
        CDSList<unsigned int> list = meshops::GetEdgesForUpdate(created);
        stack.erase(stack.begin());
        const unsigned int first = list.GetAt(0);
        stack.insert({meshops::ComputeEdgePriority(manager.GetEdge(first)), first});
        list.Remove(first);
        for (Stack::iterator it = stack.begin(); it != stack.end();) {
            if (list.Find(it->second) < 0) {
                ++it;
                continue;
            }
            Stack::iterator found = it++;
            const uint32_t edge = found->second;
            stack.erase(found);
            stack.insert({meshops::ComputeEdgePriority(manager.GetEdge(edge)), edge});
            list.Remove(edge);
            if (list.Size() == 0) break;
        }
    }
    return swapped;
}

}  // namespace refinetest
