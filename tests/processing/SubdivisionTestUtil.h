#pragma once
// Shared by the subdivision tests: a model in its managers, commands made by
// ID through the factory the way the workspace makes them, stdout capture,
// and an independent Loop oracle computed from the indexed mesh alone.

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "interaction/IACommand.h"
#include "interaction/MANCommandManager.h"
#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "processing/ProcessingCommands.h"
#include "support/ConsoleCapture.h"
#include "support/TestMeshes.h"

namespace subdivtest {

using testsupport::Captured;
using testsupport::CountOf;
using testsupport::IndexedMesh;

// The two managers of a workspace with a model loaded (or none).
struct Workbench {
    CMANBrepElementManager manager;
    CMANSceneManager scene;
    CBrepSolid* model = nullptr;

    Workbench() = default;
    explicit Workbench(IndexedMesh mesh) { Load(mesh); }
    void Load(IndexedMesh& mesh) {
        Captured([&] { model = testsupport::meshes::LoadModel(manager, scene, mesh); });
    }

    // The solid of the root's first child, as the commands find the model.
    CBrepSolid* Model() {
        CDSList<CSceneNode*>& children = scene.GetRoot()->GetChildren();
        if (children.Size() == 0) return nullptr;
        auto* leaf = dynamic_cast<CSceneLeaf*>(children.GetAt(0));
        return leaf ? leaf->GetSolid() : nullptr;
    }
    CSceneLeaf* Leaf(int i) {
        return dynamic_cast<CSceneLeaf*>(scene.GetRoot()->GetChildren().GetAt(i));
    }

    // Creates the command by ID, hands it the managers through the wiring
    // the workspace uses, executes it; returns what it printed.
    std::string Run(int id) {
        RegisterProcessingCommands();
        CMANCommandManager commands;
        std::unique_ptr<CIACommand> command(commands.CreateCommand(id));
        EXPECT_NE(command, nullptr);
        if (!command) return {};
        CommandInputs inputs;
        inputs.pElementManager = &manager;
        inputs.pSceneManager = &scene;
        CMANCommandManager::GetWireFunction(id)(command.get(), inputs);
        return Captured([&] { command->Execute(); });
    }
};

// Counts of the loaded mesh, independent of the B-rep: undirected edges with
// the corners opposite them, and border neighbours per vertex.
struct MeshOracle {
    using Edge = std::pair<int, int>;  // 0-based, smaller first
    std::map<Edge, std::vector<int>> opposite;  // edge -> opposite corners
    std::vector<std::set<int>> neighbours;
    std::vector<std::vector<int>> borderNeighbours;
    const IndexedMesh& mesh;

    explicit MeshOracle(const IndexedMesh& m) : mesh(m) {
        neighbours.resize(m.positions.Size());
        borderNeighbours.resize(m.positions.Size());
        for (int f = 0; f < m.cornersPerFace.Size(); ++f) {
            int c[3];
            for (int k = 0; k < 3; ++k) c[k] = m.corners.GetAt(3 * f + k) - 1;
            for (int k = 0; k < 3; ++k) {
                const int a = c[k], b = c[(k + 1) % 3];
                opposite[Key(a, b)].push_back(c[(k + 2) % 3]);
                neighbours[a].insert(b);
                neighbours[b].insert(a);
            }
        }
        for (const auto& entry : opposite) {
            if (entry.second.size() != 1) continue;
            borderNeighbours[entry.first.first].push_back(entry.first.second);
            borderNeighbours[entry.first.second].push_back(entry.first.first);
        }
    }
    static Edge Key(int a, int b) { return {std::min(a, b), std::max(a, b)}; }
    kzVec3d P(int i) const { return mesh.positions.GetAt(i); }

    bool IsBorderVertex(int v) const { return !borderNeighbours[v].empty(); }
    int BorderEdgeCount() const {
        int n = 0;
        for (const auto& entry : opposite) n += entry.second.size() == 1 ? 1 : 0;
        return n;
    }

