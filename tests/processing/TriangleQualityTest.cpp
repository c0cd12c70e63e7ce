// The triangle-quality command: normalisation of the model, and the shape
// measure of each edge's two triangles before and after a flip.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "processing/IATriangleQualityCommand.h"
#include "processing/MeshSwapRoutines.h"
#include "support/TestMeshes.h"
#include "RefineFixture.h"

using refinetest::Fingerprint;
using refinetest::Model;
using namespace testsupport::meshes;

// An equilateral triangle of side 2 gives 1/sin 60° = 2/sqrt 3 ≈ 1.1547.
TEST(TriangleQuality, MeasureOfAnEquilateralTriangleIsOneOverSinSixty) {
    const double measure = meshops::TriangleShapeMeasure(kzVec3d(0, 0, 0), kzVec3d(2, 0, 0),
                                                         kzVec3d(1, std::sqrt(3.0), 0));
    EXPECT_NEAR(measure, 1 / std::sin(std::acos(-1.0) / 3), 1e-12);
    EXPECT_NEAR(measure, 1.1547, 1e-4);
}

// PlanarGrid(1, 1) is one square cut into two triangles, giving 5 edges of which only the diagonal
// is inner. Flipping the diagonal gives congruent triangles, so before and after are both 4.
TEST(TriangleQuality, UnitSquareMeasuresFourBeforeAndAfterTheFlip) {
    Model model(PlanarGrid(1, 1));
    int inner = 0;
    for (int i = 0; i < model.E(); ++i) {
        CIATriangleQualityCommand::EdgeQuality quality;
        const bool measured = CIATriangleQualityCommand::ComputeEdgeQuality(model.Edge(i), quality);
        // Only the diagonal has two triangles; a border edge has no measure.
        EXPECT_EQ(measured, model.Edge(i)->GetHalfEdge2() != nullptr);
        if (!measured) continue;
        ++inner;
        EXPECT_DOUBLE_EQ(quality.before, 4.0);
        EXPECT_DOUBLE_EQ(quality.after, 4.0);
    }
    // Only one edge of the square is measured.
    EXPECT_EQ(inner, 1);
}

// ComputeEdgeQuality must leave the topology fingerprint and every vertex position bit-identical.
// Its only effect is to make every face normal unit length again.
TEST(TriangleQuality, ComputeEdgeQualityOnlyRefreshesTheFaceNormals) {
    Model model(NoisySphere(2, 0.2, 8));
    CIATriangleQualityCommand command;
    command.SetSceneManager(&model.scene);
    // The normals are zeroed so that a refresh shows up as unit length afterwards.
    for (int i = 0; i < model.F(); ++i) model.solid->GetFaceList().GetAt(i)->GetNormal() = kzVec3d(0, 0, 0);
    // Execute normalises; measure after it, on the normalised model.
    ::testing::internal::CaptureStdout();
    command.Execute();
    ::testing::internal::GetCapturedStdout();
    // The fingerprint is taken after Execute, so only ComputeEdgeQuality's own changes are
    // compared.
    const std::string before = Fingerprint(model.manager, model.solid);
    std::vector<kzVec3d> positions;
    for (int i = 0; i < model.V(); ++i) positions.push_back(model.Vertex(i)->GetPosition());
    command.ComputeEdgeQuality();
    EXPECT_EQ(Fingerprint(model.manager, model.solid), before);
    for (int i = 0; i < model.V(); ++i) {
        // Exact comparison: not even rounding drift in the positions is allowed.
        EXPECT_EQ(model.Vertex(i)->GetPosition().x(), positions[i].x());
        EXPECT_EQ(model.Vertex(i)->GetPosition().y(), positions[i].y());
        EXPECT_EQ(model.Vertex(i)->GetPosition().z(), positions[i].z());
    }
    for (int i = 0; i < model.F(); ++i)
        EXPECT_NEAR(model.solid->GetFaceList().GetAt(i)->GetNormal().Length(), 1.0, 1e-12);
}

// The sphere is scaled by 7 and moved by (3, -2, 10). Execute must centre the bounding box at the
// origin (lo + hi ≈ 0 on each axis) and scale the longest extent to 2, that is to [-1, 1].
TEST(TriangleQuality, ExecuteNormalisesTheModelIntoTheUnitBox) {
    testsupport::IndexedMesh mesh = NoisySphere(2, 0.2, 8);
    for (int i = 0; i < mesh.positions.Size(); ++i)
        mesh.positions.SetAt(i, mesh.positions.GetAt(i) * 7.0 + kzVec3d(3, -2, 10));
    Model model(mesh);
    CIATriangleQualityCommand command;
    command.SetSceneManager(&model.scene);
    command.Execute();
    // Execute picks up the solid of the scene's first leaf.
    EXPECT_EQ(command.GetSolid(), model.solid);
    double lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
    for (int i = 0; i < model.V(); ++i) {
        const kzVec3d p = model.Vertex(i)->GetPosition();
        const double c[3] = {p.x(), p.y(), p.z()};
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], c[k]);
            hi[k] = std::max(hi[k], c[k]);
        }
    }
    double largest = 0;
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(lo[k] + hi[k], 0.0, 1e-6);
        largest = std::max(largest, hi[k] - lo[k]);
    }
    EXPECT_NEAR(largest, 2.0, 1e-6);
}

// Execute with no scene manager, then with an empty root, must leave the solid null.
// ComputeEdgeQuality without a solid must simply return.
TEST(TriangleQuality, WithoutAModelDoesNothing) {
    CMANSceneManager scene;
    CIATriangleQualityCommand command;
    command.Execute();  // no scene manager
    command.SetSceneManager(&scene);
    command.Execute();  // no child under the root
    EXPECT_EQ(command.GetSolid(), nullptr);
    command.ComputeEdgeQuality();
}
