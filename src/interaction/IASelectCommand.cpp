#include "interaction/IASelectCommand.h"

#include <cmath>

#include "interaction/Camera.h"
#include "interaction/IAScreenPoint.h"
#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"

namespace {

constexpr double kPi = 3.1415926535;
constexpr unsigned int kGroupType = 0xC0000000u;

// Calls f(h) for every half-edge of the loop's ring, from its first one.
template <class F>
void ForEachHalfEdge(CBrepLoop* pLoop, F f) {
    CBrepHalfEdge* pFirst = pLoop->GetFirstHalfEdge();
    CBrepHalfEdge* pHalfEdge = pFirst;
    while (pHalfEdge != nullptr) {
        f(pHalfEdge);
        pHalfEdge = pHalfEdge->GetNext();
        if (pHalfEdge == pFirst) break;
    }
}

// Distance from p to the line through origin with direction dir.
double DistanceToRay(const kzVec3d& p, const kzVec3d& origin, const kzVec3d& dir) {
    const double s = (p - origin).Dot(dir) / dir.Dot(dir);
    return (origin + dir * s - p).Length();
}

// Among the candidates measure(h, id, dist) offers for each half-edge of the
// face's loops (false: none for that half-edge), the ID of the one nearest
// the ray; 0 when none comes nearer than the far limit.
template <class Measure>
unsigned int NearestInLoops(CBrepFace* pFace, Measure measure) {
    unsigned int nBest = 0;
    double dBest = 100000.0;
    CDSInlineList<CBrepLoop*>& loops = pFace->GetLoopList();
    for (int i = 0; i < loops.Size(); ++i) {
        ForEachHalfEdge(loops.GetAt(i), [&](CBrepHalfEdge* pHalfEdge) {
            unsigned int nID = 0;
            double d = 0.0;
            if (measure(pHalfEdge, nID, d) && d < dBest) {
                dBest = d;
                nBest = nID;
            }
        });
    }
    return nBest;
}

bool IsZeroLength(const kzVec3d& v) { return !(v.Length() > kzVec3d_zero); }

// Relative slack of the projected-box reject: far above the rounding of the
// cross products the winding test takes, far below any winding it can see.
constexpr double kRejectSlack = 1e-9;

// Whether the line lies clear of every corner's side: all corners project
// (about the eye, across the ray) beyond the same side of the line by more
// than the slack. Such a face has winding zero about the line and no corner
// on it, so the winding test could only say no; it is skipped.
bool IsClearOfRay(CBrepFace* pFace, const CIASelectCommand::RayFrame& frame) {
    // Bits 0-3: every corner so far lies beyond +u, -u, +v, -v.
    unsigned nSides = 0xFu;
    CDSInlineList<CBrepLoop*>& loops = pFace->GetLoopList();
    for (int i = 0; i < loops.Size() && nSides != 0; ++i) {
        ForEachHalfEdge(loops.GetAt(i), [&](CBrepHalfEdge* pHalfEdge) {
            const kzVec3d r = pHalfEdge->GetVertex()->GetPosition() - frame.eye;
            const double u = r.Dot(frame.u);
            const double v = r.Dot(frame.v);
            const double dSlack =
                kRejectSlack * (std::fabs(r.x()) + std::fabs(r.y()) + std::fabs(r.z())) + frame.dMinDistance;
            unsigned nHere = 0;
            if (u > dSlack) nHere |= 1u;
            if (u < -dSlack) nHere |= 2u;
            if (v > dSlack) nHere |= 4u;
            if (v < -dSlack) nHere |= 8u;
            nSides &= nHere;
        });
    }
    return nSides != 0;
}

}  // namespace

CIASelectCommand::RayFrame CIASelectCommand::MakeRayFrame(const kzVec3d& eye, const kzVec3d& dir) {
    RayFrame frame;
    frame.eye = eye;
    kzVec3d w = dir;
    const double dLength = w.Length();
    // A corner nearer the line than this has a zero cross product with the
    // ray in the winding test: four times that, so rounding cannot hide it.
    frame.dMinDistance = dLength > 0 ? 4 * kzVec3d_zero / dLength : 0.0;
    if (!(dLength > kzVec3d_zero) || !std::isfinite(dLength) || !std::isfinite(eye.Length())) {
        frame.bUsable = false;
        return frame;
    }
    w = w * (1.0 / dLength);
    // Any axis not along the ray gives the first direction across it.
    const kzVec3d axis = std::fabs(w.x()) < 0.5 ? kzVec3d(1, 0, 0) : kzVec3d(0, 1, 0);
    frame.u = w.Cross(axis);
    frame.u.Normalize();
    frame.v = w.Cross(frame.u);
    frame.v.Normalize();
    frame.bUsable = true;
    return frame;
}

