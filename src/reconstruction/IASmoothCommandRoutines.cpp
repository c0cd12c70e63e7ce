// Routines of the hierarchical-subdivision command that its run does not
// use: octree lookups, the triangulation reader, normal estimation, a foot
// point pass that marks what it projects, vertex owners, and face splits.

#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <vector>

#include "interaction/Glint3DView.h"
#include "math/Matrix.h"
#include "model/ACTEuler.h"
#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "model/OCTNODE.h"
#include "model/SceneNode.h"
#include "platform/DataPath.h"
#include "platform/Debug.h"
#include "platform/IntegerScan.h"
#include "platform/RegularFile.h"
#include "platform/FilePtr.h"
#include "reconstruction/IASmoothCommand.h"
#include "reconstruction/MeshRing.h"

namespace {

// Helpers over the cloud m_Points and the model m_pSolid. They descend an octree to the cell
// around a point and find the nearest point in it, and they load a triangle list file into a new
// solid under the scene root. Others estimate normals from the six nearest cloud points, run a
// foot-point pass, assign vertex owners, and split faces into triangles by Euler operations. The
// shared state is m_PointFlags: CalculateModelFootPoints and AssignPointOwners both skip flagged
// points and flag the ones they take, so whichever runs first claims a point.
constexpr double kPi = 3.1415926535;

// Corner vertices of the face's first loop from its first half-edge.
std::vector<CBrepVertex*> LoopCorners(CBrepFace* face) {
    // Stops at a null next, on returning to the first half-edge, or after more than 100000 corners
    // when the walk does not close.
    std::vector<CBrepVertex*> corners;
    if (!face || face->GetLoopList().Size() == 0) return corners;
    CBrepHalfEdge* first = face->GetLoopList().GetAt(0)->GetFirstHalfEdge();
    CBrepHalfEdge* h = first;
    while (h) {
        corners.push_back(h->GetVertex());
        h = h->GetNext();
        if (h == first || corners.size() > 100000) break;
    }
    return corners;
}

std::vector<kzVec3d> Positions(const std::vector<CBrepVertex*>& vertices) {
    std::vector<kzVec3d> positions;
    for (CBrepVertex* v : vertices) positions.push_back(v->GetPosition());
    return positions;
}

// Interior angle at corner i + 1 of the polygon, seen from its neighbours.
double InteriorAngle(const kzVec3d& before, const kzVec3d& at, const kzVec3d& after) {
    // acos of the unit directions' dot product is the turning angle, so the result lies in [0, π]
    // with no sign. A right-angle corner gives dot 0 and π/2, and a straight one gives dot 1 and
    // π.
    kzVec3d a = at - before, b = after - at;
    a.Normalize();
    b.Normalize();
    return kPi - std::acos(a.Dot(b));
}

// Corners 1 .. n - 1 in the order they are examined, as (before, corner,
// after); better(angle, best) decides.
template <class Better>
bool FindCorner(const std::vector<kzVec3d>& p, double start, Better better, int out[3]) {
    // out starts as corners 0, 1, 2, so callers get a usable triple even when false is returned.
    out[0] = 0;
    out[1] = 1;
    out[2] = 2;
    const int n = static_cast<int>(p.size());
    if (n < 3) return false;
    double best = start;
    bool found = false;
    // i runs from 0 to n - 2, so the middle corner b is 1 .. n - 1 and c wraps to 0 at the end;
    // for n = 4 the triples are (0,1,2), (1,2,3) and (2,3,0), and corner 0 is never in the middle.
    for (int i = 0; i + 2 <= n; ++i) {
        const int a = i, b = i + 1, c = (i + 2) % n;
        const double angle = InteriorAngle(p[a], p[b], p[c]);
        // The strict comparison keeps the first of equal angles; if no angle beats start, nothing
        // is found.
        if (better(angle, best)) {
            best = angle;
            out[0] = a;
            out[1] = b;
            out[2] = c;
            found = true;
        }
    }
    return found;
}

}  // namespace

