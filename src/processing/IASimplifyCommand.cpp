// The simplification command: reading the model, the overall run, and the
// compaction of the collapsed arrays into the result mesh. Quadrics and the
// linear algebra are in IASimplifyCommandQuadrics.cpp, the pairs and the
// collapse loop in IASimplifyCommandCollapse.cpp.

#include "processing/IASimplifyCommand.h"

#include <algorithm>
#include <iostream>
#include <string>

#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "model/SceneNode.h"
#include "platform/MessageBox.h"

// Simplifies the scene's model by turning it into flat triangle arrays, reducing them and building
// a new solid from the result. FindModel picks the solid of the root's first child. ExtractMesh
// fills the input members: counts, positions, three corners per face and stored face normals.
// Simplify reads those members, runs the steps on plain vectors and fills the result members.
// Execute calls these in that order, then shows the new solid in a new leaf and hides the model.
// ClearInput resets only the input members; the result members are replaced by each Simplify.
CIASimplifyCommand::CIASimplifyCommand() = default;

CIASimplifyCommand::~CIASimplifyCommand() = default;

CBrepSolid* CIASimplifyCommand::FindModel() const {
    if (!m_pSceneManager) return nullptr;
    CSceneGroup* root = m_pSceneManager->GetRoot();
    // Only the first child is looked at; any later leaves, including earlier results, are ignored.
    if (!root || root->GetChildren().Size() == 0) return nullptr;
    auto* leaf = dynamic_cast<CSceneLeaf*>(root->GetChildren().GetAt(0));
    return leaf ? leaf->GetSolid() : nullptr;
}

void CIASimplifyCommand::Execute() {
    if (!m_pElementManager) return;
    CBrepSolid* model = FindModel();
    if (!model) return;
    if (!ExtractMesh()) return;
    Simplify();

    // One entry of 3 per result face, telling the builder that every face in the index list has
    // three corners.
    CDSList<int> fn;
    fn.SetSize(m_nResultFaceCount);
    for (int i = 0; i < m_nResultFaceCount; ++i) fn.SetAt(i, 3);
    std::cout << "sTriangles: " << m_nResultFaceCount << "\n";
    std::cout << "sVertexes: " << m_nResultVertexCount << "\n";
    std::cout << "fn.Size(): " << fn.Size() << "\n";

    CBrepSolid* result =
        m_pElementManager->BuildSolid(m_ResultPositions, m_ResultIndices, fn, false);
    if (!result) return;  // the builder has said why; the model stays shown
    result->UpdateNormals();

    CSceneGroup* root = m_pSceneManager->GetRoot();
    CSceneLeaf* leaf = m_pSceneManager->CreateLeaf();
    leaf->SetSolid(result);
    root->AddChild(leaf);

    // The model's leaf and its solid are both hidden rather than removed, so FindModel still finds
    // the original on the next run.
    root->GetChildren().GetAt(0)->SetVisible(false);
    model->SetVisible(false);
}

// Called at the start of ExtractMesh and again when it fails, so a refused model never leaves
// partial arrays behind.
void CIASimplifyCommand::ClearInput() {
    m_nVertexCount = 0;
    m_nFaceCount = 0;
    m_VertexPositions.RemoveAll();
    m_FaceVertexIndices.RemoveAll();
    m_pFaceNormals.reset();
}

namespace {

// Position of each of the solid's vertices in its vertex list, looked up by
// element ID; -1 for an ID that names no vertex of the list.
class VertexNumbers {
public:
    // The table is indexed by ID, not by position. For example, IDs 5, 2 and 9 at positions 0, 1
    // and 2 give a table of 10 entries with [5]=0, [2]=1, [9]=2 and -1 elsewhere. An empty list
    // gives an empty table, and a repeated ID keeps its last position.
    explicit VertexNumbers(CDSList<CBrepVertex*>& vertices) : m_Vertices(vertices) {
        uint32_t maxID = 0;
        for (int i = 0; i < vertices.Size(); ++i) {
            if (CBrepVertex* v = vertices.GetAt(i)) maxID = std::max(maxID, v->GetID());
        }
        m_Number.assign(vertices.Size() ? size_t(maxID) + 1 : 0, -1);
        for (int i = 0; i < vertices.Size(); ++i) {
            if (CBrepVertex* v = vertices.GetAt(i)) m_Number[v->GetID()] = i;
        }
    }

