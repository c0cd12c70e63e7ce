/*
 * Builds a bounding-box tree over one solid's faces and answers which faces a widened line may
 * meet. Build takes each face's box from its loop corners, orders the finite boxes by the Z-order
 * code of their centres with a radix sort, packs runs of eight into leaf boxes and unites pairs
 * level by level up to one root. FacesNearLine walks that tree from the root with a slab test and
 * adds the faces of every leaf it reaches to the faces set aside as unbounded. Positions and boxes
 * are taken at build time, so Build must run again after the solid changes.
 */
#include "interaction/FaceRayIndex.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "model/DSBrep.h"

namespace {

// Faces per leaf box; the last leaf takes the remainder, e.g. 20 bounded faces give leaves of 8, 8
// and 4.
constexpr size_t kLeafSize = 8;
// Ten bits per axis make a 30-bit code, which fits in the upper 32 bits of each sort key.
constexpr int kMortonBits = 10;  // per axis

double Coordinate(const kzVec3d& p, int k) { return k == 0 ? p.x() : (k == 1 ? p.y() : p.z()); }

// The bits of v spread to every third place.
uint32_t Spread(uint32_t v) {
    // Each step moves groups of bits further apart and masks away all but the wanted places; for v
    // below 1024, e.g. v = 3 (bits 0 and 1) ends as 9 (bits 0 and 3).
    v = (v | (v << 16)) & 0x030000FFu;
    v = (v | (v << 8)) & 0x0300F00Fu;
    v = (v | (v << 4)) & 0x030C30C3u;
    v = (v | (v << 2)) & 0x09249249u;
    return v;
}

// Sorts (code << 32 | position) keys by their 30-bit codes, three passes of
// ten bits.
void SortByCode(std::vector<uint64_t>& keys) {
    // Least-significant-digit radix sort with one counting pass per ten-bit digit from bit 32
    // upward; each pass is stable, so after the third the keys follow the whole code and equal
    // codes keep their input order, which is ascending face position.
    std::vector<uint64_t> spare(keys.size());
    for (int shift = 32; shift < 32 + 3 * kMortonBits; shift += kMortonBits) {
        // Counts sit one slot up so that, after the prefix sums, counts[d] is the first output
        // slot of digit d: digit 0 starts at slot 0, digit 1 right after all the zeros.
        std::vector<size_t> counts((size_t{1} << kMortonBits) + 1, 0);
        for (uint64_t key : keys) ++counts[((key >> shift) & 0x3FF) + 1];
        for (size_t b = 1; b < counts.size(); ++b) counts[b] += counts[b - 1];
        for (uint64_t key : keys) spare[counts[(key >> shift) & 0x3FF]++] = key;
        // Three swaps leave the last pass's output in keys.
        keys.swap(spare);
    }
}

}  // namespace

void CFaceRayIndex::Unite(Box& into, const Box& box) {
    for (int k = 0; k < 3; ++k) {
        into.lo[k] = std::min(into.lo[k], box.lo[k]);
        into.hi[k] = std::max(into.hi[k], box.hi[k]);
    }
}

