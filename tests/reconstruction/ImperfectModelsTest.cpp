// Models as they come: open, non-manifold, inconsistently oriented, with
// repeated, degenerate and flipped faces. Each is written as an OBJ file,
// imported through the workspace with the real reader and put through every
// menu command that works on the model, on a fresh import each time. After
// each the model must still be a sound half-edge structure (every half-edge
// listed by its edge, mates running opposite ways, rings closed, every
// vertex's half-edge starting at it, no position that is not a number).
// A hang is caught by the ctest timeout, a crash or a bad read by the
// sanitizer build.

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interaction/Glint3DView.h"
#include "interaction/MANCommandManager.h"
#include "interaction/SubdivisionDLG.h"
#include "interaction/Workspace.h"
#include "model/DSBrep.h"
#include "model/SceneNode.h"
#include "platform/DialogResult.h"
#include "platform/FileDialog.h"
#include "platform/HeadlessServices.h"
#include "platform/ModalDialog.h"
#include "processing/IATriangleQualityCommand.h"
#include "processing/ProcessingCommands.h"
#include "reconstruction/ReconstructionCommands.h"
#include "support/AssertRecorder.h"
#include "support/BrepInvariants.h"
#include "support/DataFolder.h"
#include "support/TestMeshes.h"

namespace {

using testsupport::IndexedMesh;
namespace meshes = testsupport::meshes;

constexpr double kPi = 3.14159265358979323846;

// ---- The models ----------------------------------------------------------

// The upper half of the unit sphere: a pole and rings rings of segments
// vertices; the equator is its border.
IndexedMesh Hemisphere(int segments, int rings) {
    IndexedMesh m;
    m.AddPosition(0, 0, 1);
    for (int i = 1; i <= rings; ++i) {
        const double theta = i * (kPi / 2) / rings;
        for (int j = 0; j < segments; ++j) {
            const double phi = 2 * kPi * j / segments;
            m.AddPosition(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta));
        }
    }
    auto at = [segments](int ring, int j) { return 2 + (ring - 1) * segments + (j % segments); };
    for (int j = 0; j < segments; ++j) m.AddFace({1, at(1, j), at(1, j + 1)});
    for (int i = 1; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            m.AddFace({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            m.AddFace({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    }
    return m;
}

// A bent 3 x 3 grid of 18 triangles less its last: 17.
IndexedMesh Patch17() {
    IndexedMesh grid = meshes::PlanarGrid(3, 3);
    IndexedMesh m;
    for (int i = 0; i < grid.positions.Size(); ++i) {
        const kzVec3d p = grid.positions.GetAt(i);
        m.AddPosition(p.x(), p.y(), 0.2 * (p.x() - 1.5) * (p.x() - 1.5));
    }
    for (int f = 0; f + 1 < grid.cornersPerFace.Size(); ++f)
        m.AddFace({grid.corners.GetAt(3 * f), grid.corners.GetAt(3 * f + 1), grid.corners.GetAt(3 * f + 2)});
    return m;
}

int Corner(const IndexedMesh& m, int face, int k) { return m.corners.GetAt(3 * face + k); }

// Face f's corners turned round.
void Flip(IndexedMesh& m, int f) {
    const int a = Corner(m, f, 1);
    m.corners.SetAt(3 * f + 1, Corner(m, f, 2));
    m.corners.SetAt(3 * f + 2, a);
}

// The icosahedron with fins faces more on the edge of face 0's first two
// corners (three faces on it with one fin, four with two).
IndexedMesh IcosahedronWithFins(int fins) {
    IndexedMesh m = meshes::Icosahedron();
    const int a = Corner(m, 0, 0);
    const int b = Corner(m, 0, 1);
    const kzVec3d mid = 0.5 * (m.positions.GetAt(a - 1) + m.positions.GetAt(b - 1));
    for (int i = 0; i < fins; ++i) {
        m.positions.Add(mid * (1.6 + 0.4 * i) + kzVec3d(0, 0, 0.3 * i));
        const int tip = m.positions.Size();
        if (i % 2 == 0) m.AddFace({a, b, tip});
        else m.AddFace({b, a, tip});
    }
    return m;
}

// Two tetrahedra that share `shared` of their corners (2: an edge, 1: a
// vertex); the second is the first moved along x.
IndexedMesh TwoTetrahedra(int shared) {
    IndexedMesh m = meshes::Tetrahedron();
    const int n = m.positions.Size();
    const int faces = m.cornersPerFace.Size();
    std::vector<int> map(n + 1);
    for (int i = 1; i <= n; ++i) {
        if (i <= shared) {
            map[i] = i;
        } else {
            m.positions.Add(m.positions.GetAt(i - 1) + kzVec3d(1.5, 0.3 * i, 0));
            map[i] = m.positions.Size();
        }
    }
    for (int f = 0; f < faces; ++f) m.AddFace({map[Corner(m, f, 0)], map[Corner(m, f, 1)], map[Corner(m, f, 2)]});
    return m;
}

IndexedMesh IcosahedronWithFace(bool reversed) {
    IndexedMesh m = meshes::Icosahedron();
    if (reversed) m.AddFace({Corner(m, 0, 0), Corner(m, 0, 2), Corner(m, 0, 1)});
    else m.AddFace({Corner(m, 0, 0), Corner(m, 0, 1), Corner(m, 0, 2)});
    return m;
}

IndexedMesh WithFlippedFaces(IndexedMesh m, int every) {
    for (int f = 0; f < m.cornersPerFace.Size(); f += every) Flip(m, f);
    return m;
}

// A band of n quads (two triangles each) around a circle with half a twist.
IndexedMesh Moebius(int n) {
    IndexedMesh m;
    for (int u = 0; u < n; ++u) {
        const double t = 2 * kPi * u / n;
        const kzVec3d centre(std::cos(t), std::sin(t), 0);
        const kzVec3d across(std::cos(t / 2) * std::cos(t), std::cos(t / 2) * std::sin(t), std::sin(t / 2));
        m.positions.Add(centre - 0.3 * across);
        m.positions.Add(centre + 0.3 * across);
    }
    for (int u = 0; u < n; ++u) {
        const int a = 2 * u + 1, b = 2 * u + 2;
        // The last quad closes onto the first one turned over.
        const int c = u + 1 < n ? a + 2 : 2, d = u + 1 < n ? b + 2 : 1;
        m.AddFace({a, c, d});
        m.AddFace({a, d, b});
    }
    return m;
}

// A 2 x 2 square of two triangles beside two 1 x 1 squares: the vertex
// between the small squares lies on the big square's edge.
IndexedMesh TJunctions() {
    IndexedMesh m;
    const double xy[8][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {3, 0}, {2, 1}, {3, 1}, {3, 2}};
    for (const auto& p : xy) m.AddPosition(p[0], p[1], 0.05 * p[0] * p[1]);
    for (auto f : {std::vector<int>{1, 2, 3}, {1, 3, 4}, {2, 5, 7}, {2, 7, 6}, {6, 7, 8}, {6, 8, 3}})
        m.AddFace({f[0], f[1], f[2]});
    return m;
}

// The icosahedron with face 0's second corner moved onto its first: a
// zero-length edge between two faces of no area.
IndexedMesh ZeroAreaFaces() {
    IndexedMesh m = meshes::Icosahedron();
    m.positions.SetAt(Corner(m, 0, 1) - 1, m.positions.GetAt(Corner(m, 0, 0) - 1));
    return m;
}

struct Model {
    std::string name;
    std::string obj;  // an OBJ text, or the path of a file to read it from
    bool file = false;
};

std::string Obj(const IndexedMesh& m, const std::string& more = "") { return meshes::ObjText(m) + more; }

std::vector<Model> GeneratedModels() {
    return {
        {"open hemisphere", Obj(Hemisphere(8, 3))},
        {"17-triangle patch", Obj(Patch17())},
        {"fin of 3 faces", Obj(IcosahedronWithFins(1))},
        {"fin of 4 faces", Obj(IcosahedronWithFins(2))},
        {"shared edge", Obj(TwoTetrahedra(2))},
        {"shared vertex", Obj(TwoTetrahedra(1))},
        {"face repeated", Obj(IcosahedronWithFace(false))},
        {"face repeated reversed", Obj(IcosahedronWithFace(true))},
        {"faces repeating a corner", Obj(meshes::Icosahedron(), "f 1 1 1\nf 1 2 1 3\n")},
        {"one face flipped", Obj(WithFlippedFaces(meshes::Icosahedron(), 100))},
        {"a third of the faces flipped", Obj(WithFlippedFaces(meshes::Icosphere(1), 3))},
        {"Moebius strip", Obj(Moebius(12))},
        {"T-junctions", Obj(TJunctions())},
        {"isolated vertices", Obj(meshes::Icosahedron(), "v 3 3 3\nv -3 0 1\n")},
        {"zero-area faces", Obj(ZeroAreaFaces())},
    };
}

// A few real files of the assimp test models, where installed.
std::vector<Model> InstalledModels() {
    std::vector<Model> found;
    for (const char* folder : {"/usr/share/assimp/models/OBJ", "/usr/share/assimp-testmodels/models/OBJ"}) {
        for (const char* name : {"cube_usemtl.obj", "regr_3429812.obj", "box.obj", "spider.obj"}) {
            const std::string path = std::string(folder) + "/" + name;
            if (std::ifstream(path).good()) found.push_back({name, path, true});
        }
        if (!found.empty()) break;
    }
    return found;
}

// ---- The session ---------------------------------------------------------

CBrepSolid* ModelOf(CWorkspace& workspace) {
    CDSList<CSceneNode*>& children = workspace.GetRoot()->GetChildren();
    if (children.Size() == 0) return nullptr;
    auto* leaf = dynamic_cast<CSceneLeaf*>(children.GetAt(0));
    return leaf ? leaf->GetSolid() : nullptr;
}

// A cloud for the fitting commands: the model's vertices as imported
// (normalised) and its faces' centroids a little outside, the count first;
// where x > 0.5 it has no points, so that the two-step command finds no
// point for the vertices there and collapses them.
std::string CloudOf(CBrepSolid* model) {
    std::ostringstream out;
    out.precision(9);
    std::vector<kzVec3d> points;
    auto add = [&points](const kzVec3d& p) {
        if (p.x() <= 0.5) points.push_back(p);
    };
    for (int i = 0; i < model->GetVertexList().Size(); ++i) add(model->GetVertexList().GetAt(i)->GetPosition());
    for (int f = 0; f < model->GetFaceList().Size(); ++f) add(1.03 * model->GetFaceList().GetAt(f)->ComputeCentroid());
    out << points.size() << '\n';
    for (const kzVec3d& p : points) out << p.x() << ' ' << p.y() << ' ' << p.z() << '\n';
    return out.str();
}

struct Session {
    CMANCommandManager commands;
    CGlint3DView view;  // no context: it keeps the overlays, draws nothing
    CWorkspace workspace;
    const fixtures::DataFolder& data;

    explicit Session(const fixtures::DataFolder& folder) : data(folder) {
        workspace.SetView(&view);
        workspace.SetCommandManager(&commands);
    }
    ~Session() { workspace.SetView(nullptr); }

    void Import(const std::string& path) {
        platform::HeadlessFileDialog().ScriptPath(path);
        workspace.ImportObj();
    }
};

using Command = std::function<void(Session&)>;

std::vector<std::pair<std::string, Command>> Commands() {
    auto optimise = [](int mode) { return [mode](Session& s) { s.workspace.Optimize(mode); }; };
    return {
        {"import", [](Session&) {}},
        {"Loop", [](Session& s) { s.workspace.LoopSubdivide(); }},
        {"adaptive", [](Session& s) {
             platform::HeadlessDialogs().ScriptAs<CSubdivisionDLG>([](CSubdivisionDLG& dialog) {
                 dialog.m_fMaxArea = 0.3f;
                 return platform::kIdOk;
             });
             s.workspace.AdaptiveSubdivide();
         }},
        {"simplify 50%", [](Session& s) { s.workspace.Simplify(0.5f); }},
        {"optimise 1", optimise(1)},
        {"optimise 2", optimise(2)},
        {"optimise 3", optimise(3)},
        {"triangle quality", [](Session& s) {
             CIATriangleQualityCommand quality;
             quality.SetSceneManager(s.workspace.GetSceneManager());
             quality.Execute();
         }},
        {"export and import again", [](Session& s) {
             const std::string path = s.data.File("exported.obj");
             platform::HeadlessFileDialog().ScriptPath(path);
             s.workspace.ExportObj();
             s.Import(path);
         }},
        {"two-step and its buttons", [](Session& s) {
             s.workspace.TwoStepCorrespondence();
             s.workspace.TwoStepRefine();
             s.workspace.TwoStepUpdate();
             s.workspace.TwoStepRefine();
             s.workspace.TwoStepRestore();
         }},
        {"Loop, optimise 1, simplify, Loop, two-step", [](Session& s) {
             s.workspace.LoopSubdivide();
             s.workspace.Optimize(1);
             s.workspace.Simplify(0.5f);
             s.workspace.LoopSubdivide();
             s.workspace.TwoStepCorrespondence();
             s.workspace.TwoStepRefine();
         }},
        {"energy function", [](Session& s) { s.workspace.EnergyFunction(); }},
        {"hierarchical subdivision", [](Session& s) { s.workspace.HierarchicalSubdivision(); }},
        {"incremental connection", [](Session& s) { s.workspace.IncrementalConnection(); }},
    };
}

}  // namespace

// Every model through every command: no crash, no hang, no bad read, and a
// sound model (or one left as it was) afterwards, whatever the command made
// of it or refused.
TEST(ImperfectModels, EveryCommandLeavesASoundModel) {
    RegisterProcessingCommands();
    RegisterReconstructionCommands();
    fixtures::DataFolder data({"lpdata50NT.dat"});
    std::vector<Model> models = GeneratedModels();
    for (Model& m : InstalledModels()) models.push_back(m);

    testsupport::BrepCheckOptions sound;
    sound.oppositeMates = true;
    for (const Model& model : models) {
        const std::string path = model.file ? model.obj : data.Write("model.obj", model.obj);
        for (const auto& [name, run] : Commands()) {
            SCOPED_TRACE(model.name + " / " + name);
            platform::ResetHeadlessServices();
            platform::HeadlessDialogs().Reset();
            platform::HeadlessFileDialog().ClearScript();
            testsupport::AssertRecorder asserts;
            std::string console;
            {
                Session session(data);
                ::testing::internal::CaptureStdout();
                session.Import(path);
                CBrepSolid* imported = ModelOf(session.workspace);
                if (imported) {
                    const std::string cloud = CloudOf(imported);
                    for (const char* file : {"Data/bunny.txta", "data/dragon.txta", "data/horse.txta", "Data/box.txta"})
                        data.Write(file, cloud);
                }
                run(session);
                console = ::testing::internal::GetCapturedStdout();
                ASSERT_NE(imported, nullptr) << console.substr(0, 2000);
                CMANBrepElementManager& manager = session.workspace.m_ElementManager;
                EXPECT_EQ(testsupport::CheckManager(manager, sound), "");
            }
            // The Euler operators are never asked for what they refuse.
            for (const testsupport::AssertReport& report : asserts.Reports())
                EXPECT_EQ(report.file.find("ACTEuler"), std::string::npos) << report.file << ":" << report.line;
        }
    }
}
