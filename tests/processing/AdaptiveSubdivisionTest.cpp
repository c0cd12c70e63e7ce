// Adaptive subdivision through the factory's command 0x4000002, with the
// threshold dialog scripted.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SubdivisionTestUtil.h"
#include "interaction/SubdivisionDLG.h"
#include "platform/DialogResult.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "processing/IASubAdaptiveCommand.h"
#include "support/BrepInvariants.h"

using namespace subdivtest;
namespace meshes = testsupport::meshes;

namespace {

class AdaptiveSubdivision : public ::testing::Test {
protected:
    void SetUp() override {
        platform::HeadlessDialogs().Reset();
        platform::Headless().ClearHistory();
    }
    void TearDown() override { platform::HeadlessDialogs().Reset(); }

    // The next threshold dialog is answered with OK and this value.
    static void AnswerThreshold(float value) {
        platform::HeadlessDialogs().ScriptAs<CSubdivisionDLG>([value](CSubdivisionDLG& dialog) {
            EXPECT_EQ(dialog.m_fMaxArea, 0.0f) << "the dialog opens with 0";
            dialog.m_fMaxArea = value;
            return platform::kIdOk;
        });
    }
    static size_t DialogsShown() { return platform::HeadlessDialogs().History().size(); }

    static testsupport::BrepCheckOptions Triangles() {
        testsupport::BrepCheckOptions options;
        options.oppositeMates = true;
        options.trianglesOnly = true;
        return options;
    }
};

// A small middle triangle V0 V1 V2 (doubled area 1) with one outer triangle
// on each edge, large (doubled area about 20) or small (about 0.5). With the
// threshold 5 the middle face keeps its corners and is cut by the pattern of
// its split edges, which are exactly the edges it shares with large faces.
// Every outer face's ring starts along the shared edge, so the shared edge is
// the first edge its face marks.
IndexedMesh PatternMesh(bool large01, bool large12, bool large20) {
    IndexedMesh m;
    m.AddPosition(0, 0, 0);  // V0
    m.AddPosition(1, 0, 0);  // V1
    m.AddPosition(0, 1, 0);  // V2
    m.positions.Add(large01 ? kzVec3d(0.5, -20, 0) : kzVec3d(0.5, -0.5, 0));
    m.positions.Add(large12 ? kzVec3d(10, 10, 0) : kzVec3d(0.8, 0.8, 0));
    m.positions.Add(large20 ? kzVec3d(-20, 0.5, 0) : kzVec3d(-0.5, 0.5, 0));
    m.AddFace({1, 2, 3});
    m.AddFace({2, 1, 4});
    m.AddFace({3, 2, 5});
    m.AddFace({1, 3, 6});
    return m;
}

struct PatternCase {
    const char* name;
    bool split01, split12, split20;
    // Corners of the middle face's triangles as the table gives them:
    // 0..2 the old corners, 3 M01, 4 M12, 5 M20.
    std::vector<std::vector<int>> triangles;
};
void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.name; }

class AdaptivePatterns : public AdaptiveSubdivision,
                         public ::testing::WithParamInterface<PatternCase> {};