    // Loop's vertex point with the weights written out per valence.
    kzVec3d VertexPoint(int v) const {
        if (IsBorderVertex(v)) {
            const auto& b = borderNeighbours[v];
            return 0.75 * P(v) + 0.125 * (P(b[0]) + P(b[1]));
        }
        kzVec3d sum;
        for (int n : neighbours[v]) sum += P(n);
        struct Weights { double self, each; };
        static const std::map<int, Weights> kWeights = {
            {3, {7.0 / 16, 3.0 / 16}}, {4, {5.0 / 8, 3.0 / 32}},
            {5, {5.0 / 8, 3.0 / 40}},  {6, {5.0 / 8, 1.0 / 16}}};
        const Weights w = kWeights.at(static_cast<int>(neighbours[v].size()));
        return w.self * P(v) + w.each * sum;
    }
    kzVec3d EdgePoint(int a, int b) const {
        const std::vector<int>& o = opposite.at(Key(a, b));
        if (o.size() == 1) return 0.5 * (P(a) + P(b));
        return 0.375 * (P(a) + P(b)) + 0.125 * (P(o[0]) + P(o[1]));
    }
};

// Endpoints (indices in the solid's vertex list) of each edge, in edge-list order.
inline std::vector<std::pair<int, int>> EdgeEnds(CBrepSolid* solid) {
    std::map<const CBrepVertex*, int> index;
    for (int i = 0; i < solid->GetVertexList().Size(); ++i) index[solid->GetVertexList().GetAt(i)] = i;
    std::vector<std::pair<int, int>> ends;
    for (int i = 0; i < solid->GetEdgeList().Size(); ++i) {
        CBrepHalfEdge* h = solid->GetEdgeList().GetAt(i)->GetHalfEdge1();
        ends.emplace_back(index.at(h->GetVertex()), index.at(h->GetNext()->GetVertex()));
    }
    return ends;
}

inline std::vector<kzVec3d> Positions(CBrepSolid* solid) {
    std::vector<kzVec3d> out;
    for (int i = 0; i < solid->GetVertexList().Size(); ++i)
        out.push_back(solid->GetVertexList().GetAt(i)->GetPosition());
    return out;
}

inline std::vector<kzVec3d> Sorted(std::vector<kzVec3d> points) {
    std::sort(points.begin(), points.end(), [](const kzVec3d& a, const kzVec3d& b) {
        if (a.x() != b.x()) return a.x() < b.x();
        if (a.y() != b.y()) return a.y() < b.y();
        return a.z() < b.z();
    });
    return points;
}

inline ::testing::AssertionResult Near(const kzVec3d& actual, const kzVec3d& expected,
                                       double tolerance = 1e-12) {
    if ((actual - expected).Length() <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x() << ", " << actual.y() << ", " << actual.z() << ") instead of ("
           << expected.x() << ", " << expected.y() << ", " << expected.z() << ")";
}

inline int EulerCharacteristic(CBrepSolid* s) {
    return s->GetVertexList().Size() - s->GetEdgeList().Size() + s->GetFaceList().Size();
}

// A unit square of two triangles whose texture coordinates are their
// corners' x and y, the second triangle's shifted by (10, 0): a seam along
// the diagonal. Loaded as the model, its faces with the given material.
inline void LoadTexturedSquare(Workbench& bench, CMaterial* material = nullptr) {
    CDSList<kzVec3d> positions;
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) positions.Add(kzVec3d(x, y, 0));
    CDSList<kzVec2f> uv;
    for (int i = 0; i < 4; ++i) uv.Add(kzVec2f(float(positions.GetAt(i).x()), float(positions.GetAt(i).y())));
    for (int i = 0; i < 4; ++i) uv.Add(kzVec2f(uv.GetAt(i).x + 10, uv.GetAt(i).y));
    CDSList<int> corners, texIndices, counts;
    for (int c : {1, 2, 3, 1, 3, 4}) corners.Add(c);
    for (int t : {1, 2, 3, 5, 7, 8}) texIndices.Add(t);
    counts.Add(3);
    counts.Add(3);
    Captured([&] {
        bench.model = bench.manager.BuildSolidWithTexCoords(positions, corners, counts, uv, texIndices, false);
    });
    ASSERT_NE(bench.model, nullptr);
    for (int f = 0; f < 2; ++f) bench.model->GetFaceList().GetAt(f)->m_Material = material;
    CSceneLeaf* leaf = bench.scene.CreateLeaf();
    leaf->SetSolid(bench.model);
    bench.scene.GetRoot()->AddChild(leaf);
}

// The refined square's texture coordinates: the square's edge points are the
// edges' middles, so a new corner's coordinates are its position's x and y
// (shifted on the second triangle's side); the old corners, the first four
// of the vertex list, keep theirs wherever the vertex rule moved them.
inline void ExpectSquareTexCoords(CBrepSolid* solid) {
    const kzVec3d square[4] = {kzVec3d(0, 0, 0), kzVec3d(1, 0, 0), kzVec3d(1, 1, 0), kzVec3d(0, 1, 0)};
    std::map<CBrepVertex*, kzVec3d> old;
    for (int i = 0; i < 4; ++i) old[solid->GetVertexList().GetAt(i)] = square[i];
    CDSList<CBrepFace*>& faces = solid->GetFaceList();
    for (int f = 0; f < faces.Size(); ++f) {
        CBrepHalfEdge* first = faces.GetAt(f)->GetLoopList().GetAt(0)->GetFirstHalfEdge();
        kzVec3d centre;
        CBrepHalfEdge* h = first;
        do {
            const auto at = old.find(h->GetVertex());
            centre += (at != old.end() ? at->second : h->GetVertex()->GetPosition()) / 3.0;
            h = h->GetNext();
        } while (h != first);
        const float shift = centre.y() > centre.x() ? 10.0f : 0.0f;
        do {
            const auto at = old.find(h->GetVertex());
            const kzVec3d p = at != old.end() ? at->second : h->GetVertex()->GetPosition();
            EXPECT_FLOAT_EQ(h->GetTexCoord().x, float(p.x()) + shift) << "face " << f;
            EXPECT_FLOAT_EQ(h->GetTexCoord().y, float(p.y())) << "face " << f;
            h = h->GetNext();
        } while (h != first);
    }
}

}  // namespace subdivtest
