#include "processing/IASubAdaptiveCommand.h"

#include <cstdint>

#include "interaction/SubdivisionDLG.h"
#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "platform/Debug.h"
#include "platform/DialogResult.h"
#include "platform/MessageBox.h"

const char* const CIASubAdaptiveCommand::kNotTrianglesMessage =
    "自适应细分只适用于三角网格: 模型中有不是三角形的面，"
    "模型保持不变。";

CIASubAdaptiveCommand::CIASubAdaptiveCommand()
    : m_pSolid(nullptr), m_nSplitCount(0), m_fAreaThreshold(0.0f) {}

CIASubAdaptiveCommand::~CIASubAdaptiveCommand() = default;

void CIASubAdaptiveCommand::Execute() {
    m_pSolid = FindModel();
    if (!m_pSolid) return;
    // Checked before the dialog: the pattern table has room for three corners,
    // and a larger face would silently lose the others.
    if (!IsTriangleMesh()) {
        platform::AppMessageBox(kNotTrianglesMessage);
        return;
    }
    CSubdivisionDLG dialog(nullptr);
    if (dialog.DoModal() == platform::kIdCancel) return;
    m_fAreaThreshold = dialog.m_fMaxArea;
    MarkEdgesToSplit();
    Subdivide();
}

bool CIASubAdaptiveCommand::IsTriangleMesh() const {
    CDSList<CBrepFace*>& faces = m_pSolid->GetFaceList();
    for (int f = 0; f < faces.Size(); ++f) {
        CBrepFace* face = faces.GetAt(f);
        if (face->GetLoopList().Size() == 0) return false;
        CBrepHalfEdge* first = face->GetLoopList().GetAt(0)->m_FirstHalfEdge;
        CBrepHalfEdge* h = first;
        for (int corners = 0; corners < 3; ++corners) {
            if (!h || !h->m_Edge) return false;
            h = h->m_Next;
        }
        if (h != first) return false;
    }
    return true;
}

double CIASubAdaptiveCommand::GetFaceArea(CBrepFace* face) {
    CBrepHalfEdge* h0 = face->GetLoopList().GetAt(0)->m_FirstHalfEdge;
    const kzVec3d& p0 = h0->m_Vertex->m_Position;
    const kzVec3d& p1 = h0->m_Next->m_Vertex->m_Position;
    const kzVec3d& p2 = h0->m_Next->m_Next->m_Vertex->m_Position;
    return (p1 - p0).Cross(p2 - p0).Length();
}

void CIASubAdaptiveCommand::NumberVertices() {
    CDSList<CBrepVertex*>& slots = m_pElementManager->GetVertexList();
    m_NumberOfSlot.assign(slots.Size(), 0);
    CDSList<CBrepVertex*>& vertices = m_pSolid->GetVertexList();
    for (int i = 0; i < vertices.Size(); ++i) {
        const uint32_t slot = brep::IndexOf(vertices.GetAt(i)->GetID(), brep::kVertexType);
        if (slot < m_NumberOfSlot.size()) m_NumberOfSlot[slot] = i + 1;
    }
}

int CIASubAdaptiveCommand::VertexNumber(const CBrepVertex* v) const {
    const uint32_t slot = brep::IndexOf(v->GetID(), brep::kVertexType);
    return slot < m_NumberOfSlot.size() ? m_NumberOfSlot[slot] : 0;
}

void CIASubAdaptiveCommand::MarkEdgesToSplit() {
    const int nV = m_pSolid->GetVertexList().Size();
    m_nSplitCount = 0;
    const double threshold = m_fAreaThreshold;
    CDSList<CBrepFace*>& faces = m_pSolid->GetFaceList();
    for (int f = 0; f < faces.Size(); ++f) {
        CBrepFace* face = faces.GetAt(f);
        if (!(threshold < GetFaceArea(face))) continue;
        CBrepHalfEdge* first = face->GetLoopList().GetAt(0)->m_FirstHalfEdge;
        CBrepHalfEdge* h = first;
        do {
            CBrepEdge* e = h->m_Edge;
            if (!e->m_SplitMark) {
                e->m_SplitMark = true;
                e->m_MidpointNumber = nV + m_nSplitCount;
                ++m_nSplitCount;
            }
            h = h->m_Next;
        } while (h != first);
    }
}