CIASelectCommand::CIASelectCommand()
    : m_nPickType(kPickSolid),
      m_nPickedID(0),
      m_pCamera(nullptr),
      m_pSceneManager(nullptr),
      m_nScreenX(0),
      m_nScreenY(0),
      m_pPickedFace(nullptr),
      m_bHit(false),
      m_dBestDepth(0.0) {
    m_bUndoable = false;
}

CIASelectCommand::~CIASelectCommand() = default;

kzVec3d CIASelectCommand::ScreenToNearPlane(int x, int y) const {
    return ::ScreenToNearPlane(*m_pCamera, x, y);
}

void CIASelectCommand::ResetPick() {
    m_bHit = false;
    m_nPickedID = 0;
    m_pPickedFace = nullptr;
}

void CIASelectCommand::Execute() {
    m_NearPoint = ScreenToNearPlane(m_nScreenX, m_nScreenY);
    m_RayOrigin = m_pCamera->GetEye();
    ResetPick();
    // One best depth for the whole walk: a nearer solid must win over a
    // farther one, whatever their order in the scene.
    m_dBestDepth = m_pCamera->GetFar();
    if (m_pSceneManager != nullptr) PickInNode(m_pSceneManager->GetRoot());
    switch (m_nPickType) {
        case kPickEdge: SelectEdge(); break;
        case kPickFace: SelectFace(); break;
        case kPickVertex: SelectVertex(); break;
        default: SelectSolid(); break;
    }
}

void CIASelectCommand::PickInNode(CSceneGroup* pGroup) {
    if (pGroup == nullptr || !pGroup->IsVisible()) return;
    CDSList<CSceneNode*>& children = pGroup->GetChildren();
    for (int i = 0; i < children.Size(); ++i) {
        CSceneNode* pNode = children.GetAt(i);
        if (pNode == nullptr) continue;
        if ((pNode->GetID() & 0xF0000000u) == kGroupType) {
            PickInNode(static_cast<CSceneGroup*>(pNode));
        } else {
            PickInLeaf(static_cast<CSceneLeaf*>(pNode));
        }
    }
}

void CIASelectCommand::PickInLeaf(CSceneLeaf* pLeaf) {
    if (!pLeaf->IsVisible()) return;
    CBrepSolid* pSolid = pLeaf->GetSolid();
    if (pSolid != nullptr && pSolid->IsVisible()) PickFace(pSolid);
}

// Winding test: the signed angles that the face's corners subtend about the
// ray add up to 2 pi when the ray passes through a face whose ring runs
// counter-clockwise as seen from the eye.
bool CIASelectCommand::IsFaceUnderRay(CBrepFace* pFace, const kzVec3d& dir) const {
    const kzVec3d& eye = m_RayOrigin;
    double dSum = 0.0;
    bool bThroughCorner = false;
    CDSInlineList<CBrepLoop*>& loops = pFace->GetLoopList();
    for (int i = 0; i < loops.Size() && !bThroughCorner; ++i) {
        ForEachHalfEdge(loops.GetAt(i), [&](CBrepHalfEdge* pHalfEdge) {
            if (bThroughCorner) return;
            const kzVec3d p1 = pHalfEdge->GetVertex()->GetPosition();
            const kzVec3d p2 = pHalfEdge->GetNext()->GetVertex()->GetPosition();
            kzVec3d a = (p1 - eye).Cross(dir);
            kzVec3d b = (p2 - eye).Cross(dir);
            if (IsZeroLength(a) || IsZeroLength(b)) {
                bThroughCorner = true;
                return;
            }
            a.Normalize();
            b.Normalize();
            const double c = a.Dot(b);
            double dAngle = c > 1 ? 0.0 : (c < -1 ? std::acos(-1.0) : std::acos(c));
            if (a.Cross(b).Dot(dir) > 0) dAngle = -dAngle;
            dSum = dSum + dAngle;
        });
        if (bThroughCorner) break;
        const double dError = dSum - 2 * kPi;
        if (dError * dError < 1e-6) return true;
    }
    // A ray through a corner touches the face: it counts when the face is
    // turned towards the eye.
    if (bThroughCorner) return pFace->ComputeNormal().Dot(dir) < 0;
    return false;
}

// Relative widening of the boxes in the index: far more than rounding and
// than the few ulps by which the winding test can see a face from outside
// it, so no face that the test could hit is left out.
constexpr double kIndexMargin = 1e-6;

const CFaceRayIndex* CIASelectCommand::IndexOf(CBrepSolid* pSolid) {
    if (m_pElementManager == nullptr) return nullptr;
    const uint64_t nRevision = m_pElementManager->GetModelRevision();
    if (nRevision != m_nIndexRevision || m_pElementManager != m_pIndexedManager) {
        m_Indexes.clear();
        m_nIndexRevision = nRevision;
        m_pIndexedManager = m_pElementManager;
    }
    for (const auto& indexed : m_Indexes) {
        if (indexed.first == pSolid) return indexed.second.get();
    }
    auto pIndex = std::make_unique<CFaceRayIndex>();
    pIndex->Build(pSolid);
    m_Indexes.emplace_back(pSolid, std::move(pIndex));
    return m_Indexes.back().second.get();
}