// ---- Octree ------------------------------------------------------------------

void CIASmoothCommand::BuildOctree() { m_Octree.Build(m_Points); }

COCTNODE* CIASmoothCommand::FindOctreeLeaf(kzVec3d p) const {
    COCTNODE* node = m_Octree.GetRoot();
    // Descends at most five levels, each time into the first child whose box holds p. When no
    // child holds it, the node stays the same and that inner node is returned.
    for (int level = 1; node && level <= 5 && !node->IsLeaf(); ++level) {
        for (COCTNODE* child : node->m_pChildren) {
            if (child && CPointOctree::IsPointInNode(p, kzVec3f(child->m_MaxCorner), kzVec3f(child->m_MinCorner))) {
                node = child;
                break;
            }
        }
    }
    return node;
}

kzVec3d CIASmoothCommand::FindNearestPointInLeaf(const COCTNODE* node, const kzVec3d& p) const {
    // An empty cell falls back to its parent once; if that is missing or empty as well, p itself
    // is returned.
    if (node && node->m_Points.Size() == 0) node = node->GetParent();
    if (!node || node->m_Points.Size() == 0) return p;
    const CDSList<kzVec3d>& points = node->m_Points;
    kzVec3d best = points.GetAt(0);
    double bestDistance = (best - p).Length();
    // Linear scan by distance; the first of equal distances wins.
    for (int i = 1; i < points.Size(); ++i) {
        const double d = (points.GetAt(i) - p).Length();
        if (d < bestDistance) {
            best = points.GetAt(i);
            bestDistance = d;
        }
    }
    return best;
}

// ---- Triangulation file ---------------------------------------------------------

bool CIASmoothCommand::LoadTriangulation() {
    // The file holds a triangle count, then three point indices per triangle, each an index into
    // m_Points.
    const std::string path = platform::ResolveDataPath("Data\\result.txt");
    auto fail = [&](const std::string& why) {
        std::cout << "无法由 " << path << " 建立三角网格: " << why << '\n';
        return false;
    };
    // Only a regular file: a FIFO would block the open.
    if (platform::IsOtherThanRegularFile(path)) return fail("不是普通文件（管道、设备或文件夹），未读取");
    platform::FilePtr file(platform::OpenRegularFile(path));
    if (!file) return fail("文件无法打开");
    if (!m_pElementManager || !m_pSceneManager) return fail("没有模型管理器");
    // Numbers are read wide: one beyond the int range is refused as written
    // instead of wrapping into another count or point.
    const platform::ScannedInt scannedCount = platform::ScanInt(file.get(), 0);
    if (scannedCount.result == platform::ScannedInt::kOutOfRange)
        return fail("三角形数 " + scannedCount.text + " 超出范围");
    const int count = scannedCount.value;
    // A count of 0 is accepted and hands BuildSolid empty lists.
    if (scannedCount.result != platform::ScannedInt::kRead || count < 0) return fail("没有三角形数");
    CDSList<int> corners, counts;
    for (int t = 0; t < count; ++t) {
        int index[3];
        for (int& i : index) {
            const platform::ScannedInt scanned = platform::ScanInt(file.get(), 0);
            if (scanned.result == platform::ScannedInt::kOutOfRange)
                return fail("三角形 " + std::to_string(t + 1) + " 中的点号 " + scanned.text + " 超出范围");
            if (scanned.result != platform::ScannedInt::kRead)
                return fail("三角形 " + std::to_string(t + 1) + " 缺失或格式有误");
            i = scanned.value;
        }
        // The indices are range-checked only after all three are read, and each is stored one
        // higher, so the triangle 0 1 2 reaches BuildSolid as 1 2 3.
        for (int i : index) {
            if (i < 0 || i >= m_Points.Size())
                return fail("三角形 " + std::to_string(t + 1) + " 指向点 " + std::to_string(i) +
                            "，超出点云");
            corners.Add(i + 1);
        }
        counts.Add(3);
    }
    CDSList<kzVec3d> positions = m_Points;
    CBrepSolid* solid = m_pElementManager->BuildSolid(positions, corners, counts, false);
    if (!solid) return fail("这些三角形构不成实体");
    // A new scene leaf is made only when BuildSolid succeeds, and it is attached under the scene
    // root.
    CSceneLeaf* leaf = m_pSceneManager->CreateLeaf();
    leaf->SetSolid(solid);
    solid->UpdateNormals();
    m_pSceneManager->GetRoot()->AddChild(leaf);
    return true;
}