namespace {

// A corner of a new triangle: its vertex number and its texture coordinates
// on that triangle's side.
struct Corner {
    int number;
    kzVec2f tex;
};

// What a new triangle takes over from the face it was cut from.
struct TriangleLook {
    CMaterial* material;
    kzVec2f tex[3];
};

struct TriangleLists {
    CDSList<int> corners;
    CDSList<int> counts;
    std::vector<TriangleLook> looks;
    CMaterial* material = nullptr;  // of the face being cut

    void Add(const Corner& a, const Corner& b, const Corner& c) {
        corners.Add(a.number);
        corners.Add(b.number);
        corners.Add(c.number);
        counts.Add(3);
        looks.push_back({material, {a.tex, b.tex, c.tex}});
    }
};

// The new vertex of h's split edge, halfway along it in the picture too.
Corner Middle(const CBrepHalfEdge* h) {
    return {h->m_Edge->m_MidpointNumber + 1, Midpoint(h->m_TexCoord, h->m_Next->m_TexCoord)};
}

// The rebuilt faces keep their old faces' materials, and their corners the
// texture coordinates worked out with the triangles: the builder makes one
// face per triangle, in order, with its ring from the triangle's first corner
// (unless it left a face out, and with it which face is which triangle).
void ApplyLooks(CBrepSolid* solid, const std::vector<TriangleLook>& looks) {
    CDSList<CBrepFace*>& faces = solid->GetFaceList();
    if (faces.Size() != static_cast<int>(looks.size())) return;
    for (int f = 0; f < faces.Size(); ++f) {
        CBrepFace* face = faces.GetAt(f);
        face->m_Material = looks[f].material;
        CBrepHalfEdge* h = face->GetLoopList().GetAt(0)->m_FirstHalfEdge;
        for (int k = 0; k < 3; ++k, h = h->m_Next) h->m_TexCoord = looks[f].tex[k];
    }
}

}  // namespace

