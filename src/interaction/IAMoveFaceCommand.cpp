/*
 * Builds the face-move walk from the selection, giving each face's corners either that face's
 * normal or the common direction.
 */
#include "interaction/IAMoveFaceCommand.h"

#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"

CIAMoveFaceCommand::CIAMoveFaceCommand() = default;

CIAMoveFaceCommand::~CIAMoveFaceCommand() = default;

void CIAMoveFaceCommand::CollectWalk(std::vector<Step>& walk) {
    const bool bNormal = AlongNormal();
    CDSList<unsigned int>& selection = m_pElementManager->GetSelectionList();
    for (int i = 0; i < selection.Size(); ++i) {
        const unsigned int nID = selection.GetAt(i);
        // Only IDs whose top four bits are 0xC are looked up as faces; every other selected ID is
        // skipped.
        if ((nID & 0xF0000000u) != 0xC0000000u) continue;
        CBrepFace* pFace = m_pElementManager->FindFace(nID);
        if (pFace == nullptr) continue;
        // The normal is taken once per face and shared by all of that face's loops.
        const kzVec3d direction = bNormal ? pFace->GetNormal() : m_Direction;
        CDSInlineList<CBrepLoop*>& loops = pFace->GetLoopList();
        for (int j = 0; j < loops.Size(); ++j) {
            CBrepHalfEdge* pFirst = loops.GetAt(j)->GetFirstHalfEdge();
            CBrepHalfEdge* pHalfEdge = pFirst;
            // The walk follows the next links until it is back at the first half-edge or meets a
            // null link, so an open chain also ends; a loop with no first half-edge adds nothing.
            while (pHalfEdge != nullptr) {
                walk.push_back({pHalfEdge->GetVertex(), direction});
                pHalfEdge = pHalfEdge->GetNext();
                if (pHalfEdge == pFirst) break;
            }
        }
    }
}
