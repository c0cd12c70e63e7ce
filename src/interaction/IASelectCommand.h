#pragma once
// Finds the model element under a screen point: a ray from the eye through
// the cursor's point on the near plane picks the nearest front-facing face of
// the visible solids; from it the command derives the face, its solid, its
// vertex nearest to the ray or its edge nearest to the ray. It only reports
// the element's ID; it selects nothing and draws nothing, and it is never kept
// in the history.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "interaction/FaceRayIndex.h"
#include "interaction/IACommand.h"
#include "math/kzVec3d.h"
#include "model/DSBrepFwd.h"

class CCamera;
class CMANBrepElementManager;
class CMANSceneManager;
class CSceneGroup;
class CSceneLeaf;

class CIASelectCommand : public CIACommand {
public:
    // Pick types: the element type codes of the element IDs.
    static constexpr unsigned int kPickVertex = 0x00000000u;
    static constexpr unsigned int kPickEdge = 0x80000000u;
    static constexpr unsigned int kPickFace = 0xC0000000u;
    static constexpr unsigned int kPickSolid = 0xE0000000u;

    CIASelectCommand();
    ~CIASelectCommand() override;

    void SetCamera(CCamera* pCamera) { m_pCamera = pCamera; }
    void SetSceneManager(CMANSceneManager* pSceneManager) { m_pSceneManager = pSceneManager; }
    // The manager of the model's elements. With one, each solid's faces are
    // indexed once per model revision and a pick tests only the faces near
    // the ray; without one, every face is tested at every pick.
    void SetElementManager(CMANBrepElementManager* pElementManager) { m_pElementManager = pElementManager; }
    void SetScreenPoint(int x, int y) {
        m_nScreenX = x;
        m_nScreenY = y;
    }
    // 0 vertex, 0x80000000 edge, 0xC0000000 face, any other value the solid.
    void SetPickType(unsigned int nType) { m_nPickType = nType; }

    void Execute() override;

    bool IsHit() const { return m_bHit; }
    // The ID found; 0 when nothing was hit (0 is also vertex 0: test IsHit).
    unsigned int GetPickedID() const { return m_nPickedID; }
    CBrepFace* GetPickedFace() const { return m_pPickedFace; }
    // Forgets the last result, as after a pick that hit nothing.
    void ResetPick();

    kzVec3d ScreenToNearPlane(int x, int y) const;

    // The eye and two unit directions across the ray, for the cheap reject
    // that spares most faces the winding test.
    struct RayFrame {
        kzVec3d eye;
        kzVec3d u;
        kzVec3d v;
        double dMinDistance = 0.0;
        bool bUsable = false;
    };
    static RayFrame MakeRayFrame(const kzVec3d& eye, const kzVec3d& dir);

private:
    void PickInNode(CSceneGroup* pGroup);
    void PickInLeaf(CSceneLeaf* pLeaf);
    void PickFace(CBrepSolid* pSolid);
    void TestFace(CBrepFace* pFace, const kzVec3d& dir, const kzVec3d& camDir, const RayFrame& frame);
    // The solid's index, built when the model has changed since the last
    // one; null without an element manager.
    const CFaceRayIndex* IndexOf(CBrepSolid* pSolid);
    bool IsFaceUnderRay(CBrepFace* pFace, const kzVec3d& dir) const;
    void SelectFace();
    void SelectSolid();
    void SelectVertex();
    void SelectEdge();

    unsigned int m_nPickType;
    unsigned int m_nPickedID;
    CCamera* m_pCamera;
    CMANSceneManager* m_pSceneManager;
    CMANBrepElementManager* m_pElementManager = nullptr;
    // The indexes of the solids picked since the model revision they were
    // built at.
    std::vector<std::pair<CBrepSolid*, std::unique_ptr<CFaceRayIndex>>> m_Indexes;
    uint64_t m_nIndexRevision = 0;
    const CMANBrepElementManager* m_pIndexedManager = nullptr;
    std::vector<int> m_Candidates;
    int m_nScreenX;
    int m_nScreenY;
    kzVec3d m_RayOrigin;
    kzVec3d m_NearPoint;
    CBrepFace* m_pPickedFace;
    bool m_bHit;
    // Depth of the nearest face so far, over the whole walk of one pick.
    double m_dBestDepth;
};
