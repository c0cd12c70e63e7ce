#include "interaction/FaceRayIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/DSBrep.h"

namespace {

constexpr int kLeafSize = 8;

double Coordinate(const kzVec3d& p, int k) { return k == 0 ? p.x() : (k == 1 ? p.y() : p.z()); }

double Centre(const double lo[3], const double hi[3], int k) { return 0.5 * (lo[k] + hi[k]); }

}  // namespace

void CFaceRayIndex::Build(CBrepSolid* pSolid) {
    m_Nodes.clear();
    m_Order.clear();
    m_Unbounded.clear();
    m_dExtent = 0.0;
    CDSList<CBrepFace*>& faces = pSolid->GetFaceList();
    std::vector<Box> boxes(faces.Size());
    m_Order.reserve(faces.Size());
    constexpr double kInf = std::numeric_limits<double>::infinity();
    for (int i = 0; i < faces.Size(); ++i) {
        Box& box = boxes[i];
        for (int k = 0; k < 3; ++k) {
            box.lo[k] = kInf;
            box.hi[k] = -kInf;
        }
        bool bFinite = true;
        int nCorners = 0;
        CDSList<CBrepLoop*>& loops = faces.GetAt(i)->GetLoopList();
        for (int l = 0; l < loops.Size(); ++l) {
            CBrepHalfEdge* pFirst = loops.GetAt(l)->GetFirstHalfEdge();
            for (CBrepHalfEdge* h = pFirst; h != nullptr;) {
                const kzVec3d& p = h->GetVertex()->GetPosition();
                for (int k = 0; k < 3; ++k) {
                    const double c = Coordinate(p, k);
                    bFinite = bFinite && std::isfinite(c);
                    box.lo[k] = std::min(box.lo[k], c);
                    box.hi[k] = std::max(box.hi[k], c);
                }
                ++nCorners;
                h = h->GetNext();
                if (h == pFirst) break;
            }
        }
        // Such a face is left to the exact test at every pick rather than
        // let a box without bounds into the tree.
        if (!bFinite || nCorners == 0) {
            m_Unbounded.push_back(i);
            continue;
        }
        for (int k = 0; k < 3; ++k)
            m_dExtent = std::max(m_dExtent, std::max(std::fabs(box.lo[k]), std::fabs(box.hi[k])));
        m_Order.push_back(i);
    }
    if (m_Order.empty()) return;
    m_Nodes.reserve(2 * m_Order.size() / kLeafSize + 2);
    BuildNode(boxes, 0, static_cast<int>(m_Order.size()));
}

// Splits at the median of the box centres along the axis where they spread
// most; the node's left child follows it, the right one comes after the
// left subtree.
int CFaceRayIndex::BuildNode(std::vector<Box>& boxes, int nFirst, int nCount) {
    const int nNode = static_cast<int>(m_Nodes.size());
    m_Nodes.push_back(Node{});
    Box bounds = boxes[m_Order[nFirst]];
    double cLo[3], cHi[3];
    for (int k = 0; k < 3; ++k) cLo[k] = cHi[k] = Centre(bounds.lo, bounds.hi, k);
    for (int i = nFirst; i < nFirst + nCount; ++i) {
        const Box& b = boxes[m_Order[i]];
        for (int k = 0; k < 3; ++k) {
            bounds.lo[k] = std::min(bounds.lo[k], b.lo[k]);
            bounds.hi[k] = std::max(bounds.hi[k], b.hi[k]);
            const double c = Centre(b.lo, b.hi, k);
            cLo[k] = std::min(cLo[k], c);
            cHi[k] = std::max(cHi[k], c);
        }
    }
    m_Nodes[nNode].box = bounds;
    int nAxis = 0;
    for (int k = 1; k < 3; ++k) {
        if (cHi[k] - cLo[k] > cHi[nAxis] - cLo[nAxis]) nAxis = k;
    }
    if (nCount <= kLeafSize || !(cHi[nAxis] > cLo[nAxis])) {
        m_Nodes[nNode].nFirst = nFirst;
        m_Nodes[nNode].nCount = nCount;
        return nNode;
    }
    const int nHalf = nCount / 2;
    std::nth_element(m_Order.begin() + nFirst, m_Order.begin() + nFirst + nHalf, m_Order.begin() + nFirst + nCount,
                     [&](int a, int b) {
                         return Centre(boxes[a].lo, boxes[a].hi, nAxis) < Centre(boxes[b].lo, boxes[b].hi, nAxis);
                     });
    BuildNode(boxes, nFirst, nHalf);
    const int nRight = BuildNode(boxes, nFirst + nHalf, nCount - nHalf);
    m_Nodes[nNode].nRight = nRight;
    m_Nodes[nNode].nCount = 0;
    return nNode;
}

// Slab test against the whole line: the parameter ranges inside each pair of
// widened planes must overlap.
bool CFaceRayIndex::LineMeetsBox(const Box& box, const kzVec3d& eye, const kzVec3d& dir, double dMargin) {
    double tMin = -std::numeric_limits<double>::infinity();
    double tMax = std::numeric_limits<double>::infinity();
    for (int k = 0; k < 3; ++k) {
        const double o = Coordinate(eye, k);
        const double d = Coordinate(dir, k);
        const double lo = box.lo[k] - dMargin;
        const double hi = box.hi[k] + dMargin;
        if (d == 0.0) {
            if (o < lo || o > hi) return false;
            continue;
        }
        double t1 = (lo - o) / d;
        double t2 = (hi - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return false;
    }
    return true;
}

void CFaceRayIndex::FacesNearLine(const kzVec3d& eye, const kzVec3d& dir, double dMargin,
                                  std::vector<int>& out) const {
    out.assign(m_Unbounded.begin(), m_Unbounded.end());
    if (m_Nodes.empty()) return;
    int stack[64];
    int nDepth = 0;
    stack[nDepth++] = 0;
    while (nDepth > 0) {
        const Node& node = m_Nodes[stack[--nDepth]];
        if (!LineMeetsBox(node.box, eye, dir, dMargin)) continue;
        if (node.nCount > 0) {
            out.insert(out.end(), m_Order.begin() + node.nFirst, m_Order.begin() + node.nFirst + node.nCount);
            continue;
        }
        const int nLeft = static_cast<int>(&node - m_Nodes.data()) + 1;
        stack[nDepth++] = node.nRight;
        stack[nDepth++] = nLeft;
    }
    std::sort(out.begin(), out.end());
}
