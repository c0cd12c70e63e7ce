/*
 * Builds the solid-move walk: every vertex listed in each selected solid, all moved along the one
 * set direction.
 */
#include "interaction/IAMoveSolidCommand.h"

#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"

CIAMoveSolidCommand::CIAMoveSolidCommand() = default;

CIAMoveSolidCommand::~CIAMoveSolidCommand() = default;

void CIAMoveSolidCommand::CollectWalk(std::vector<Step>& walk) {
    CDSList<unsigned int>& selection = m_pElementManager->GetSelectionList();
    for (int i = 0; i < selection.Size(); ++i) {
        const unsigned int nID = selection.GetAt(i);
        // Only IDs whose top four bits are 0xE are looked up as solids.
        if ((nID & 0xF0000000u) != 0xE0000000u) continue;
        CBrepSolid* pSolid = m_pElementManager->FindSolid(nID);
        if (pSolid == nullptr) continue;
        CDSList<CBrepVertex*>& vertices = pSolid->GetVertexList();
        // AlongNormal is not consulted here, so (1, 1, 1) moves the vertices literally along that
        // vector.
        for (int j = 0; j < vertices.Size(); ++j) walk.push_back({vertices.GetAt(j), m_Direction});
    }
}