void CFaceRayIndex::Build(CBrepSolid* pSolid) {
    // Everything is cleared first, so a solid without faces leaves an empty tree and FacesNearLine
    // then answers an empty list.
    m_Order.clear();
    m_Levels.clear();
    m_Unbounded.clear();
    m_dExtent = 0.0;
    CDSList<CBrepFace*>& faces = pSolid->GetFaceList();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // lo at +infinity and hi at -infinity: uniting this box with any other leaves the other
    // unchanged, so every accumulation starts from it.
    const Box empty{{kInf, kInf, kInf}, {-kInf, -kInf, -kInf}};
    std::vector<Box> boxes(faces.Size(), empty);
    std::vector<int> bounded;
    bounded.reserve(faces.Size());
    Box centres = empty;
    for (int i = 0; i < faces.Size(); ++i) {
        Box& box = boxes[i];
        bool bFinite = true;
        int nCorners = 0;
        CDSInlineList<CBrepLoop*>& loops = faces.GetAt(i)->GetLoopList();
        for (int l = 0; l < loops.Size(); ++l) {
            CBrepHalfEdge* pFirst = loops.GetAt(l)->GetFirstHalfEdge();
            // The ring is walked until it comes back to its first half-edge or a next pointer is
            // null.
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
        // m_dExtent grows with the largest absolute coordinate of any finite box; centres bounds
        // only the box midpoints, the grid the Z-order code is taken on.
        for (int k = 0; k < 3; ++k) {
            m_dExtent = std::max(m_dExtent, std::max(std::fabs(box.lo[k]), std::fabs(box.hi[k])));
            const double c = 0.5 * (box.lo[k] + box.hi[k]);
            centres.lo[k] = std::min(centres.lo[k], c);
            centres.hi[k] = std::max(centres.hi[k], c);
        }
        bounded.push_back(i);
    }
    // With no finite face the tree stays empty and only m_Unbounded is reported.
    if (bounded.empty()) return;

    // Box centres on a 1024^3 grid over their bounds, in Z order.
    std::vector<uint64_t> keys(bounded.size());
    const double dCells = static_cast<double>((1u << kMortonBits) - 1);
    for (size_t j = 0; j < bounded.size(); ++j) {
        const Box& box = boxes[bounded[j]];
        uint32_t code = 0;
        for (int k = 0; k < 3; ++k) {
            const double span = centres.hi[k] - centres.lo[k];
            // t places the centre within the centres' range, 0 at its low end and 1 at its high;
            // an axis on which all centres agree gets 0. E.g. t = 0.5 gives cell 511 after scaling
            // by 1023 and truncating.
            const double t = span > 0 ? (0.5 * (box.lo[k] + box.hi[k]) - centres.lo[k]) / span : 0.0;
            const uint32_t cell = static_cast<uint32_t>(std::clamp(t, 0.0, 1.0) * dCells);
            // Axis k goes to bit k of each three-bit group, x lowest.
            code |= Spread(cell) << k;
        }
        // The face position rides in the low 32 bits so the sort carries it along with its code.
        keys[j] = (static_cast<uint64_t>(code) << 32) | static_cast<uint32_t>(bounded[j]);
    }
    SortByCode(keys);
    m_Order.resize(keys.size());
    for (size_t j = 0; j < keys.size(); ++j) m_Order[j] = static_cast<int>(keys[j] & 0xFFFFFFFFu);

    std::vector<Box> level((m_Order.size() + kLeafSize - 1) / kLeafSize, empty);
    // Leaf j unites the boxes at order positions 8j to 8j + 7.
    for (size_t j = 0; j < m_Order.size(); ++j) Unite(level[j / kLeafSize], boxes[m_Order[j]]);
    m_Levels.push_back(std::move(level));
    // Each level halves the one below, rounding up: e.g. 3 leaves give 2 boxes and then the root,
    // where the loop stops.
    while (m_Levels.back().size() > 1) {
        const std::vector<Box>& below = m_Levels.back();
        std::vector<Box> above((below.size() + 1) / 2, empty);
        for (size_t j = 0; j < below.size(); ++j) Unite(above[j / 2], below[j]);
        m_Levels.push_back(std::move(above));
    }
}

// Slab test against the whole line: the parameter ranges inside each pair of
// widened planes must overlap.
bool CFaceRayIndex::LineMeetsBox(const Box& box, const kzVec3d& eye, const kzVec3d& dir, double dMargin) {
    // t runs over the whole line, so a box behind the eye counts as met too.
    double tMin = -std::numeric_limits<double>::infinity();
    double tMax = std::numeric_limits<double>::infinity();
    for (int k = 0; k < 3; ++k) {
        const double o = Coordinate(eye, k);
        const double d = Coordinate(dir, k);
        const double lo = box.lo[k] - dMargin;
        const double hi = box.hi[k] + dMargin;
        // A line parallel to a slab meets the box only if its origin lies between the slab's
        // planes, which is tested by position instead of dividing by zero.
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
    // Unbounded faces are listed unconditionally; the final sort mixes them in with the rest.
    out.assign(m_Unbounded.begin(), m_Unbounded.end());
    if (m_Levels.empty()) return;
    // Depth-first from the root: (level, box) pairs still to look at.
    std::vector<std::pair<int, size_t>> pending;
    pending.emplace_back(static_cast<int>(m_Levels.size()) - 1, 0);
    while (!pending.empty()) {
        const auto [nLevel, nBox] = pending.back();
        pending.pop_back();
        if (!LineMeetsBox(m_Levels[nLevel][nBox], eye, dir, dMargin)) continue;
        if (nLevel == 0) {
            const size_t first = nBox * kLeafSize;
            // The last leaf may hold fewer than eight faces.
            const size_t last = std::min(first + kLeafSize, m_Order.size());
            out.insert(out.end(), m_Order.begin() + first, m_Order.begin() + last);
            continue;
        }
        const std::vector<Box>& below = m_Levels[nLevel - 1];
        // The right child is pushed first so the left is taken next, and only if it exists: an odd
        // level leaves its last parent one child. E.g. with levels of 3, 2 and 1 boxes, middle box
        // 1 has only leaf 2 below it.
        if (2 * nBox + 1 < below.size()) pending.emplace_back(nLevel - 1, 2 * nBox + 1);
        pending.emplace_back(nLevel - 1, 2 * nBox);
    }
    // Leaves come out in Z order, not list order, so the sort is what gives ascending positions.
    std::sort(out.begin(), out.end());
}
