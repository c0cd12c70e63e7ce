// One frame of the renderer on the headless OpenGL surface (Mesa llvmpipe):
// a closed torus of about 100k triangles, 800 x 600, in each draw mode, from
// the kept vertex arrays and, for comparison in the same run, walked in
// immediate mode as before; the peer is a bare glDrawArrays of the same
// triangles and edges. Then a million faces: the default mode while the
// camera orbits, and the first frame after a change of the model, which
// rebuilds the arrays.
//
// Each timed frame ends with glFinish, so the rasteriser's work is counted.
// Run with freed memory kept for reuse:
//   GLIBC_TUNABLES=glibc.malloc.hugetlb=1:glibc.malloc.mmap_max=0:glibc.malloc.trim_threshold=1000000000000

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

#include "interaction/Glint3DView.h"
#include "interaction/Workspace.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "platform/EGLOffscreenSurface.h"
#include "support/QuietStdout.h"
#include "support/TestMeshes.h"

namespace {

using testsupport::QuietStdout;

struct Scene {
    std::unique_ptr<platform::EGLOffscreenSurface> surface;
    CGlint3DView view;
    CWorkspace workspace;
    int faces = 0;

    bool Make(int nu, int nv)
    {
        surface = platform::EGLOffscreenSurface::Create(800, 600);
        if (!surface || view.CreateContext(surface.get()) != 0)
            return false;
        workspace.SetView(&view);
        view.InitGL();
        view.Resize(0, 0, 800, 600);
        QuietStdout quiet;
        testsupport::IndexedMesh mesh = testsupport::meshes::TorusGrid(nu, nv);
        CBrepSolid* solid = workspace.m_ElementManager.BuildSolidWithMaterial(
            mesh.positions, mesh.corners, mesh.cornersPerFace, false);
        if (!solid)
            return false;
        solid->UpdateNormals();
        CSceneLeaf* leaf = workspace.m_SceneManager.CreateLeaf();
        leaf->SetSolid(solid);
        workspace.GetRoot()->AddChild(leaf);
        faces = solid->GetFaceList().Size();
        view.GetCamera()->SetLookAt(kzVec3d(3, 2, 3), kzVec3d(0, 0, 0), kzVec3d(0, 1, 0));
        return true;
    }