    int Of(const CBrepVertex* v) const {
        if (!v || v->GetID() >= m_Number.size()) return -1;
        const int i = m_Number[v->GetID()];
        // A matching ID alone is not enough: the list entry at that position must be the same
        // object. A vertex of another solid that happens to share an ID therefore gets -1.
        return i >= 0 && m_Vertices.GetAt(i) == v ? i : -1;
    }

private:
    CDSList<CBrepVertex*>& m_Vertices;
    std::vector<int> m_Number;
};

// The three corners of a triangle's outer ring, or the reason it has none.
bool TriangleCorners(CBrepFace* face, const VertexNumbers& numbers, int corners[3],
                     std::string* why) {
    // Only the first loop is read; any other loops of the face are not checked.
    CBrepHalfEdge* first = nullptr;
    if (face && face->GetLoopList().Size() > 0 && face->GetLoopList().GetAt(0)) {
        first = face->GetLoopList().GetAt(0)->GetFirstHalfEdge();
    }
    if (!first) {
        *why = "没有角";
        return false;
    }
    CBrepHalfEdge* h = first;
    int count = 0;
    do {
        // The check comes before the write, so a fourth corner is rejected without writing past
        // the end of corners.
        if (count == 3) {
            *why = "多于三个角";
            return false;
        }
        corners[count] = numbers.Of(h->GetVertex());
        if (corners[count] < 0) {
            *why = "用到不在实体中的顶点";
            return false;
        }
        ++count;
        h = h->GetNext();
    } while (h && h != first);
    // A null h means the ring ran out before returning to its start. A closed ring that stopped
    // with fewer than three corners is refused separately.
    if (!h || count != 3) {
        *why = h ? "少于三个角" : "角环没有闭合";
        return false;
    }
    return true;
}

}  // namespace

bool CIASimplifyCommand::ExtractMesh() {
    ClearInput();
    CBrepSolid* model = FindModel();
    if (!model) return false;

    CDSList<CBrepVertex*>& vertices = model->GetVertexList();
    CDSList<CBrepFace*>& faces = model->GetFaceList();
    const int nV = vertices.Size();
    const int nF = faces.Size();
    VertexNumbers numbers(vertices);

    m_pFaceNormals.reset(new kzVec3f[nF]);
    for (int i = 0; i < nF; ++i) {
        CBrepFace* face = faces.GetAt(i);
        int corners[3];
        std::string why;
        if (!TriangleCorners(face, numbers, corners, &why)) {
            ClearInput();
            platform::AppMessageBox("无法简化模型: 面 " + std::to_string(i) + " " +
                                    why + "。简化只适用于三角网格。");
            return false;
        }
        // Corners are appended face by face, so face i owns entries 3i, 3i+1 and 3i+2.
        for (int c : corners) m_FaceVertexIndices.Add(c);
        m_pFaceNormals[i] = kzVec3f(face->GetNormal());
    }
    for (int i = 0; i < nV; ++i) {
        CBrepVertex* v = vertices.GetAt(i);
        // A null entry still gets a position, which keeps vertex numbers equal to positions in the
        // solid's list.
        m_VertexPositions.Add(v ? kzVec3f(v->GetPosition()) : kzVec3f());
    }
    m_nVertexCount = nV;
    m_nFaceCount = nF;
    return true;
}

int CIASimplifyCommand::TargetCount(int nF, float ratio) {
    // Truncates the product, e.g. 1000 faces at 0.8 give 800, and 7 faces at 0.8 give 5.
    return static_cast<int>(static_cast<float>(nF) * ratio);
}