// ---- Normals ------------------------------------------------------------------------

kzVec3d CIASmoothCommand::EstimateNormal(const CDSList<kzVec3d>& points, const kzVec3d& centre) {
    // Sums the outer products of each point's offset from centre into a 3×3 scatter matrix. Its
    // eigenvector with the smallest eigenvalue is the direction of least spread, which is the
    // normal of the points' best-fit plane.
    CMatrix scatter(3, 3);
    for (int i = 0; i < points.Size(); ++i) {
        const kzVec3d d = points.GetAt(i) - centre;
        const double c[3] = {d.x(), d.y(), d.z()};
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b) scatter.Set(a, b, scatter.Get(a, b) + c[a] * c[b]);
    }
    double values[3];
    CMatrix vectors(3, 3);
    const int converged = scatter.Jacobi(values, vectors, 60, 1e-6);
    GS_ASSERT(converged);
    int smallest = 0;
    if (values[1] < values[smallest]) smallest = 1;
    if (values[2] < values[smallest]) smallest = 2;
    // The eigenvector is read as column smallest of vectors, and its sign is left as the
    // decomposition gives it, so neighbouring normals may point opposite ways.
    kzVec3d normal(vectors.Get(0, smallest), vectors.Get(1, smallest), vectors.Get(2, smallest));
    if (normal.Length() > 0.0) normal.Normalize();
    return normal;
}

void CIASmoothCommand::EstimateCloudNormals() {
    BuildPointCloudKdTree();
    m_CloudNormals.RemoveAll();
    // The normals are kept at the same indices as m_Points.
    m_CloudNormals.SetSize(m_Points.Size());
    int nearest[6];
    double distances[6];
    for (int i = 0; i < m_Points.Size(); ++i) {
        // Up to six nearest cloud points of each point define its plane.
        const int found = m_CloudTree.Search(m_Points.GetAt(i), 6, nearest, distances);
        CDSList<kzVec3d> neighbours;
        for (int j = 0; j < found; ++j) neighbours.Add(m_Points.GetAt(nearest[j]));
        m_CloudNormals.SetAt(i, EstimateNormal(neighbours, m_Points.GetAt(i)));
    }
    ReleasePointCloudKdTree();
}

// ---- Foot points that mark their points, and vertex owners ---------------------

// Like the run's pass, but it adds to the lists instead of starting them
// afresh and flags every point it projects, so a second call only searches
// the points the first could not place.
void CIASmoothCommand::CalculateModelFootPoints() {
    if (!m_pSolid || m_Points.Size() == 0) return;
    recon::CFootPointEngine engine(FootPointSearch());
    engine.Build(m_pSolid);
    int failures = 0;
    // The loop is bounded by the shorter of m_Points and m_PointFlags.
    for (int i = 0; i < m_Points.Size() && i < m_PointFlags.Size(); ++i) {
        if (m_PointFlags.GetAt(i) != 0) continue;
        const recon::FootPoint hit = engine.Find(m_Points.GetAt(i));
        // A point with no foot point gets distance 0 and stays unflagged, so it counts as a
        // failure and is tried again on a later call.
        if (!hit.pFace) {
            if (i < m_PointDistances.Size()) m_PointDistances.SetAt(i, 0.0);
            ++failures;
            continue;
        }
        m_PointFlags.SetAt(i, 1);
        if (i < m_PointDistances.Size()) m_PointDistances.SetAt(i, hit.distance);
        m_Foot.footPoints.Add(hit.foot);
        m_Foot.faces.Add(hit.pFace);
        m_Foot.source.Add(i);  // the three lists stay indexed together
        // The face records the foot point's index; BuildSeedFace and GatherCandidates read these
        // indices from GetPointList.
        hit.pFace->GetPointList().Add(m_Foot.footPoints.Size() - 1);
        if (m_pView && i < m_pView->m_ProjectedPoints.Size()) m_pView->m_ProjectedPoints.SetAt(i, hit.foot);
    }
    engine.Release();
    std::cout << "Calculate footpoint ok.." << '\n';
    recon::ReportFootPointFailures(failures);
}

