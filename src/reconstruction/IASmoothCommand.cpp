/*
 * Rebuilds the scene's model as a mesh on a point cloud and holds the Loop eigenstructure table.
 * Execute finds the model and reads the cloud, stopping with the model untouched if either fails.
 * It then normalises mesh and cloud and shows the cloud before Refine runs. Refine projects every
 * cloud point onto the model, lets each face with two or more foot points keep the one nearest its
 * centroid, builds the dual mesh on the kept points and moves its vertices onto their source cloud
 * points. Face marks carry the choice into BuildDualMesh and m_NewVertexSource carries cloud
 * indices into UpdateNewVertices, so these steps must run in that order.
 */
#include "reconstruction/IASmoothCommand.h"

#include <cstdio>
#include <iostream>
#include <map>

#include "interaction/Glint3DView.h"
#include "math/Matrix.h"
#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "platform/DataPath.h"
#include "reconstruction/LoopSurfaceEvaluation.h"
#include "reconstruction/PointCloud.h"
#include "reconstruction/ReconstructionModel.h"

const std::string g_PointSetName = "horse";

CIASmoothCommand::CIASmoothCommand()
    : m_Octree(CPointOctree::kHierarchical), m_Random(std::random_device{}()) {
    // The table is loaded once per command and m_nMaxValence is filled through the reference; a
    // null table is checked by the fitting and by EvaluateLoopSurface.
    m_pEigenStructures = LoadLoopEigenStructure(m_nMaxValence);
}

CIASmoothCommand::~CIASmoothCommand() {
    // The table is freed with the valence count it was loaded with, so the count is cleared only
    // after this call.
    FreeLoopEigenStructure(m_pEigenStructures, m_nMaxValence);
    m_pEigenStructures = nullptr;
    m_nMaxValence = 0;
}

// ---- The run ---------------------------------------------------------------

// The cloud is read before the model is touched, so a missing or empty cloud
// file leaves the model as it was.
void CIASmoothCommand::Execute() {
    m_pSolid = recon::FindModel(m_pSceneManager);
    if (!m_pSolid) return;
    if (!LoadPointCloud()) return;
    NormalizeMesh();
    NormalizePointCloud();
    recon::ShowPointCloud(m_pView, m_Points, recon::CloudDisplay::kAppend);
    Refine();
    m_pSolid->UpdateNormals();
    // The overlay is set only when BuildDualMesh produced a solid; the model itself stays in the
    // scene.
    if (m_pNewSolid && m_pView) m_pView->m_pNewMesh = m_pNewSolid;
}

bool CIASmoothCommand::LoadPointCloud() {
    char path[256];
    // The 256-byte buffer truncates a longer name rather than overflowing.
    std::snprintf(path, sizeof path, "%s%s%s", "Data\\", g_PointSetName.c_str(), ".txta");
    recon::CloudFileOptions options;
    options.pPath = path;
    options.handover = recon::ProjectedHandover::kAppendCloud;
    if (!recon::LoadPointCloud(options, m_Points, m_pView)) return false;
    // The per-point lists are resized only after a successful read, so they match the cloud just
    // read.
    ResetPointLists();
    return true;
}

void CIASmoothCommand::ResetPointLists() {
    const int n = m_Points.Size();
    m_PointFlags.RemoveAll();
    m_PointFlags.SetSize(n);
    m_PointOwner.RemoveAll();
    // Every point starts unowned.
    for (int i = 0; i < n; ++i) m_PointOwner.Add(kNoOwner);
    m_PointDistances.RemoveAll();
    m_PointDistances.SetSize(n);
}

void CIASmoothCommand::NormalizePointCloud() { recon::NormalizePoints(m_Points); }

double CIASmoothCommand::NormalizeMesh() { return recon::NormalizeMesh(m_pSolid); }

void CIASmoothCommand::Refine() {
    // Flags are cleared before each refinement because SelectFacePoints sets a 1 for each cloud
    // point whose foot point a face keeps.
    for (int i = 0; i < m_PointFlags.Size(); ++i) m_PointFlags.SetAt(i, 0);
    CalculateFootPoints(m_pSolid);
    SelectFacePoints(m_pSolid);
    BuildDualMesh();
    UpdateNewVertices();
}

recon::FootPointOptions CIASmoothCommand::FootPointSearch() {
    recon::FootPointOptions search;
    search.k = 3;
    search.rule = recon::HitRule::kFirstAccepting;
    search.bReportCandidates = true;
    search.bFanPolygons = true;
    return search;
}

void CIASmoothCommand::CalculateFootPoints(CBrepSolid* solid) {
    if (!solid || m_Points.Size() == 0) return;
    recon::FootPointPassOptions options;
    options.search = FootPointSearch();
    recon::CalculateFootPoints(solid, m_Points, &m_PointFlags, options, m_Foot,
                               m_pView ? &m_pView->m_ProjectedPoints : nullptr);
}