void CIASimplifyCommand::Simplify() {
    const int nV = m_nVertexCount;
    const int nF = m_nFaceCount;
    std::vector<kzVec3f> P(nV);
    for (int i = 0; i < nV; ++i) P[i] = m_VertexPositions.GetAt(i);
    std::vector<int> F(size_t(3) * nF);
    for (int i = 0; i < 3 * nF; ++i) F[i] = m_FaceVertexIndices.GetAt(i);
    const kzVec3f* N = m_pFaceNormals.get();

    CVertexLists corners;
    BuildIncidentCorners(nV, nF, F.data(), corners);
    std::vector<int> B(nV);
    ComputeBoundaryFlags(nV, F.data(), corners, B.data());
    CVertexLists candidates;
    CollectCandidates(nV, F.data(), corners, candidates);

    std::vector<float> Q(size_t(16) * nV);
    {
        std::vector<float> faceQuadrics(size_t(16) * nF);
        ComputeFaceQuadrics(nF, F.data(), P.data(), N, faceQuadrics.data());
        ComputeVertexQuadrics(nV, B.data(), corners, F.data(), P.data(), N, faceQuadrics.data(),
                              Q.data());
    }
    corners = CVertexLists();

    // Every vertex starts as its own root; CollapseEdges sets R[b] = a for each merge.
    std::vector<int> R(nV);
    for (int v = 0; v < nV; ++v) R[v] = v;
    const int target = TargetCount(nF, m_fRatio);
    m_nCollapseCount =
        CollapseEdges(nV, B.data(), candidates, Q.data(), P.data(), R.data(), F.data(), nF, target);

    // CompactMesh appends to these lists, so they must be emptied first.
    m_ResultPositions.RemoveAll();
    m_ResultIndices.RemoveAll();
    CompactMesh(nV, nF, F.data(), P.data(), R.data(), m_ResultPositions, m_ResultIndices,
                &m_nResultFaceCount, &m_nResultVertexCount);
}

void CIASimplifyCommand::CompactMesh(int nV, int nF, const int* F, const kzVec3f* P, int* R,
                                     CDSList<kzVec3d>& positions, CDSList<int>& indices,
                                     int* faceCount, int* vertexCount) {
    // Merge chains: every vertex points straight at the vertex it ended in.
    for (int i = 0; i < nV; ++i) {
        // Finds the root first, then rewrites the chain. For example, R = {0, 0, 1} becomes {0, 0,
        // 0}.
        int r = R[i];
        while (R[r] != r) r = R[r];
        for (int j = i; R[j] != r;) {
            const int next = R[j];
            R[j] = r;
            j = next;
        }
    }

    // A face survives unless two corners merged or an earlier survivor has
    // the same corners in the same turning order: the builder would
    // otherwise give one half-edge two faces. A face of the opposite order
    // is the other side of a sheet and stays. Survivors are bucketed by their
    // smallest corner, rotated to the front, for the duplicate test.
    std::vector<char> keep(nF, 0);
    std::vector<int> used(nV, 0);
    std::vector<int> bucket(nV, -1), nextInBucket(nF, -1);
    // Rotating the smallest corner to the front keeps the turning order. So (7, 3, 5) becomes (3,
    // 5, 7), while (7, 5, 3) becomes (3, 7, 5) and counts as a different face.
    auto rotated = [&](int f, int s[3]) {
        const int c[3] = {R[F[3 * f]], R[F[3 * f + 1]], R[F[3 * f + 2]]};
        const int first = int(std::min_element(c, c + 3) - c);
        for (int k = 0; k < 3; ++k) s[k] = c[(first + k) % 3];
    };
    for (int f = 0; f < nF; ++f) {
        int s[3];
        rotated(f, s);
        if (s[0] == s[1] || s[1] == s[2] || s[2] == s[0]) continue;
        bool duplicate = false;
        // Only kept faces with the same smallest corner are compared, so each test scans one short
        // chain.
        for (int g = bucket[s[0]]; g >= 0 && !duplicate; g = nextInBucket[g]) {
            int t[3];
            rotated(g, t);
            duplicate = t[1] == s[1] && t[2] == s[2];
        }
        if (duplicate) continue;
        nextInBucket[f] = bucket[s[0]];
        bucket[s[0]] = f;
        keep[f] = 1;
        // Only corners of kept faces are marked, so a vertex left only in dropped faces gets no
        // new number.
        used[s[0]] = used[s[1]] = used[s[2]] = 1;
    }

    std::vector<int> newIndex(nV, -1);
    int vertices = 0;
    for (int i = 0; i < nV; ++i) {
        if (!used[i]) continue;
        newIndex[i] = vertices++;
        positions.Add(kzVec3d(P[i]));
    }
    int faces = 0;
    for (int f = 0; f < nF; ++f) {
        if (!keep[f]) continue;
        // newIndex is 0-based, and the +1 gives the builder 1-based corners.
        for (int k = 0; k < 3; ++k) indices.Add(newIndex[R[F[3 * f + k]]] + 1);
        ++faces;
    }
    *faceCount = faces;
    *vertexCount = vertices;
}