// Gives each model vertex the first unflagged point among its eight nearest cloud points, storing
// the vertex ID as owner and flagging the point. Vertices earlier in the list choose first, so a
// point gets at most one owner per call, and a vertex whose neighbours are all taken is reported.
void CIASmoothCommand::AssignPointOwners() {
    if (!m_pSolid) return;
    BuildPointCloudKdTree();
    std::cout << "m_Points.Size()== " << m_Points.Size() << '\n';
    CDSList<CBrepVertex*>& vertices = m_pSolid->GetVertexList();
    int nearest[8];
    double distances[8];
    for (int v = 0; v < vertices.Size(); ++v) {
        CBrepVertex* vertex = vertices.GetAt(v);
        const int found = m_CloudTree.Search(vertex->GetPosition(), 8, nearest, distances);
        bool owned = false;
        for (int j = 0; j < found && !owned; ++j) {
            const int p = nearest[j];
            // Indices beyond the flag list are skipped, like flagged points.
            if (p >= m_PointFlags.Size() || m_PointFlags.GetAt(p) != 0) continue;
            m_PointOwner.SetAt(p, vertex->GetID());
            m_PointFlags.SetAt(p, 1);
            owned = true;
        }
        if (!owned) std::cout << "There still exsits error points..." << '\n';
    }
    ReleasePointCloudKdTree();
    std::cout << "Find init vertex footpoint ok..." << '\n';
}

// Moves each vertex named by a flagged point's owner ID onto that point; a point whose owner is
// kNoOwner, or whose ID finds no vertex, is skipped.
void CIASmoothCommand::MoveOwnersToPoints() {
    if (!m_pElementManager) return;
    for (int i = 0; i < m_Points.Size() && i < m_PointFlags.Size() && i < m_PointOwner.Size(); ++i) {
        if (m_PointFlags.GetAt(i) == 0 || m_PointOwner.GetAt(i) == kNoOwner) continue;
        if (CBrepVertex* v = m_pElementManager->FindVertex(m_PointOwner.GetAt(i))) v->SetPosition(m_Points.GetAt(i));
    }
}

// ---- Face splits ----------------------------------------------------------------------

CBrepVertex* CIASmoothCommand::SplitFaceAtPoint(CBrepFace* face, const kzVec3d& p) {
    // Needs a triangular face. MevInFace hangs a vertex at p off corner 0, and joining that vertex
    // to corners 1 and 2 cuts the triangle into three around it. The vertex is returned, or null
    // when the face is not a triangle or the first step fails.
    CBrepVertex* corners[3];
    const bool triangle = recon::TriangleCorners(face, corners);
    GS_ASSERT(triangle);
    if (!triangle || !m_pElementManager || !face->GetSolid()) return nullptr;
    CACTEuler euler(m_pElementManager);
    const uint32_t solid = face->GetSolid()->GetID(), id = face->GetID();
    uint32_t vertex = 0, newFace = 0;
    if (!euler.MevInFace(solid, id, corners[0]->GetID(), vertex, p)) return nullptr;
    euler.MefByVertices(solid, id, newFace, vertex, corners[1]->GetID());
    euler.MefByVertices(solid, id, newFace, vertex, corners[2]->GetID());
    return m_pElementManager->FindVertex(vertex);
}

