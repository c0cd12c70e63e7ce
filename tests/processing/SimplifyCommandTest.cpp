// The simplification command on whole models: what it leaves in the scene,
// the face counts it reaches, the shape it keeps, and the models it must
// handle without harm (none, not triangles, IDs that are not list positions,
// degenerate normals and edges).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "interaction/MANCommandManager.h"
#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "model/SceneNode.h"
#include "platform/MessageBox.h"
#include "processing/IASimplifyCommand.h"
#include "processing/IASubLOOPCommand.h"
#include "processing/ProcessingCommands.h"
#include "support/BrepInvariants.h"
#include "support/TestMeshes.h"

using namespace testsupport;

namespace {

struct Scene {
    CMANBrepElementManager manager;
    CMANSceneManager scene;
    CBrepSolid* model = nullptr;

    CSceneGroup* Root() { return scene.GetRoot(); }
    int Children() { return Root()->GetChildren().Size(); }
    CSceneNode* Child(int i) { return Root()->GetChildren().GetAt(i); }
    CBrepSolid* SolidOf(int i) { return static_cast<CSceneLeaf*>(Child(i))->GetSolid(); }
    CBrepSolid* Last() { return SolidOf(Children() - 1); }
};

// Builds the mesh as the model with fresh normals, as an import leaves it.
void Load(Scene& s, IndexedMesh mesh, bool normals = true) {
    ::testing::internal::CaptureStdout();
    s.model = meshes::LoadModel(s.manager, s.scene, mesh);
    ::testing::internal::GetCapturedStdout();
    ASSERT_NE(s.model, nullptr);
    if (normals) s.model->UpdateNormals();
}

// Runs a command on the scene; returns its console output.
std::string Simplify(Scene& s, float ratio, CIASimplifyCommand* command = nullptr) {
    CIASimplifyCommand local;
    CIASimplifyCommand& c = command ? *command : local;
    c.SetElementManager(&s.manager);
    c.SetSceneManager(&s.scene);
    c.SetRatio(ratio);
    ::testing::internal::CaptureStdout();
    c.Execute();
    return ::testing::internal::GetCapturedStdout();
}

int BorderEdges(CBrepSolid* solid) {
    int n = 0;
    for (int i = 0; i < solid->GetEdgeList().Size(); ++i)
        n += !solid->GetEdgeList().GetAt(i)->GetHalfEdge2();
    return n;
}

// Vertices whose faces do not form one fan: the walk around the vertex from
// its half-edge meets fewer corners than the faces hold.
int PinchedVertices(CBrepSolid* solid) {
    std::map<CBrepVertex*, int> corners;
    for (int f = 0; f < solid->GetFaceList().Size(); ++f) {
        CBrepHalfEdge* first =
            solid->GetFaceList().GetAt(f)->GetLoopList().GetAt(0)->GetFirstHalfEdge();
        CBrepHalfEdge* h = first;
        do {
            ++corners[h->GetVertex()];
            h = h->GetNext();
        } while (h != first);
    }
    int pinched = 0;
    for (auto& [v, count] : corners) {
        int met = 0;
        brep::RotateAroundVertex(v->GetHalfEdge(), [&met](CBrepHalfEdge*) {
            ++met;
            return false;
        });
        pinched += met != count;
    }
    return pinched;
}

int EulerCharacteristic(CBrepSolid* solid) {
    return solid->GetVertexList().Size() - solid->GetEdgeList().Size() +
           solid->GetFaceList().Size();
}

BrepCheckOptions Strict() {
    BrepCheckOptions o;
    o.oppositeMates = true;
    o.trianglesOnly = true;
    return o;
}

// ---- Results in the scene ------------------------------------------------

struct RatioCase {
    float ratio;
    int faces;
};

class SimplifyRatio : public ::testing::TestWithParam<RatioCase> {};

TEST_P(SimplifyRatio, RemovesThatShareOfAClosedMeshIntoANewLeaf) {
    // 1000 faces: the menu's "20%", "50%" and "80%" remove (int)(1000 x ratio).
    Scene s;
    Load(s, meshes::TorusGrid(20, 25));
    IndexedMesh before = meshes::ToIndexedMesh(s.model);
    ASSERT_EQ(s.model->GetFaceList().Size(), 1000);

    const std::string out = Simplify(s, GetParam().ratio);

    ASSERT_EQ(s.Children(), 2);
    CBrepSolid* result = s.Last();
    EXPECT_EQ(result->GetFaceList().Size(), GetParam().faces);
    EXPECT_TRUE(BrepIsValid(s.manager, result, Strict()));
    EXPECT_EQ(BorderEdges(result), 0);
    const int v = result->GetVertexList().Size();
    const std::string lines = "sTriangles: " + std::to_string(GetParam().faces) +
                              "\nsVertexes: " + std::to_string(v) +
                              "\nfn.Size(): " + std::to_string(GetParam().faces) + "\n";
    EXPECT_EQ(out.rfind(lines, 0), 0u) << out;

    // The model is hidden and unchanged; the result is shown.
    EXPECT_FALSE(s.Child(0)->IsVisible());
    EXPECT_FALSE(s.model->IsVisible());
    EXPECT_TRUE(s.Child(1)->IsVisible());
    EXPECT_TRUE(result->IsVisible());
    IndexedMesh after = meshes::ToIndexedMesh(s.model);
    ASSERT_EQ(after.corners.Size(), before.corners.Size());
    for (int i = 0; i < before.corners.Size(); ++i)
        EXPECT_EQ(after.corners.GetAt(i), before.corners.GetAt(i));
    for (int i = 0; i < before.positions.Size(); ++i)
        EXPECT_TRUE(after.positions.GetAt(i) == before.positions.GetAt(i));
}

INSTANTIATE_TEST_SUITE_P(MenuEntries, SimplifyRatio,
                         ::testing::Values(RatioCase{0.8f, 200}, RatioCase{0.5f, 500},
                                           RatioCase{0.2f, 800}));

TEST(SimplifyCommand, NoisySphereAtHalfStaysAClosedSphereNearItsSurface) {
    const double amplitude = 0.02;
    Scene s;
    Load(s, meshes::NoisySphere(3, amplitude, 12345));
    const int faces = s.model->GetFaceList().Size();
    Simplify(s, 0.5f);

    CBrepSolid* result = s.Last();
    EXPECT_TRUE(BrepIsValid(s.manager, result, Strict()));
    EXPECT_EQ(result->GetFaceList().Size(), faces / 2);
    EXPECT_EQ(BorderEdges(result), 0);
    EXPECT_EQ(EulerCharacteristic(result), 2);
    for (int i = 0; i < result->GetVertexList().Size(); ++i) {
        const double r = result->GetVertexList().GetAt(i)->GetPosition().Length();
        EXPECT_NEAR(r, 1.0, 2 * amplitude) << "vertex " << i;
    }
}

// Collapses that would fold the surface onto itself or pinch it at a border
// are left out, so every result is a valid half-edge solid of the model's
// Euler characteristic (these meshes gave edges of three and four faces
// before), and a closed model loses exactly the target.
struct ShapeCase {
    std::string name;
    IndexedMesh mesh;
    float ratio;
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class SimplifyKeepsASurface : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(SimplifyKeepsASurface, ResultIsAValidSolidOfTheSameTopology) {
    const ShapeCase& c = GetParam();
    Scene s;
    Load(s, c.mesh);
    const int faces = s.model->GetFaceList().Size();
    const bool closed = BorderEdges(s.model) == 0;
    Simplify(s, c.ratio);

    CBrepSolid* result = s.Last();
    EXPECT_TRUE(BrepIsValid(s.manager, result, Strict()));
    EXPECT_EQ(PinchedVertices(result), 0);
    EXPECT_EQ(EulerCharacteristic(result), EulerCharacteristic(s.model));
    if (closed) {
        EXPECT_EQ(BorderEdges(result), 0);
        EXPECT_EQ(result->GetFaceList().Size(),
                  faces - CIASimplifyCommand::TargetCount(faces, c.ratio));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, SimplifyKeepsASurface,
    ::testing::Values(ShapeCase{"icosphere5_half", meshes::Icosphere(5), 0.5f},
                      ShapeCase{"noisy_sphere4_80", meshes::NoisySphere(4, 0.05, 8), 0.8f},
                      ShapeCase{"torus_80", meshes::TorusGrid(40, 30), 0.8f},
                      ShapeCase{"grid_20", meshes::PlanarGrid(16, 16), 0.2f},
                      ShapeCase{"grid_50", meshes::PlanarGrid(16, 16), 0.5f},
                      ShapeCase{"grid_80", meshes::PlanarGrid(16, 16), 0.8f},
                      ShapeCase{"grid8_80", meshes::PlanarGrid(8, 8), 0.8f},
                      // Every vertex of a strip is on the border: collapsing a
                      // rung would join its two sides at one vertex.
                      ShapeCase{"strip_80", meshes::PlanarGrid(12, 1), 0.8f},
                      ShapeCase{"cylinder_80", meshes::OpenCylinder(16, 8), 0.8f}));

// The Platonic solids through every menu entry: the smallest closed meshes,
// where a collapse easily closes the surface onto itself (a tetrahedron
// collapsed to two faces back to back, which the compaction then halved into
// one open triangle). Every result stays closed with the model's Euler
// characteristic; the tetrahedron itself cannot lose a face.
IndexedMesh TriangulatedCube() {
    IndexedMesh quads = meshes::QuadCube();
    IndexedMesh mesh;
    mesh.positions = quads.positions;
    for (int f = 0; f < quads.cornersPerFace.Size(); ++f) {
        auto c = [&](int k) { return quads.corners.GetAt(4 * f + k); };
        mesh.AddFace({c(0), c(1), c(2)});
        mesh.AddFace({c(0), c(2), c(3)});
    }
    return mesh;
}

TEST(SimplifyCommand, PlatonicSolidsStayClosedThroughEveryEntry) {
    const std::pair<const char*, IndexedMesh> solids[] = {
        {"tetrahedron", meshes::Tetrahedron()},
        {"octahedron", meshes::Octahedron()},
        {"cube", TriangulatedCube()},
        {"icosahedron", meshes::Icosahedron()}};
    for (const auto& [name, mesh] : solids) {
        for (const float ratio : {0.8f, 0.5f, 0.2f}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(ratio));
            Scene s;
            Load(s, mesh);
            const int faces = s.model->GetFaceList().Size();
            Simplify(s, ratio);
            CBrepSolid* result = s.Last();
            ASSERT_NE(result, s.model);
            EXPECT_TRUE(BrepIsValid(s.manager, result, Strict()));
            EXPECT_EQ(BorderEdges(result), 0);
            EXPECT_EQ(EulerCharacteristic(result), 2);
            // Two faces per collapse, at least one collapse, down to four.
            const int target = CIASimplifyCommand::TargetCount(faces, ratio);
            const int wanted = std::max(4, faces - std::max(2, (target + 1) / 2 * 2));
            EXPECT_EQ(result->GetFaceList().Size(), wanted);
        }
    }
}

TEST(SimplifyCommand, SecondRunWorksOnTheHiddenModel) {
    Scene s;
    Load(s, meshes::NoisySphere(2, 0.02, 3));  // 320 faces
    Simplify(s, 0.5f);
    Simplify(s, 0.8f);

    ASSERT_EQ(s.Children(), 3);
    EXPECT_EQ(s.SolidOf(1)->GetFaceList().Size(), 160);
    EXPECT_EQ(s.SolidOf(2)->GetFaceList().Size(), 64);
    EXPECT_FALSE(s.Child(0)->IsVisible());
    EXPECT_TRUE(s.Child(2)->IsVisible());
    EXPECT_TRUE(ManagerIsValid(s.manager));
}

TEST(SimplifyCommand, CreatedByTheFactoryFromItsIdAndInputs) {
    RegisterProcessingCommands();
    CMANCommandManager commands;
    std::unique_ptr<CIACommand> command(commands.CreateCommand(cmd::kSimplify));
    auto* simplify = dynamic_cast<CIASimplifyCommand*>(command.get());
    ASSERT_NE(simplify, nullptr);
    EXPECT_TRUE(simplify->IsUndoable());

    Scene s;
    Load(s, meshes::Icosphere(2));
    CommandInputs inputs;
    inputs.pElementManager = &s.manager;
    inputs.pSceneManager = &s.scene;
    inputs.fRatio = 0.5f;
    CMANCommandManager::GetWireFunction(cmd::kSimplify)(command.get(), inputs);
    EXPECT_EQ(simplify->GetRatio(), 0.5f);
    ::testing::internal::CaptureStdout();
    command->Execute();
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(s.Last()->GetFaceList().Size(), 160);
}

// ---- Models it must leave alone ------------------------------------------

TEST(SimplifyCommand, WithoutAModelNothingHappens) {
    struct Case {
        const char* name;
        void (*arrange)(Scene&);
    };
    const Case cases[] = {
        {"empty scene", [](Scene&) {}},
        {"leaf without solid", [](Scene& s) { s.Root()->AddChild(s.scene.CreateLeaf()); }},
        {"group first",
         [](Scene& s) {
             Load(s, meshes::Tetrahedron());
             CSceneGroup* group = s.scene.CreateGroup();
             s.Root()->GetChildren().RemoveAll();
             s.Root()->AddChild(group);
         }},
    };
    for (const Case& c : cases) {
        Scene s;
        c.arrange(s);
        const int children = s.Children();
        const int solids = s.manager.GetSolidList().Size();
        std::string out;
        EXPECT_NO_THROW(out = Simplify(s, 0.5f)) << c.name;
        EXPECT_EQ(out, "") << c.name;
        EXPECT_EQ(s.Children(), children) << c.name;
        EXPECT_EQ(s.manager.GetSolidList().Size(), solids) << c.name;
        if (children > 0) {
            EXPECT_TRUE(s.Child(0)->IsVisible()) << c.name;
        }
    }
}

TEST(SimplifyCommand, ModelThatIsNotATriangleMeshIsRefusedUnchanged) {
    Scene s;
    Load(s, meshes::QuadCube());
    platform::Headless().Reset();
    const std::string out = Simplify(s, 0.5f);

    ASSERT_EQ(platform::Headless().History().size(), 1u);
    EXPECT_NE(platform::Headless().History()[0].text.find("三角网格"), std::string::npos)
        << platform::Headless().History()[0].text;
    EXPECT_EQ(out.find("sTriangles"), std::string::npos);
    EXPECT_EQ(s.Children(), 1);
    EXPECT_EQ(s.manager.GetSolidList().Size(), 1);
    EXPECT_TRUE(s.Child(0)->IsVisible());
    EXPECT_TRUE(s.model->IsVisible());
    EXPECT_TRUE(ManagerIsValid(s.manager));
    platform::Headless().Reset();
}

TEST(SimplifyCommand, VerticesAreNumberedByTheirPlaceInTheModelsList) {
    // The reference: the mesh alone in a fresh manager, IDs 0..n-1.
    IndexedMesh mesh = meshes::NoisySphere(2, 0.03, 99);
    Scene fresh;
    Load(fresh, mesh);
    CIASimplifyCommand reference;
    Simplify(fresh, 0.5f, &reference);

    // Another solid made first: the model's vertex IDs start far beyond its
    // vertex count, so they cannot serve as indices into its arrays.
    Scene offset;
    IndexedMesh other = meshes::Icosphere(3);
    ::testing::internal::CaptureStdout();
    offset.manager.BuildSolid(other.positions, other.corners, other.cornersPerFace, false);
    ::testing::internal::GetCapturedStdout();
    Load(offset, mesh);
    ASSERT_GT(int(offset.model->GetVertexList().GetAt(0)->GetID()),
              offset.model->GetVertexList().Size());
    CIASimplifyCommand shifted;
    Simplify(offset, 0.5f, &shifted);

    ASSERT_EQ(shifted.GetResultIndices().Size(), reference.GetResultIndices().Size());
    for (int i = 0; i < reference.GetResultIndices().Size(); ++i) {
        EXPECT_EQ(shifted.GetResultIndices().GetAt(i), reference.GetResultIndices().GetAt(i));
    }
    ASSERT_EQ(shifted.GetResultPositions().Size(), reference.GetResultPositions().Size());
    for (int i = 0; i < reference.GetResultPositions().Size(); ++i) {
        EXPECT_TRUE(shifted.GetResultPositions().GetAt(i) ==
                    reference.GetResultPositions().GetAt(i));
    }
    EXPECT_TRUE(BrepIsValid(offset.manager, offset.Last(), Strict()));

    // A vertex list whose order is not the ID order: numbering follows the list.
    Scene reversed;
    Load(reversed, mesh);
    CDSList<CBrepVertex*>& list = reversed.model->GetVertexList();
    CDSList<CBrepVertex*> copy = list;
    for (int i = 0; i < copy.Size(); ++i) list.SetAt(i, copy.GetAt(copy.Size() - 1 - i));
    CIASimplifyCommand backwards;
    Simplify(reversed, 0.5f, &backwards);
    EXPECT_EQ(backwards.GetVertexPositions().GetAt(0).x(),
              float(copy.GetAt(copy.Size() - 1)->GetPosition().x()));
    EXPECT_TRUE(BrepIsValid(reversed.manager, reversed.Last(), Strict()));
    EXPECT_EQ(reversed.Last()->GetFaceList().Size(), 160);
}

TEST(SimplifyCommand, WorksOnAModelRefinedInPlaceByLoopSubdivision) {
    // The refined model's new vertices carry IDs beyond its vertex count,
    // some beyond the hidden copy's as well.
    Scene s;
    Load(s, meshes::NoisySphere(2, 0.02, 5));  // 320 faces
    CIASubLOOPCommand loop;
    loop.SetElementManager(&s.manager);
    loop.SetSceneManager(&s.scene);
    ::testing::internal::CaptureStdout();
    loop.Execute();
    ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(s.SolidOf(0), s.model);
    ASSERT_EQ(s.model->GetFaceList().Size(), 1280);
    s.model->UpdateNormals();

    Simplify(s, 0.5f);
    CBrepSolid* result = s.Last();
    EXPECT_TRUE(BrepIsValid(s.manager, result, Strict()));
    EXPECT_EQ(result->GetFaceList().Size(), 640);
    EXPECT_EQ(EulerCharacteristic(result), 2);
}

TEST(SimplifyCommand, DegenerateBorderEdgesAndZeroNormalsDoNotStopIt) {
    struct Case {
        const char* name;
        IndexedMesh mesh;
        bool normals;
    };
    IndexedMesh pinched = meshes::PlanarGrid(4, 4);
    pinched.positions.SetAt(1, pinched.positions.GetAt(0));  // a border edge of length 0
    const Case cases[] = {
        {"open grid with zero stored normals", meshes::PlanarGrid(4, 4), false},
        {"open grid with a zero-length border edge", pinched, true},
    };
    for (const Case& c : cases) {
        Scene s;
        Load(s, c.mesh, c.normals);
        EXPECT_NO_THROW(Simplify(s, 0.5f)) << c.name;
        ASSERT_EQ(s.Children(), 2) << c.name;
        EXPECT_TRUE(BrepIsValid(s.manager, s.Last(), Strict())) << c.name;
        EXPECT_GT(s.Last()->GetFaceList().Size(), 0) << c.name;
    }
}

}  // namespace
