/*
 * Finds, for each point of a cloud, a foot point on a mesh. A kd-tree over the solid's vertices
 * gives the k nearest vertices; the faces around them become candidates; and the point is
 * projected along each candidate's normal onto the plane through its centroid, to be accepted
 * where ProjectToTriangle's area test puts it inside. Under an option, faces with more corners are
 * tested as fans of triangles about their centroid. CFootPointEngine is built on a solid before
 * Find and holds its pointer until Release. CalculateFootPoints runs one engine over a whole
 * cloud, filling parallel result lists and each face's point list, and reports how many points
 * found no face.
 */
#include "reconstruction/FootPointEngine.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "model/DSBrep.h"
#include "reconstruction/MeshRing.h"
#include "reconstruction/RingNeighbourhood.h"

namespace recon {

namespace {

double DoubledArea(const kzVec3d& a, const kzVec3d& b, const kzVec3d& c) {
    // The cross product's length is twice the triangle's area, zero for collinear corners.
    return (b - a).Cross(c - a).Length();
}

// Corner positions of the face's first loop, from its first half-edge.
std::vector<kzVec3d> LoopPositions(CBrepFace* face) {
    std::vector<kzVec3d> positions;
    if (!face || face->GetLoopList().Size() == 0) return positions;
    CBrepHalfEdge* first = face->GetLoopList().GetAt(0)->GetFirstHalfEdge();
    // Follows GetNext back to the first half-edge; a null half-edge or vertex ends the walk early,
    // and the size cap ends a chain that never returns, after 4097 positions.
    for (CBrepHalfEdge* h = first; h && h->GetVertex();) {
        positions.push_back(h->GetVertex()->GetPosition());
        h = h->GetNext();
        if (h == first || positions.size() > 4096) break;
    }
    return positions;
}

}  // namespace

bool ProjectToTriangle(const kzVec3d& q, const kzVec3d corners[3], double tolerance, kzVec3d& weights,
                       double edgeDistances[3]) {
    const kzVec3d& a = corners[0];
    const kzVec3d& b = corners[1];
    const kzVec3d& c = corners[2];
    const double area = DoubledArea(a, b, c);
    const double sa = (b - q).Cross(c - q).Length();
    const double sb = (c - q).Cross(a - q).Length();
    const double sc = (a - q).Cross(b - q).Length();
    // Each weight is the doubled area of the sub-triangle opposite its corner over the whole: with
    // a = (0,0,0), b = (1,0,0), c = (0,1,0) and q = (0.25,0.25,0), the sub-areas 0.5, 0.25 and
    // 0.25 over area 1 give (0.5, 0.25, 0.25).
    weights = kzVec3d(sa / area, sb / area, sc / area);
    // Doubled sub-area over the edge's length is q's distance to that edge's line: 0.5 / sqrt(2),
    // about 0.354, from q to b-c in the example above.
    edgeDistances[0] = sa / (b - c).Length();
    edgeDistances[1] = sb / (c - a).Length();
    edgeDistances[2] = sc / (b - a).Length();
    // A triangle without area contains nothing: its weights are not finite.
    if (!(area > 0.0)) return false;
    // The sub-areas add up to the area only when q is inside, and exceed it outside; the tolerance
    // is absolute, in doubled-area units. Weights and distances are written even when false is
    // returned.
    return std::fabs(sa + sb + sc - area) < tolerance;
}

CFootPointEngine::CFootPointEngine(const FootPointOptions& options) : m_Options(options) {}

void CFootPointEngine::Build(CBrepSolid* solid) {
    m_pSolid = solid;
    m_Tree.BuildFromVertices(solid);
}

void CFootPointEngine::Release() {
    m_Tree.Release();
    m_pSolid = nullptr;
}

FootPoint CFootPointEngine::Find(const kzVec3d& p) const {
    // A negative k gives empty buffers; only the count the search reports is passed on.
    std::vector<int> nearest(std::max(m_Options.k, 0));
    std::vector<double> distances(nearest.size());
    const int found = m_Tree.Search(p, m_Options.k, nearest.data(), distances.data());
    return FindAmong(m_pSolid, p, nearest.data(), found);
}

std::vector<CBrepFace*> CFootPointEngine::CandidateFaces(CBrepSolid* solid, const int* nearest, int k) {
    std::vector<CBrepFace*> faces;
    if (!solid) return faces;
    CDSList<CBrepVertex*>& vertices = solid->GetVertexList();
    // Each face once, in the order met: marked rather than searched for.
    static thread_local VisitMarks marks;
    marks.Begin();
    for (int j = 0; j < k; ++j) {
        if (nearest[j] < 0 || nearest[j] >= vertices.Size()) continue;
        AnyFaceAround(vertices.GetAt(nearest[j]), [&](CBrepFace* face) {
            if (marks.FirstVisit(brep::IndexOf(face->m_ID, brep::kFaceType))) faces.push_back(face);
            return false;
        });
    }
    return faces;
}

FootPoint CFootPointEngine::FindAmong(CBrepSolid* solid, const kzVec3d& p, const int* nearest, int k) const {
    const std::vector<CBrepFace*> candidates = CandidateFaces(solid, nearest, k);
    if (m_Options.bReportCandidates) std::cout << "Adjacent Face size: " << candidates.size() << '\n';

    FootPoint best;
    // Under kSmallestSignedDistance, a face counts only if its signed distance is below this
    // bound, which starts at the option's maximum and drops to each accepted s; the distance is
    // signed, so a point far behind one face beats one just in front of another.
    double bestDistance = m_Options.maxSignedDistance;
    for (CBrepFace* face : candidates) {
        kzVec3d corners[3];
        const bool triangle = TrianglePositions(face, corners);
        std::vector<kzVec3d> polygon;
        // A non-triangle is tried only under bFanPolygons and only with at least four corners;
        // otherwise the next line skips it.
        if (!triangle && m_Options.bFanPolygons) polygon = LoopPositions(face);
        if (!triangle && polygon.size() < 4) continue;
        const kzVec3d centre = face->ComputeCentroid();
        const kzVec3d normal = face->ComputeNormal();
        const double s = (p - centre).Dot(normal);
        // s is the offset along the face normal from the plane through the centroid, and q is p
        // moved back by it onto that plane.
        const kzVec3d q = p - s * normal;
        FootPoint hit;
        bool inside = triangle && ProjectToTriangle(q, corners, m_Options.tolerance, hit.weights, hit.edgeDistances);
        // A polygon accepts the point when one triangle of its fan about the
        // centroid does.
        for (size_t i = 0; !inside && i < polygon.size(); ++i) {
            const kzVec3d fan[3] = {polygon[i], polygon[(i + 1) % polygon.size()], centre};
            inside = ProjectToTriangle(q, fan, m_Options.tolerance, hit.weights, hit.edgeDistances);
        }
        if (!inside) continue;
        // Any accepting face replaces the best unless this check rejects it; kFirstAccepting stops
        // at the first, and the remaining rules keep the last.
        if (m_Options.rule == HitRule::kSmallestSignedDistance && !(s < bestDistance)) continue;
        hit.pFace = face;
        hit.foot = q;
        // distance is the unsigned length from p to q; signedDistance keeps the sign.
        hit.distance = (p - q).Length();
        hit.signedDistance = s;
        best = hit;
        bestDistance = s;
        if (m_Options.rule == HitRule::kFirstAccepting) break;
    }
    return best;
}

void ReportFootPointFailures(int nFailures) {
    std::cout << "There are " << nFailures << "points cannot find projection point.." << '\n';
}

int CalculateFootPoints(CBrepSolid* solid, const CDSList<kzVec3d>& cloud, const CDSList<unsigned char>* flags,
                        const FootPointPassOptions& options, FootPointLists& lists,
                        CDSList<kzVec3d>* projected) {
    lists.footPoints.RemoveAll();
    lists.source.RemoveAll();
    lists.faces.RemoveAll();
    if (!solid) return 0;
    CDSList<CBrepFace*>& faces = solid->GetFaceList();
    // Every face's point list is emptied first, so afterwards it holds only this pass's feet.
    for (int f = 0; f < faces.Size(); ++f) faces.GetAt(f)->GetPointList().RemoveAll();

    CFootPointEngine engine(options.search);
    engine.Build(solid);
    int nFailures = 0;
    for (int i = 0; i < cloud.Size(); ++i) {
        // A nonzero flag excludes the point: it is neither searched for nor counted as a failure;
        // points past the end of the flag list are searched.
        if (flags && i < flags->Size() && flags->GetAt(i) != 0) continue;
        const FootPoint hit = engine.Find(cloud.GetAt(i));
        if (!hit.pFace) {
            ++nFailures;
            continue;
        }
        lists.footPoints.Add(hit.foot);
        lists.source.Add(i);
        lists.faces.Add(hit.pFace);
        // The face stores an index into lists.footPoints, which stays parallel to source and faces
        // with one entry per found foot.
        hit.pFace->GetPointList().Add(lists.footPoints.Size() - 1);
        // projected keeps the cloud's indexing; flagged or unmatched points leave their entries
        // unchanged.
        if (projected && i < projected->Size()) projected->SetAt(i, hit.foot);
    }
    engine.Release();
    std::cout << options.pEndLine << '\n';
    ReportFootPointFailures(nFailures);
    return nFailures;
}

}  // namespace recon