void CIASubAdaptiveCommand::Subdivide() {
    NumberVertices();
    CDSList<kzVec3d> positions;
    TriangleLists triangles;

    CDSList<CBrepFace*>& faces = m_pSolid->GetFaceList();
    // Each split edge adds at most one triangle on either side.
    const int most = faces.Size() + 2 * m_nSplitCount;
    triangles.corners.Reserve(3 * most);
    triangles.counts.Reserve(most);
    triangles.looks.reserve(most);
    for (int f = 0; f < faces.Size(); ++f) {
        CBrepFace* face = faces.GetAt(f);
        CBrepHalfEdge* h0 = face->GetLoopList().GetAt(0)->m_FirstHalfEdge;
        CBrepHalfEdge* h1 = h0->m_Next;
        CBrepHalfEdge* h2 = h1->m_Next;
        const Corner v0{VertexNumber(h0->m_Vertex), h0->m_TexCoord};
        const Corner v1{VertexNumber(h1->m_Vertex), h1->m_TexCoord};
        const Corner v2{VertexNumber(h2->m_Vertex), h2->m_TexCoord};
        triangles.material = face->m_Material;
        const int pattern = (h0->m_Edge->m_SplitMark ? 1 : 0) | (h1->m_Edge->m_SplitMark ? 2 : 0) |
                            (h2->m_Edge->m_SplitMark ? 4 : 0);
        switch (pattern) {
            case 0:
                triangles.Add(v0, v1, v2);
                break;
            case 1: {  // V0V1
                const Corner m01 = Middle(h0);
                triangles.Add(v0, m01, v2);
                triangles.Add(m01, v1, v2);
                break;
            }
            case 2: {  // V1V2
                const Corner m12 = Middle(h1);
                triangles.Add(v0, m12, v2);
                triangles.Add(v0, v1, m12);
                break;
            }
            case 4: {  // V2V0
                const Corner m20 = Middle(h2);
                triangles.Add(v0, v1, m20);
                triangles.Add(v1, v2, m20);
                break;
            }
            case 3: {  // V0V1 and V1V2
                const Corner m01 = Middle(h0), m12 = Middle(h1);
                triangles.Add(m01, v1, m12);
                triangles.Add(v0, m01, m12);
                triangles.Add(v0, m12, v2);
                break;
            }
            case 5: {  // V0V1 and V2V0
                const Corner m01 = Middle(h0), m20 = Middle(h2);
                triangles.Add(v0, m01, m20);
                triangles.Add(m01, v1, m20);
                triangles.Add(v1, v2, m20);
                break;
            }
            case 6: {  // V1V2 and V2V0
                const Corner m12 = Middle(h1), m20 = Middle(h2);
                triangles.Add(v2, m20, m12);
                triangles.Add(v0, m12, m20);
                triangles.Add(v0, v1, m12);
                break;
            }
            default: {  // all three
                const Corner m01 = Middle(h0), m12 = Middle(h1), m20 = Middle(h2);
                triangles.Add(v0, m01, m20);
                triangles.Add(m01, v1, m12);
                triangles.Add(m12, v2, m20);
                triangles.Add(m01, m12, m20);
                break;
            }
        }
    }

    // Old vertices move by the Loop masks only when a split edge touches them.
    CDSList<CBrepVertex*>& vertices = m_pSolid->GetVertexList();
    const int nV = vertices.Size();
    positions.SetSize(nV + m_nSplitCount);
    const int maxSteps = 2 * m_pSolid->GetEdgeList().Size();
    // Half-edges the walks met, or -1 when the walk of a vertex with a
    // half-edge failed: every corner is met once when each vertex has one fan.
    int64_t fansWalked = 0;
    for (int i = 0; i < nV; ++i) {
        CBrepVertex* v = vertices.GetAt(i);
        const VertexFan fan = WalkVertexFan(v, maxSteps);
        if (!fan.valid && v->m_HalfEdge) fansWalked = -1;
        if (fan.valid && fansWalked >= 0) fansWalked += fan.outgoing;
        kzVec3d p = v->m_Position;
        if (fan.valid && fan.touchesMarkedEdge) {
            p = fan.border ? BorderVertexPoint(p, fan.borderA->m_Position, fan.borderB->m_Position)
                           : InteriorVertexPoint(p, fan.neighbourSum, fan.valence);
        }
        positions.SetAt(i, p);
    }

    CDSList<CBrepEdge*>& edges = m_pSolid->GetEdgeList();
    for (int i = 0; i < edges.Size(); ++i) {
        CBrepEdge* e = edges.GetAt(i);
        if (!e->m_SplitMark) continue;
        GS_ASSERT(e->m_HalfEdge1);
        if (!e->m_HalfEdge1) continue;
        positions.SetAt(e->m_MidpointNumber, EdgePoint(e));
    }

    const int64_t oldCorners = 3 * int64_t(faces.Size());
    m_pSceneManager->Clear();
    m_pElementManager->Clear();
    m_pSolid = nullptr;
    CBrepSolid* solid =
        m_pElementManager->BuildSolid(positions, triangles.corners, triangles.counts, false);
    if (!solid) return;
    ApplyLooks(solid, triangles.looks);
    // One fan at every old vertex gives one fan at every vertex of the
    // refined mesh: its normals can then be gathered face by face. The
    // builder pairs every half-edge of the triangles with one running the
    // other way or leaves it a border edge of its own, so its edges need no
    // second look for that.
    if (fansWalked == oldCorners)
        solid->UpdateNormalsFaceByFace();
    else
        solid->UpdateNormals();
    solid->CheckConsistency();
    CSceneLeaf* leaf = m_pSceneManager->CreateLeaf();
    leaf->SetSolid(solid);
    m_pSceneManager->GetRoot()->AddChild(leaf);
}
