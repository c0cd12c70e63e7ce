#pragma once
// Edge swapping on a triangle mesh, shared by the mesh-optimisation command
// and the reconstruction commands: the quad around an edge, the two swap
// criteria (curvature-gain priority and the combined geometric test), the
// swap itself and the one-pass sweep.
//
// Names for an edge with half-edges h1 and h2: f1 = h1's face, f2 = h2's
// face; a = start of h1, b = start of h2 (the ends); c = start of h1's
// previous half-edge (f1's corner opposite the edge), d = start of h2's
// previous half-edge (f2's corner). Swapping replaces the edge by c-d and the
// two faces by (a, d, c) and (b, c, d).
//
// Everything here works on closed triangle meshes and declines, without
// touching anything, where the quad is not there: an edge on the border, a
// face that is not a triangle, a quad edge without a face across it, or
// opposite corners that are the same vertex or already joined by an edge
// (the swap would duplicate that edge).
//
//   if (meshops::NeedSwapEdge(e->GetHalfEdge1(), e->GetHalfEdge2()))
//       meshops::SwapEdge(manager, e);          // the new edge, or null
//   double p = meshops::ComputeEdgePriority(e); // > 0: swapping lowers bending

#include <cstdint>
#include <functional>
#include <vector>

#include "math/DSList.h"
#include "math/kzVec3d.h"
#include "model/DSBrepFwd.h"

class CMANBrepElementManager;

namespace meshops {

// The priority of an edge that must not be swapped: an end of valence 3 or
// less, a missing quad, a degenerate would-be triangle.
constexpr double kNoSwapPriority = -10000.0;

struct EdgeQuad {
    CBrepHalfEdge* h1 = nullptr;
    CBrepHalfEdge* h2 = nullptr;
    CBrepFace* f1 = nullptr;
    CBrepFace* f2 = nullptr;
    CBrepVertex* a = nullptr;
    CBrepVertex* b = nullptr;
    CBrepVertex* c = nullptr;
    CBrepVertex* d = nullptr;
};

// Fills the quad of the edge with half-edges h1, h2. False when h1 or h2 is
// missing, they are not the two half-edges of one edge, or f1 and f2 are not
// two different triangles.
bool GetEdgeQuad(CBrepHalfEdge* h1, CBrepHalfEdge* h2, EdgeQuad& quad);
bool GetEdgeQuad(CBrepEdge* e, EdgeQuad& quad);

// The face on the other side of the half-edge's edge, or null on a border.
CBrepFace* FaceAcross(CBrepHalfEdge* h);

// Whether an edge joins u and v (u's fan is walked, both directions at a
// border).
bool AreJoined(CBrepVertex* u, CBrepVertex* v);

// GetEdgeQuad, all four quad edges with a face across, and c, d two distinct
// vertices not joined yet: the swap can be made without breaking the model.
bool IsSwappable(const EdgeQuad& quad);

// Angle between two unit vectors, acos of their dot product clamped to
// [-1, 1] (rounding can put it just outside, where acos has no value).
double AngleBetween(const kzVec3d& x, const kzVec3d& y);

// Squared longest edge over twice the area: 2/sqrt(3) for an equilateral
// triangle, larger the thinner it is; infinite for a zero-area triangle.
double TriangleShapeMeasure(const kzVec3d& p, const kzVec3d& q, const kzVec3d& r);

// The curvature-gain priority: the bending (edge length times the angle
// between the normals of the two faces at the edge), summed over the edge
// and its four quad edges, before the swap minus after it. Recomputes and
// stores the normals of f1, f2 and the four faces across the quad edges, and
// the valences of a and b. kNoSwapPriority where !IsSwappable, for an end of
// valence 3 or less and for a would-be triangle of zero area.
double ComputeEdgePriority(CBrepEdge* e);

// ComputeEdgePriority for many edges of a model that does not change
// between the calls (the first fill of the edge stack): the same values and
// the same normals and valences stored, each computed once per face and per
// vertex instead of once per edge that meets it.
class CEdgePriorityPass {
public:
    double Priority(CBrepEdge* e);

private:
    const kzVec3d& NormalOf(CBrepFace* f);
    int ValenceOf(CBrepVertex* v);