TEST_P(AdaptivePatterns, MiddleFaceIsCutByThePatternOfItsSplitEdges) {
    const PatternCase& c = GetParam();
    IndexedMesh mesh = PatternMesh(c.split01, c.split12, c.split20);
    Workbench bench(mesh);
    AnswerThreshold(5.0f);
    bench.Run(cmd::kSubAdaptive);

    CBrepSolid* result = bench.Model();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(testsupport::BrepIsValid(bench.manager, result, Triangles()));

    // Vertex numbers: the six old vertices, then three per large outer face in
    // face order, the shared edge first.
    int next = 7;
    const int m01 = c.split01 ? (next += 3) - 3 : -1;
    const int m12 = c.split12 ? (next += 3) - 3 : -1;
    const int m20 = c.split20 ? (next += 3) - 3 : -1;
    const int symbol[] = {1, 2, 3, m01, m12, m20};
    ASSERT_EQ(result->GetVertexList().Size(), next - 1);

    IndexedMesh out = meshes::ToIndexedMesh(result);
    ASSERT_GE(out.cornersPerFace.Size(), static_cast<int>(c.triangles.size()));
    for (size_t t = 0; t < c.triangles.size(); ++t) {
        std::vector<int> expected, actual;
        for (int k = 0; k < 3; ++k) {
            expected.push_back(symbol[c.triangles[t][k]]);
            actual.push_back(out.corners.GetAt(static_cast<unsigned>(3 * t + k)));
        }
        EXPECT_EQ(actual, expected) << "triangle " << t;
    }
    const int splits = c.split01 + c.split12 + c.split20;
    // The middle face's triangles, 4 per large outer face, 1 per small one.
    EXPECT_EQ(out.cornersPerFace.Size(),
              static_cast<int>(c.triangles.size()) + 4 * splits + (3 - splits));

    // An old vertex that touches no split edge keeps its place.
    const bool touched[] = {c.split01 || c.split20, c.split01 || c.split12,
                            c.split12 || c.split20, c.split01, c.split12, c.split20};
    for (int v = 0; v < 6; ++v) {
        const kzVec3d before = mesh.positions.GetAt(v);
        const bool kept = (out.positions.GetAt(v) - before).Length() == 0.0;
        EXPECT_EQ(kept, !touched[v]) << "vertex " << v;
    }
}

INSTANTIATE_TEST_SUITE_P(
    AllEight, AdaptivePatterns,
    ::testing::Values(
        PatternCase{"None", false, false, false, {{0, 1, 2}}},
        PatternCase{"V0V1", true, false, false, {{0, 3, 2}, {3, 1, 2}}},
        PatternCase{"V1V2", false, true, false, {{0, 4, 2}, {0, 1, 4}}},
        PatternCase{"V2V0", false, false, true, {{0, 1, 5}, {1, 2, 5}}},
        PatternCase{"V0V1_V1V2", true, true, false, {{3, 1, 4}, {0, 3, 4}, {0, 4, 2}}},
        PatternCase{"V0V1_V2V0", true, false, true, {{0, 3, 5}, {3, 1, 5}, {1, 2, 5}}},
        PatternCase{"V1V2_V2V0", false, true, true, {{2, 5, 4}, {0, 4, 5}, {0, 1, 4}}},
        PatternCase{"All", true, true, true, {{0, 3, 5}, {3, 1, 4}, {4, 2, 5}, {3, 4, 5}}}),
    [](const ::testing::TestParamInfo<PatternCase>& info) { return std::string(info.param.name); });

// The triangle (0,0,0) (2,0,0) (0,1,0) has area 1: it is split when the
// threshold is strictly below the doubled area 2.
TEST_F(AdaptiveSubdivision, ThresholdIsComparedStrictlyWithTheDoubledArea) {
    struct Case { float threshold; int faces; };
    for (const Case& c : {Case{1.9f, 4}, Case{2.0f, 1}, Case{2.1f, 1}, Case{0.0f, 4}}) {
        IndexedMesh mesh;
        mesh.AddPosition(0, 0, 0);
        mesh.AddPosition(2, 0, 0);
        mesh.AddPosition(0, 1, 0);
        mesh.AddFace({1, 2, 3});
        Workbench bench(mesh);
        EXPECT_DOUBLE_EQ(CIASubAdaptiveCommand().GetFaceArea(bench.model->GetFaceList().GetAt(0)), 2.0);
        AnswerThreshold(c.threshold);
        bench.Run(cmd::kSubAdaptive);
        EXPECT_EQ(bench.Model()->GetFaceList().Size(), c.faces) << "threshold " << c.threshold;
    }
}

// With the threshold 0 every face is split and every vertex moves: on a
// closed mesh the positions are those of one Loop step, in another order.
TEST_F(AdaptiveSubdivision, ThresholdZeroGivesLoopPositions) {
    Workbench loop(meshes::NoisySphere(1, 0.25, 3));
    Workbench adaptive(meshes::NoisySphere(1, 0.25, 3));
    loop.Run(cmd::kSubLoop);
    AnswerThreshold(0.0f);
    adaptive.Run(cmd::kSubAdaptive);

    CBrepSolid* result = adaptive.Model();
    EXPECT_EQ(result->GetFaceList().Size(), loop.model->GetFaceList().Size());
    EXPECT_EQ(result->GetEdgeList().Size(), loop.model->GetEdgeList().Size());
    const auto a = Sorted(Positions(loop.model));
    const auto b = Sorted(Positions(result));
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(Near(a[i], b[i])) << i;
    EXPECT_TRUE(testsupport::BrepIsValid(adaptive.manager, result, Triangles()));
}