void CIASmoothCommand::SelectFacePoints(CBrepSolid* solid) {
    if (!solid) return;
    CDSList<CBrepFace*>& faces = solid->GetFaceList();
    for (int f = 0; f < faces.Size(); ++f) {
        CBrepFace* face = faces.GetAt(f);
        face->SetMark(-1);
        CDSList<int>& slots = face->GetPointList();
        // A face with fewer than two foot points keeps mark -1 and so gives no vertex to the dual
        // mesh.
        if (slots.Size() < 2) continue;  // one foot point is not a choice
        const kzVec3d centre = face->ComputeCentroid();
        // Only a strictly smaller distance replaces the best, so on a tie the earlier slot is
        // kept.
        int best = slots.GetAt(0);
        double bestDistance = (m_Foot.footPoints.GetAt(best) - centre).Length();
        for (int i = 1; i < slots.Size(); ++i) {
            const int slot = slots.GetAt(i);
            const double d = (m_Foot.footPoints.GetAt(slot) - centre).Length();
            if (d < bestDistance) {
                best = slot;
                bestDistance = d;
            }
        }
        face->SetMark(best);
        // The slot indexes the foot-point lists; source maps it back to the cloud point, which is
        // flagged as used.
        m_PointFlags.SetAt(m_Foot.source.GetAt(best), 1);
    }
}

// One vertex per choosing face (at its chosen foot point), one face per model
// vertex with at least three choosing faces around it, their vertices in
// ring order and the ring reversed so the new faces turn like the model's.
// A vertex whose ring is not closed (a border) gives no face.
void CIASmoothCommand::BuildDualMesh() {
    if (!m_pSolid || !m_pElementManager) return;
    CDSList<kzVec3d> positions;
    CDSList<int> corners, counts;
    std::map<int, int> vertexOfSlot;  // slot -> 1-based new vertex
    m_NewVertexSource.RemoveAll();
    CDSList<CBrepFace*>& faces = m_pSolid->GetFaceList();
    for (int f = 0; f < faces.Size(); ++f) {
        const int mark = faces.GetAt(f)->GetMark();
        if (mark < 0) continue;
        positions.Add(m_Foot.footPoints.GetAt(mark));
        // Taking the size right after Add makes the numbering 1-based: the first choosing face
        // gets vertex 1.
        vertexOfSlot[mark] = positions.Size();
        m_NewVertexSource.Add(m_Foot.source.GetAt(mark));
    }
    CDSList<CBrepVertex*>& vertices = m_pSolid->GetVertexList();
    for (int i = 0; i < vertices.Size(); ++i) {
        CBrepVertex* v = vertices.GetAt(i);
        std::vector<int> ring;
        // Every marked face was entered into vertexOfSlot above, so this lookup finds an existing
        // entry.
        const brep::RotationEnd end = brep::RotateAroundVertex(v->GetHalfEdge(), [&](CBrepHalfEdge* h) {
            CBrepFace* face = h->GetLoop() ? h->GetLoop()->GetFace() : nullptr;
            if (face && face->GetMark() >= 0) ring.push_back(vertexOfSlot[face->GetMark()]);
            return false;
        });
        // A border vertex gives an open rotation, and fewer than three chosen faces cannot make a
        // polygon.
        if (end != brep::RotationEnd::kClosed || ring.size() < 3) continue;
        for (int corner : ring) corners.Add(corner);
        counts.Add(static_cast<int>(ring.size()));
    }
    m_pNewSolid = m_pElementManager->BuildSolid(positions, corners, counts, true);
    if (!m_pNewSolid) return;
    m_pNewSolid->CheckConsistency();
    m_pNewSolid->UpdateNormals();
}

void CIASmoothCommand::UpdateNewVertices() {
    if (!m_pNewSolid) return;
    CDSList<CBrepVertex*>& vertices = m_pNewSolid->GetVertexList();
    // The i-th vertex of the new solid is paired with the i-th recorded source, stopping at the
    // shorter list.
    for (int i = 0; i < vertices.Size() && i < m_NewVertexSource.Size(); ++i)
        vertices.GetAt(i)->SetPosition(m_Points.GetAt(m_NewVertexSource.GetAt(i)));
    m_pNewSolid->UpdateNormals();
}

// ---- Loop eigenstructure table -------------------------------------------

CLoopEigenStructure** CIASmoothCommand::LoadLoopEigenStructure(int& nMax) {
    std::string error;
    CLoopEigenStructure** table =
        ::LoadLoopEigenStructure(platform::ResolveDataPath(kLoopEigenStructureFile), nMax, &error);
    // The loader's error text is printed, and the null table is returned to the caller.
    if (!table) std::cout << "没有 Loop 特征结构表: " << error << '\n';
    return table;
}

void CIASmoothCommand::FreeLoopEigenStructure(CLoopEigenStructure** table, int nMax) {
    ::FreeLoopEigenStructure(table, nMax);
}

void CIASmoothCommand::PrintLoopEigenStructure(CLoopEigenStructure** table, int nMax) {
    ::PrintLoopEigenStructure(table, nMax);
}

kzVec3d CIASmoothCommand::EvaluateLoopSurface(const kzVec3d* controls, double v, double w, int N,
                                              CMatrix& weights) const {
    const CLoopEigenStructure* record = loopsurface::Record(m_pEigenStructures, m_nMaxValence, N);
    // A valence with no record, including one beyond m_nMaxValence, gives the origin and a 0 x 0
    // weight matrix.
    if (!record) {
        weights.Allocate(0, 0);
        return kzVec3d(0.0, 0.0, 0.0);
    }
    return ::EvaluateLoopSurface(controls, v, w, *record, weights);
}