    void Frame()
    {
        view.Render();
        view.MakeCurrent();
        glFinish();
        view.ReleaseCurrent();
    }
};

// Resident memory of the process, in MB.
double ResidentMB()
{
    std::ifstream statm("/proc/self/statm");
    double pages = 0;
    double resident = 0;
    statm >> pages >> resident;
    return resident * 4096.0 / 1e6;
}

// range(0): the flag word (0x8 shaded with face normals, 0x2000 with vertex
// normals, 0xC the default shaded + wireframe, 0x4 wireframe, 0x200 points);
// range(1): 1 from the kept arrays, 0 walked in immediate mode.
void BM_RenderFrame(benchmark::State& state)
{
    Scene scene;
    if (!scene.Make(224, 224)) {
        state.SkipWithError("no offscreen OpenGL surface");
        return;
    }
    scene.view.SetFlags(static_cast<uint32_t>(state.range(0)));
    scene.view.SetDrawArrays(state.range(1) != 0);
    scene.Frame();  // first frame untimed: driver warm-up, arrays built
    for (auto _ : state)
        scene.Frame();
    state.counters["faces"] = scene.faces;
    state.counters["faces/s"] =
        benchmark::Counter(scene.faces, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["array_MB"] = static_cast<double>(scene.view.GetDrawArraysBytes()) / 1e6;
}

BENCHMARK(BM_RenderFrame)
    ->ArgsProduct({{0x8, 0x2000, 0xC, 0x4, 0x200}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// A million faces (708 x 708 x 2) in the default mode, the camera a step
// further round the model each frame, as the orbit tool turns it.
void BM_OrbitMillionFaces(benchmark::State& state)
{
    Scene scene;
    if (!scene.Make(708, 708)) {
        state.SkipWithError("no offscreen OpenGL surface");
        return;
    }
    scene.view.SetDrawArrays(state.range(0) != 0);
    // The model and the context alone, then with the arrays of the first frame.
    state.counters["rss_model_MB"] = ResidentMB();
    scene.Frame();
    state.counters["rss_frame_MB"] = ResidentMB();
    double angle = 0;
    for (auto _ : state) {
        angle += 0.05;
        scene.view.GetCamera()->SetLookAt(kzVec3d(4.2 * std::cos(angle), 2, 4.2 * std::sin(angle)),
                                          kzVec3d(0, 0, 0), kzVec3d(0, 1, 0));
        scene.Frame();
    }
    state.counters["faces"] = scene.faces;
    state.counters["frames/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["array_MB"] = static_cast<double>(scene.view.GetDrawArraysBytes()) / 1e6;
}

// Real time: the rasteriser's threads do most of the work.
BENCHMARK(BM_OrbitMillionFaces)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// The first frame after a change of the model (a move step, a command):
// the arrays of a million faces are built again, then drawn.
void BM_FirstFrameAfterChange(benchmark::State& state)
{
    Scene scene;
    if (!scene.Make(708, 708)) {
        state.SkipWithError("no offscreen OpenGL surface");
        return;
    }
    scene.Frame();
    for (auto _ : state) {
        scene.workspace.m_ElementManager.NoteModelChange();
        scene.Frame();
    }
    state.counters["faces"] = scene.faces;
}

BENCHMARK(BM_FirstFrameAfterChange)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The peer of the frame: the same triangles with their vertex normals, and
// the same edges, from client-side vertex arrays in two glDrawArrays calls,
// under the matrices and lights the view's last frame left in the context.
// It is the floor for any way of sending this model to OpenGL 1.1.
void BM_BareDrawArrays(benchmark::State& state)
{
    Scene scene;
    const int n = static_cast<int>(state.range(0));
    if (!scene.Make(n, n)) {
        state.SkipWithError("no offscreen OpenGL surface");
        return;
    }
    scene.view.SetFlags(0xC);
    scene.Frame();
    std::vector<float> triangles, normals, lines;
    CBrepSolid* solid = static_cast<CSceneLeaf*>(scene.workspace.GetRoot()->GetChildren().GetAt(0))->GetSolid();
    auto put = [](std::vector<float>& to, const kzVec3d& p) {
        to.insert(to.end(), {static_cast<float>(p.x()), static_cast<float>(p.y()), static_cast<float>(p.z())});
    };
    for (int i = 0; i < solid->GetFaceList().Size(); ++i) {
        CBrepHalfEdge* h = solid->GetFaceList().GetAt(i)->GetLoopList().GetAt(0)->GetFirstHalfEdge();
        for (int k = 0; k < 3; ++k, h = h->GetNext()) {
            put(triangles, h->GetVertex()->GetPosition());
            put(normals, h->GetVertex()->GetNormal());
        }
    }
    for (int i = 0; i < solid->GetEdgeList().Size(); ++i) {
        CBrepHalfEdge* h = solid->GetEdgeList().GetAt(i)->GetHalfEdge1();
        put(lines, h->GetVertex()->GetPosition());
        put(lines, h->GetNext()->GetVertex()->GetPosition());
    }
    scene.view.MakeCurrent();
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnable(GL_LIGHTING);
        glEnableClientState(GL_NORMAL_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, triangles.data());
        glNormalPointer(GL_FLOAT, 0, normals.data());
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size() / 3));
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisable(GL_LIGHTING);
        glColor3f(0.5f, 0.7f, 0.4f);
        glVertexPointer(3, GL_FLOAT, 0, lines.data());
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size() / 3));
        glDisableClientState(GL_VERTEX_ARRAY);
        glFinish();
    }
    scene.view.ReleaseCurrent();
    state.counters["faces"] = scene.faces;
}

// range(0): the torus's quads around each way (224: 100k faces, 708: a million).
BENCHMARK(BM_BareDrawArrays)->Arg(224)->Arg(708)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