void CIASelectCommand::PickFace(CBrepSolid* pSolid) {
    const kzVec3d dir = m_NearPoint - m_RayOrigin;
    kzVec3d camDir = m_pCamera->GetCenter() - m_pCamera->GetEye();
    camDir.Normalize();
    const RayFrame frame = MakeRayFrame(m_RayOrigin, dir);
    CDSList<CBrepFace*>& faces = pSolid->GetFaceList();
    const CFaceRayIndex* pIndex = frame.bUsable ? IndexOf(pSolid) : nullptr;
    if (pIndex == nullptr) {
        for (int i = 0; i < faces.Size(); ++i) TestFace(faces.GetAt(i), dir, camDir, frame);
        return;
    }
    // The faces near the line, in list order, so ties go as in a full walk.
    const double dScale = pIndex->Extent() + std::fabs(m_RayOrigin.x()) + std::fabs(m_RayOrigin.y()) +
                          std::fabs(m_RayOrigin.z());
    const double dMargin = kIndexMargin * dScale + 4 * frame.dMinDistance;
    pIndex->FacesNearLine(m_RayOrigin, dir, dMargin, m_Candidates);
    for (int i : m_Candidates) TestFace(faces.GetAt(i), dir, camDir, frame);
}

void CIASelectCommand::TestFace(CBrepFace* pFace, const kzVec3d& dir, const kzVec3d& camDir,
                                const RayFrame& frame) {
    if (frame.bUsable && IsClearOfRay(pFace, frame)) return;
    if (!IsFaceUnderRay(pFace, dir)) return;
    const kzVec3d normal = pFace->ComputeNormal();
    const kzVec3d centroid = pFace->ComputeCentroid();
    const double t = (centroid - m_RayOrigin).Dot(normal) / dir.Dot(normal);
    const double dDepth = dir.Dot(camDir) * t;
    // Only what lies in front of the near plane can be seen, and so picked.
    if (dDepth >= m_pCamera->GetNear() && dDepth < m_dBestDepth) {
        m_pPickedFace = pFace;
        m_bHit = true;
        m_dBestDepth = dDepth;
    }
}

void CIASelectCommand::SelectFace() {
    m_nPickedID = m_bHit ? m_pPickedFace->GetID() : 0;
}

void CIASelectCommand::SelectSolid() {
    m_nPickedID = m_bHit ? m_pPickedFace->GetSolid()->GetID() : 0;
}

void CIASelectCommand::SelectVertex() {
    m_nPickedID = 0;
    if (!m_bHit) return;
    const kzVec3d& eye = m_RayOrigin;
    const kzVec3d dir = ScreenToNearPlane(m_nScreenX, m_nScreenY) - eye;
    m_nPickedID = NearestInLoops(m_pPickedFace, [&](CBrepHalfEdge* pHalfEdge, unsigned int& nID, double& d) {
        CBrepVertex* pVertex = pHalfEdge->GetVertex();
        d = DistanceToRay(pVertex->GetPosition(), eye, dir);
        nID = pVertex->GetID();
        return true;
    });
}

void CIASelectCommand::SelectEdge() {
    m_nPickedID = 0;
    if (!m_bHit) return;
    const kzVec3d& eye = m_RayOrigin;
    const kzVec3d dir = ScreenToNearPlane(m_nScreenX, m_nScreenY) - eye;
    m_nPickedID = NearestInLoops(m_pPickedFace, [&](CBrepHalfEdge* pHalfEdge, unsigned int& nID, double& d) {
        const kzVec3d a = pHalfEdge->GetVertex()->GetPosition();
        const kzVec3d b = pHalfEdge->GetNext()->GetVertex()->GetPosition();
        const kzVec3d u = b - a;
        const double da = dir.Dot(dir);
        const double db = u.Dot(u);
        const double dc = dir.Dot(u);
        const double dd = dir.Dot(eye - a);
        const double de = u.Dot(eye - a);
        const double s = (dc * dd - da * de) / (dc * dc - da * db);
        const double t = (db * dd - dc * de) / (dc * dc - da * db);
        if (s < 0 || std::isnan(s)) {
            d = DistanceToRay(a, eye, dir);
        } else if (s <= 1) {
            d = ((eye + dir * t) - (a + u * s)).Length();
        } else {
            d = DistanceToRay(b, eye, dir);
        }
        CBrepEdge* pEdge = pHalfEdge->GetEdge();
        if (!pEdge) return false;
        nID = pEdge->GetID();
        return true;
    });
}