// Everything is rebuilt: one leaf under a new root, element numbering from 0,
// the hidden copies of earlier Loop steps gone; lights stay.
TEST_F(AdaptiveSubdivision, RebuildsTheModelAsTheOnlySolid) {
    Workbench bench(meshes::Icosahedron());
    bench.Run(cmd::kSubLoop);
    ASSERT_EQ(bench.scene.GetRoot()->GetChildren().Size(), 2);
    const int lights = bench.scene.GetLightList().Size();

    AnswerThreshold(0.0f);
    const std::string out = bench.Run(cmd::kSubAdaptive);

    ASSERT_EQ(bench.scene.GetRoot()->GetChildren().Size(), 1);
    CBrepSolid* result = bench.Model();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetID(), 0xE0000000u);
    EXPECT_EQ(result->GetVertexList().GetAt(0)->GetID(), 0u);
    EXPECT_EQ(bench.manager.GetSolidList().Size(), 1);
    EXPECT_EQ(bench.scene.GetLightList().Size(), lights);
    // 80 faces, 120 edges, 42 vertices after the Loop step; all refined again.
    EXPECT_EQ(result->GetFaceList().Size(), 320);
    EXPECT_EQ(result->GetVertexList().Size(), 42 + 120);
    EXPECT_TRUE(testsupport::ManagerIsValid(bench.manager, Triangles()));
    EXPECT_EQ(CountOf(out, "Number of halfedge: "), 1) << "the builder's report";
    EXPECT_NE(out.find("m_FaceList.Size(): 320\n"), std::string::npos) << "the consistency report:\n"
                                                                       << out;
}

// After a Loop step the element manager also holds the hidden copy, whose
// vertices stand between the model's; numbering by the manager's list would
// leave junk vertices without faces.
TEST_F(AdaptiveSubdivision, NumbersOnlyTheModelsOwnVertices) {
    Workbench bench(meshes::Tetrahedron());
    bench.Run(cmd::kSubLoop);
    ASSERT_GT(bench.manager.GetVertexList().Size(), 10);
    AnswerThreshold(1e9f);  // nothing split: the model comes back as it was
    const auto before = Positions(bench.model);
    bench.Run(cmd::kSubAdaptive);

    CBrepSolid* result = bench.Model();
    ASSERT_EQ(result->GetVertexList().Size(), 10);
    EXPECT_EQ(result->GetFaceList().Size(), 16);
    for (int v = 0; v < 10; ++v) {
        EXPECT_NE(result->GetVertexList().GetAt(v)->GetHalfEdge(), nullptr) << v;
        EXPECT_TRUE(Near(result->GetVertexList().GetAt(v)->GetPosition(), before[v], 0)) << v;
    }
    EXPECT_EQ(EulerCharacteristic(result), 2);
    EXPECT_TRUE(testsupport::BrepIsValid(bench.manager, result, Triangles()));
}

// The rebuilt model keeps its look: every triangle the material of the face
// it was cut from, the texture coordinates as Loop subdivision gives them.
// The second run splits only some edges, so the cut patterns matter too.
TEST_F(AdaptiveSubdivision, TrianglesKeepTheirFacesMaterialAndTextureCoordinates) {
    Workbench bench;
    CMaterial* material = bench.manager.GetMaterialManager().CreateMaterial();
    LoadTexturedSquare(bench, material);
    AnswerThreshold(0.0f);
    bench.Run(cmd::kSubAdaptive);
    CBrepSolid* result = bench.Model();
    ASSERT_EQ(result->GetFaceList().Size(), 8);
    ExpectSquareTexCoords(result);

    // A threshold between the smallest and the largest face: some are split.
    double smallest = 1e9, largest = 0.0;
    for (int f = 0; f < 8; ++f) {
        const double area = CIASubAdaptiveCommand().GetFaceArea(result->GetFaceList().GetAt(f));
        smallest = std::min(smallest, area);
        largest = std::max(largest, area);
    }
    ASSERT_LT(smallest, largest);
    AnswerThreshold(float((smallest + largest) / 2));
    bench.Run(cmd::kSubAdaptive);
    result = bench.Model();
    ASSERT_GT(result->GetFaceList().Size(), 8);
    ASSERT_LT(result->GetFaceList().Size(), 32);
    for (int f = 0; f < result->GetFaceList().Size(); ++f)
        EXPECT_EQ(result->GetFaceList().GetAt(f)->m_Material, material) << "face " << f;
    EXPECT_TRUE(testsupport::BrepIsValid(bench.manager, result, Triangles()));
}

