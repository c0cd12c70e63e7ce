#pragma once
// Incremental connection: the start of a reconstruction that grows a new
// mesh over a point cloud, triangle by triangle. Execute normalises the model
// (the solid of the scene root's first child) and the cloud Data\box.txta,
// projects the cloud onto the model's triangles, chooses three foot points of
// one model face as a seed triangle and builds it as a new solid of the
// element manager (in no scene leaf), which the renderer shows as its
// new-mesh overlay.
//
// The new solid is a closed surface at every stage: the triangles grown so
// far on one side and, on the other, one outer face whose ring runs along the
// border of the grown region. The growth operations (ConnectProjectionPoints
// and its helpers) each take one border edge of the front, choose a foot
// point beside it and add a triangle; nothing in the program calls them yet.
//
// A missing model or cloud file stops the command with a message before
// anything changes; a cloud that gives no seed leaves no new mesh.

#include "interaction/IACommand.h"
#include "math/DSList.h"
#include "math/kzVec3d.h"
#include "model/DSBrepFwd.h"
#include "reconstruction/FootPointEngine.h"

class CGlint3DView;
class CMANBrepElementManager;
class CMANSceneManager;

class CIAReconstructionSmoothCommand : public CIACommand {
public:
    CIAReconstructionSmoothCommand();
    ~CIAReconstructionSmoothCommand() override;

    void SetSceneManager(CMANSceneManager* pSceneManager) { m_pSceneManager = pSceneManager; }
    void SetElementManager(CMANBrepElementManager* pElementManager) {
        m_pElementManager = pElementManager;
    }
    void SetView(CGlint3DView* pView) { m_pView = pView; }

    void Execute() override;

    // ---- The seed (run by Execute) ----
    // Reads Data\box.txta into the cloud, appending it as read to the
    // renderer's projected points; false after a message.
    bool LoadPointCloud();
    void NormalizePointCloud();
    double NormalizeMesh();
    // Foot points of the cloud, then the seed triangle and the front of its
    // three edges.
    void IncrementalConnect();
    // Builds the seed triangle on the first model face with four or more foot
    // points that gives one; returns that model face and the ID of the seed
    // triangle's face, or null when no face gives a seed.
    CBrepFace* BuildSeedFace(uint32_t& seedFaceID);
    // The seed on one model face (its list of foot-point indices): the foot
    // points s, t and u of the seed triangle; false when the face gives none.
    bool FindSeedOnFace(const CDSList<int>& points, int& s, int& t, int& u);
    // The partner of the edge between foot points first and second among the
    // other entries of points (FindPartnerPoints over them), or -1.
    int PartnerOfEdge(const CDSList<int>& points, int first, int second);
    // The k entries of list (foot-point indices) whose foot points lie nearest
    // to q, nearest first, into nearest; returns how many (at most the list's
    // size).
    int FindNearestInList(const kzVec3d& q, const CDSList<int>& list, int k, int* nearest) const;
    // The candidate that makes the cheapest triangle with the edge a-b, when
    // that costs less than 1; else -1.
    int FindPartnerPoints(const kzVec3d& a, const kzVec3d& b) const;
    // Cost of the triangle (a, b, c) with c the candidate: the two edges it
    // adds plus 0.01 times its aspect (longest edge squared over twice the
    // area); infinite or undefined for a triangle without area.
    static double ComputeTriangleMeasure(const kzVec3d& a, const kzVec3d& b, const kzVec3d& c);

    // ---- Growth, point by point ----
    // One step on the first front edge.
    void ConnectProjectionPoints();
    // The foot point of the best third point for a triangle on the edge, or -1.
    int FindPointForEdge(CBrepEdge* pEdge);
    // The foot points around the search faces that lie inside the openings
    // at both ends of the edge, into the candidate list.
    void CollectCandidates(CBrepEdge* pEdge);
    // Adds the triangle of the edge and foot point p.
    void ConnectEdgeToPoint(CBrepEdge* pEdge, int p);
    // Writes the growth state to data\SmoothEnvionment.data; false when the
    // file cannot be written.
    bool SaveSmoothEnvironment() const;
    // A foot-point pass that keeps earlier results: the unflagged points that
    // get a foot point are flagged and their foot points appended.
    void AppendFootPoints();

    // ---- State ----
    CBrepSolid* GetModel() const { return m_pSolid; }
    CBrepSolid* GetNewSolid() const { return m_pNewSolid; }
    CBrepFace* GetNewFace() const { return m_pNewFace; }
    const CDSList<kzVec3d>& GetPoints() const { return m_Points; }
    const CDSList<unsigned char>& GetPointFlags() const { return m_PointFlags; }
    const CDSList<kzVec3d>& GetFootPoints() const { return m_Foot.footPoints; }
    const CDSList<int>& GetFootPointSource() const { return m_Foot.source; }
    const CDSList<CBrepFace*>& GetFootFaces() const { return m_Foot.faces; }
    const CDSList<int>& GetFootPointVertex() const { return m_FootPointVertex; }
    CDSList<CBrepEdge*>& GetFrontEdges() { return m_FrontEdges; }
    CDSList<CBrepFace*>& GetSearchFaces() { return m_SearchFaces; }
    const CDSList<int>& GetCandidates() const { return m_Candidates; }
    int GetFacesCreated() const { return m_nFacesCreated; }

private:
    // The corners around a border edge of the new solid: a and b the ends of
    // its inner half-edge h, c the border neighbour of a and d that of b.
    struct BorderCorners {
        CBrepHalfEdge* pInner;  // a -> b, in a triangle
        CBrepHalfEdge* pOuter;  // b -> a, in the outer face
        CBrepVertex *a, *b, *c, *d;
    };
    // False for an edge that no longer borders the outer face.
    bool FindBorderCorners(CBrepEdge* pEdge, BorderCorners& corners) const;
    // How this command searches foot points.
    static recon::FootPointOptions SearchOptions();
    void RemoveFrontEdge(CBrepEdge* pEdge);
    void SetNewMesh();

    CMANSceneManager* m_pSceneManager;
    CMANBrepElementManager* m_pElementManager;
    CDSList<kzVec3d> m_Points;
    CDSList<unsigned char> m_PointFlags;
    CBrepSolid* m_pSolid;
    CGlint3DView* m_pView;
    recon::FootPointLists m_Foot;
    CDSList<int> m_FootPointVertex;
    CDSList<CBrepEdge*> m_FrontEdges;
    CDSList<int> m_Candidates;
    CDSList<CBrepFace*> m_SearchFaces;
    CBrepSolid* m_pNewSolid;
    CBrepFace* m_pNewFace;
    int m_nFacesCreated;
};
