#pragma once
// Foot points of cloud points on a triangle model: the orthogonal
// projection of a point onto the plane of a model triangle, accepted when it
// falls inside that triangle. The candidate triangles are those around the
// k model vertices nearest to the point (kd-tree over the vertex positions).
//
// The fitting commands differ in k, in which accepting triangle wins and in
// the tolerance of the inside test: those are the options. Faces that are
// not triangles (unless searched as fans), and triangles without area, are
// never candidates; the ring walks turn back at a border.
//
//   CFootPointEngine engine(options);
//   engine.Build(solid);                 // tree over the positions of now
//   recon::FootPoint hit = engine.Find(p);
//   engine.Release();

#include <vector>

#include "math/DSList.h"
#include "math/kzVec3d.h"
#include "model/DSBrepFwd.h"
#include "reconstruction/KdTree.h"

namespace recon {

enum class HitRule {
    kFirstAccepting,          // the first candidate in ring order that accepts
    kSmallestSignedDistance,  // of the accepting ones, the smallest (p - c).n
};

struct FootPointOptions {
    int k = 3;  // nearest vertices whose faces are candidates
    HitRule rule = HitRule::kFirstAccepting;
    // |Sa + Sb + Sc - A| below this (doubled areas) counts as inside.
    double tolerance = 1e-4;
    // The signed-distance rule takes no face at or beyond this distance.
    double maxSignedDistance = 100.0;
    // Writes "Adjacent Face size: " with the candidate count per point.
    bool bReportCandidates = false;
    // A face with more than three corners is searched as the fan of
    // triangles (corner i, corner i + 1, centroid); otherwise only triangles
    // are candidates.
    bool bFanPolygons = false;
};

struct FootPoint {
    CBrepFace* pFace = nullptr;  // null: no foot point
    kzVec3d foot;                // in the face's plane, inside the triangle
    kzVec3d weights;             // barycentric weights of the face's corners 0, 1, 2
    double distance = 0.0;       // |p - foot|
    double signedDistance = 0.0; // (p - centroid) . unit normal
    // Distances of the foot to the lines of the edges opposite corners 0, 1, 2.
    double edgeDistances[3] = {0.0, 0.0, 0.0};
};

// The projection-and-inside test of q (a point in the triangle's plane)
// against corners a, b, c. Always writes the weights (Sa/A, Sb/A, Sc/A) and
// the edge distances (Sa/|b-c|, Sb/|c-a|, Sc/|b-a|).
bool ProjectToTriangle(const kzVec3d& q, const kzVec3d corners[3], double tolerance, kzVec3d& weights,
                       double edgeDistances[3]);

class CFootPointEngine {
public:
    explicit CFootPointEngine(const FootPointOptions& options = FootPointOptions());

    const FootPointOptions& Options() const { return m_Options; }

    // The kd-tree over the solid's vertex positions as they are now.
    void Build(CBrepSolid* solid);
    void Release();

    // The foot point of p among the faces around its nearest vertices
    // (Build first; without a tree nothing is found).
    FootPoint Find(const kzVec3d& p) const;
    // The same with the nearest vertices given (indices into the solid's
    // vertex list, nearest first).
    FootPoint FindAmong(CBrepSolid* solid, const kzVec3d& p, const int* nearest, int k) const;

    // Candidate faces: around each nearest vertex in ring order, each once.
    static std::vector<CBrepFace*> CandidateFaces(CBrepSolid* solid, const int* nearest, int k);

private:
    FootPointOptions m_Options;
    CBrepSolid* m_pSolid = nullptr;
    CKdTree m_Tree;
};

// The foot-point pass of the incremental-connection, two-step and
// hierarchical-subdivision commands: the three lists, indexed together.
struct FootPointLists {
    CDSList<kzVec3d> footPoints;
    CDSList<int> source;         // cloud index of each foot point
    CDSList<CBrepFace*> faces;   // face holding each foot point
};

struct FootPointPassOptions {
    FootPointOptions search;
    // End line of the pass ("Calculate footpoint ok..").
    const char* pEndLine = "Calculate footpoint ok..";
};

// Foot points of every unflagged cloud point (flags may be null: none
// flagged). Empties the lists and every face's point list, then files each
// foot point under its face (the face's point list gets its index) and
// writes it to entry i of projected (when given and long enough). Writes the
// end line and "There are <n>points cannot find projection point..".
// Returns the number of unflagged points without foot point.
int CalculateFootPoints(CBrepSolid* solid, const CDSList<kzVec3d>& cloud, const CDSList<unsigned char>* flags,
                        const FootPointPassOptions& options, FootPointLists& lists,
                        CDSList<kzVec3d>* projected);

// "There are <n>points cannot find projection point.." (no blank: as the
// console has always shown it).
void ReportFootPointFailures(int nFailures);

}  // namespace recon