    std::vector<kzVec3d> m_Normals;  // by the ID's index part
    std::vector<char> m_HasNormal;
    std::vector<int> m_Valences;  // -1: not computed yet
};

// The combined criterion of the sweep: valence, fold and projection tests,
// then the shape gain (more than 1.0) or the repair of a sharp fold. False
// where !IsSwappable.
bool NeedSwapEdge(CBrepHalfEdge* he1, CBrepHalfEdge* he2);

// Whether p, moved along n onto the plane through the triangle's centroid,
// falls inside the triangle (the three sub-areas add up to the area within
// 0.0001). n should have unit length; it is used as given.
bool IsProjectionInTriangle(kzVec3d p, const kzVec3d triangle[3], kzVec3d n);

// Swaps e with the Euler operators: the edge, f2 and its loop are killed,
// f1 becomes (b, c, d) and a new face (a, d, c). The new edge's first
// half-edge runs d -> c in the new face. Returns the new edge (the last of the
// manager's edge list), or null when !IsSwappable (nothing changes).
CBrepEdge* SwapEdge(CMANBrepElementManager* manager, CBrepEdge* e);

// The edges whose priority a swap changes, for the new edge e: e itself, its
// four quad edges (h1's next and previous, h2's next and previous), then for
// each quad half-edge in that order the next and the previous edge of its
// mate's face. Quad edges on a border add nothing across them. IDs may repeat.
CDSList<unsigned int> GetEdgesForUpdate(CBrepEdge* e);

// What the sweep writes besides "Current edge number: " for every edge.
enum class SweepLines { kPlain, kWithSwapCount };

// What a sweep's criterion says about one edge: pass it over without a
// console line, keep it, or swap it.
enum class SwapDecision { kPassOver, kKeep, kSwap };

// One sweep over the solid's edge list: n = its size at the start; entry i
// is swapped when NeedSwapEdge says so, and then index i is examined again
// (the swap erased the entry and appended the new edge at the end). Writes
// "Current edge number: " with i for every entry examined, and with
// kWithSwapCount also "The total number of edges swapped: " and
// "The edge num:" after each swap. Returns the number of swaps.
int SwapEdges(CMANBrepElementManager* manager, CBrepSolid* solid, SweepLines lines);
// The same sweep with another criterion; an edge that is passed over gets no
// "Current edge number: " line. A swap the quad does not allow is not made.
int SwapEdges(CMANBrepElementManager* manager, CBrepSolid* solid, SweepLines lines,
              const std::function<SwapDecision(CBrepEdge*)>& decide);

// Whether e can be collapsed without breaking the closed manifold: both
// faces triangles, the four faces across the quad edges there and all six
// faces distinct, and the ends' only common neighbours the two opposite
// corners (the link condition).
bool CanCollapseEdge(CBrepEdge* e);

// Flags, by vertex ID index, the vertices of the solid whose half-edges do
// not all lie in the one fan a turn from the vertex's half-edge walks (two
// cones meeting at a point, say).
std::vector<char> VerticesWithSeveralFans(CBrepSolid* solid);

// Whether e can be contracted by its Euler operators (each face on e absorbs
// a face beside it, then the end `gone` goes into the other end) and leave a
// sound triangle mesh: CanCollapseEdge holds, the four faces beside e are
// triangles (else merged faces stay), and the turn around `gone` from e gets
// back closed through the vertex's own half-edge (at a border the vertex
// kill finds no way round; a second fan would keep pointing at the killed
// vertex). severalFans, from VerticesWithSeveralFans, may be empty.
bool CanContractEdge(CBrepEdge* e, CBrepVertex* gone, const std::vector<char>& severalFans);

// The contraction's Euler operators: the faces of absorb1 and absorb2 each
// absorb the face across them (LKef), then the edge of keep and gone, its
// two half-edges, contracts into keep's start (LKev). Each operator's answer
// is checked; when one refuses after another has run, the merged faces are
// split again (new IDs, the same corners and materials), so a refused
// contraction leaves the model as it was. Call it after CanContractEdge.
bool ContractEdge(CMANBrepElementManager* manager, CBrepSolid* solid, CBrepHalfEdge* absorb1,
                  CBrepHalfEdge* absorb2, CBrepHalfEdge* keep, CBrepHalfEdge* gone);

}  // namespace meshops