bool CIASmoothCommand::FindLargestCorner(const std::vector<kzVec3d>& corners, int out[3]) {
    // Starting from 0 lets any positive angle win.
    return FindCorner(corners, 0.0, [](double angle, double best) { return angle > best; }, out);
}

bool CIASmoothCommand::FindSmallestCorner(const std::vector<kzVec3d>& corners, int out[3]) {
    // Starting from π lets any angle below a straight one win.
    return FindCorner(corners, kPi, [](double angle, double best) { return angle < best; }, out);
}

// A quadrilateral is cut along the diagonal from its largest corner; a larger
// polygon loses its smallest corner, until a triangle is left. When no corner
// is found (all angles degenerate) the cut is made at corner 1, so every
// face ends as triangles.
void CIASmoothCommand::TriangulateFaces(CBrepSolid* solid) {
    if (!solid || !m_pElementManager) return;
    CACTEuler euler(m_pElementManager);
    std::vector<CBrepFace*> faces;
    // The face list is copied first, so only faces that existed before any cut are walked.
    for (int f = 0; f < solid->GetFaceList().Size(); ++f) faces.push_back(solid->GetFaceList().GetAt(f));
    for (CBrepFace* face : faces) {
        for (;;) {
            const std::vector<CBrepVertex*> corners = LoopCorners(face);
            const int n = static_cast<int>(corners.size());
            if (n <= 3) break;
            int k[3];
            uint32_t newFace = 0, a = 0, b = 0;
            if (n == 4) {
                FindLargestCorner(Positions(corners), k);
                // The diagonal runs from the largest corner k[1] to the opposite corner k[0] - 1
                // mod 4; for example, k = (1,2,3) joins corners 0 and 2.
                a = corners[(k[0] + 3) % 4]->GetID();
                b = corners[k[1]]->GetID();
            } else {
                FindSmallestCorner(Positions(corners), k);
                // Joining the neighbours of the smallest corner cuts that corner off as a
                // triangle.
                a = corners[k[0]]->GetID();
                b = corners[k[2]]->GetID();
            }
            // A refused cut ends work on this face and leaves it as it is.
            if (!euler.MefByVertices(solid->GetID(), face->GetID(), newFace, a, b)) break;
        }
    }
    solid->UpdateNormals();
}

// Faces of the new mesh whose mark names a foot point are fanned around it.
// The faces the dual mesh is built with carry no mark (-1) and stay as they
// are.
void CIASmoothCommand::FanFacesAtFootPoints() {
    if (!m_pNewSolid || !m_pElementManager) return;
    CACTEuler euler(m_pElementManager);
    std::vector<CBrepFace*> faces;
    for (int f = 0; f < m_pNewSolid->GetFaceList().Size(); ++f) faces.push_back(m_pNewSolid->GetFaceList().GetAt(f));
    const uint32_t solid = m_pNewSolid->GetID();
    for (CBrepFace* face : faces) {
        const int mark = face->GetMark();
        if (mark < 0 || mark >= m_Foot.footPoints.Size()) continue;
        const std::vector<CBrepVertex*> corners = LoopCorners(face);
        // Triangles are left as they are.
        if (corners.size() <= 3) continue;
        uint32_t centre = 0, newFace = 0;
        // The centre is placed at the marked foot point and joined to corner 0; each later join to
        // corners 1 .. n - 1 adds one more edge from the centre, so n corners get n edges.
        if (!euler.MevInFace(solid, face->GetID(), corners[0]->GetID(), centre, m_Foot.footPoints.GetAt(mark)))
            continue;
        for (size_t i = 1; i < corners.size(); ++i)
            euler.MefByVertices(solid, face->GetID(), newFace, centre, corners[i]->GetID());
    }
    m_pNewSolid->UpdateNormals();
}
