#pragma once
// A two-step session of its own: a model in its own managers made the scene
// root's first child, a renderer for the overlays, a scratch folder that is
// the current directory (the command reads "Data\bunny.txta" from it), and
// the command wired to all three.
//
// The standard cloud for an icosahedron: its twelve vertices and its twenty
// face centroids pushed out to radius 0.85, which keeps the cloud's bounding
// box the model's, so both normalise alike and every point has a known place.

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "interaction/Glint3DView.h"
#include "math/DSList.h"
#include "math/kzVec3d.h"
#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "platform/CurrentDirectory.h"
#include "platform/HeadlessServices.h"
#include "platform/MessageBox.h"
#include "reconstruction/IAReconstructionSmoothTwoStepCommand.h"
#include "support/BrepInvariants.h"
#include "support/TempFolder.h"
#include "support/TestMeshes.h"

namespace twosteptest {

using testsupport::IndexedMesh;

// The centroids' radius once pushed out: inside the vertices' bounding box.
constexpr double kPushedRadius = 0.85;

inline kzVec3d Centroid(const IndexedMesh& mesh, int face) {
    kzVec3d sum;
    for (int k = 0; k < 3; ++k) sum += mesh.positions.GetAt(mesh.corners.GetAt(3 * face + k) - 1);
    return sum / 3.0;
}

inline kzVec3d Pushed(const kzVec3d& p, double radius = kPushedRadius) {
    return radius / p.Length() * p;
}

// The icosahedron's vertices, then its face centroids pushed out.
inline CDSList<kzVec3d> VerticesAndPushedCentroids(const IndexedMesh& mesh) {
    CDSList<kzVec3d> cloud = mesh.positions;
    for (int f = 0; f < mesh.cornersPerFace.Size(); ++f) cloud.Add(Pushed(Centroid(mesh, f)));
    return cloud;
}

// The text of a cloud file, floats as the file holds them.
inline std::string CloudText(const CDSList<kzVec3d>& points) {
    std::string text = std::to_string(points.Size()) + "\n";
    char line[128];
    for (int i = 0; i < points.Size(); ++i) {
        const kzVec3d& p = points.GetAt(i);
        std::snprintf(line, sizeof line, "%.9g %.9g %.9g\n", p.x(), p.y(), p.z());
        text += line;
    }
    return text;
}

inline testsupport::BrepCheckOptions ClosedTriangles() {
    testsupport::BrepCheckOptions options;
    options.oppositeMates = true;
    options.trianglesOnly = true;
    return options;
}

class Session {
public:
    explicit Session(IndexedMesh mesh = testsupport::meshes::Icosahedron()) : m_Mesh(mesh) {
        ::testing::internal::CaptureStdout();
        solid = testsupport::meshes::LoadModel(manager, scene, mesh);
        ::testing::internal::GetCapturedStdout();
        platform::SetCurrentDirectory(m_Folder.Name());
        platform::ResetHeadlessServices();
        command.SetElementManager(&manager);
        command.SetSceneManager(&scene);
        command.SetView(&view);
    }
    ~Session() { platform::ResetHeadlessServices(); }

    const IndexedMesh& Mesh() const { return m_Mesh; }

    // Writes the cloud file the command reads.
    void WriteCloud(const CDSList<kzVec3d>& points) const {
        m_Folder.Write("Data/bunny.txta", CloudText(points));
    }

    // Runs f with the console captured and returns what it wrote.
    template <class F>
    std::string Quietly(F&& f) {
        ::testing::internal::CaptureStdout();
        f();
        return ::testing::internal::GetCapturedStdout();
    }

    const std::vector<platform::HeadlessMessageBoxes::Shown>& Boxes() const {
        return platform::Headless().History();
    }

    int V() const { return solid->GetVertexList().Size(); }
    int E() const { return solid->GetEdgeList().Size(); }
    int F() const { return solid->GetFaceList().Size(); }

    CMANBrepElementManager manager;
    CMANSceneManager scene;
    CGlint3DView view;
    CBrepSolid* solid = nullptr;
    CIAReconstructionSmoothTwoStepCommand command;

private:
    IndexedMesh m_Mesh;
    fixtures::TempFolder m_Folder;
    platform::CurrentDirectoryGuard m_Guard;
};

}  // namespace twosteptest