TEST_F(AdaptiveSubdivision, CancelChangesNothing) {
    Workbench bench(meshes::Octahedron());
    CBrepSolid* model = bench.model;
    const auto before = Positions(model);
    const int vertexSlots = bench.manager.GetVertexList().Size();
    platform::HeadlessDialogs().ScriptAs<CSubdivisionDLG>([](CSubdivisionDLG& dialog) {
        dialog.m_fMaxArea = 0.0f;  // typed, then cancelled
        return platform::kIdCancel;
    });
    bench.Run(cmd::kSubAdaptive);

    ASSERT_EQ(DialogsShown(), 1u);
    EXPECT_EQ(platform::HeadlessDialogs().History()[0].dialogId, 143);
    EXPECT_EQ(bench.Model(), model);
    EXPECT_EQ(bench.manager.GetVertexList().Size(), vertexSlots);
    EXPECT_EQ(model->GetFaceList().Size(), 8);
    const auto after = Positions(model);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_TRUE(Near(after[i], before[i], 0));
}

// Open meshes: border vertices next to a split edge take the border mask,
// border edges split at their middle, and the vertex walk never leaves the
// fan through a missing mate.
TEST_F(AdaptiveSubdivision, OpenMeshesUseTheBorderMasks) {
    for (IndexedMesh mesh : {meshes::PlanarGrid(3, 2), meshes::DiscFan(6), meshes::OpenCylinder(5, 2)}) {
        const MeshOracle oracle(mesh);
        Workbench bench(mesh);
        const int v0 = bench.model->GetVertexList().Size();
        const int e0 = bench.model->GetEdgeList().Size();
        const int f0 = bench.model->GetFaceList().Size();
        AnswerThreshold(0.0f);
        bench.Run(cmd::kSubAdaptive);

        CBrepSolid* result = bench.Model();
        ASSERT_EQ(result->GetVertexList().Size(), v0 + e0);
        EXPECT_EQ(result->GetFaceList().Size(), 4 * f0);
        EXPECT_TRUE(testsupport::BrepIsValid(bench.manager, result, Triangles()));
        for (int v = 0; v < v0; ++v) {
            EXPECT_TRUE(Near(result->GetVertexList().GetAt(v)->GetPosition(), oracle.VertexPoint(v)))
                << "vertex " << v;
        }
    }
}

TEST_F(AdaptiveSubdivision, FacesWithMoreThanThreeCornersAreRefused) {
    Workbench bench(meshes::QuadCube());
    CBrepSolid* model = bench.model;
    AnswerThreshold(0.0f);
    bench.Run(cmd::kSubAdaptive);

    EXPECT_EQ(DialogsShown(), 0u) << "refused before asking";
    ASSERT_EQ(platform::Headless().History().size(), 1u);
    EXPECT_EQ(platform::Headless().History()[0].text, CIASubAdaptiveCommand::kNotTrianglesMessage);
    EXPECT_EQ(bench.Model(), model);
    EXPECT_EQ(model->GetFaceList().Size(), 6);
    EXPECT_EQ(bench.manager.GetSolidList().Size(), 1);
}

TEST_F(AdaptiveSubdivision, WithoutAModelNothingIsAsked) {
    Workbench empty;
    AnswerThreshold(0.0f);
    empty.Run(cmd::kSubAdaptive);
    EXPECT_EQ(DialogsShown(), 0u);
    EXPECT_EQ(empty.scene.GetRoot()->GetChildren().Size(), 0);
    EXPECT_EQ(empty.manager.GetSolidList().Size(), 0);
}

}  // namespace
