/*
 * Turns the selection into move steps: one per selected vertex the element manager finds, paired
 * with the command's direction or, when AlongNormal holds, the vertex's recomputed normal.
 */
#include "interaction/IAMoveVertexCommand.h"

#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"

CIAMoveVertexCommand::CIAMoveVertexCommand() = default;

CIAMoveVertexCommand::~CIAMoveVertexCommand() = default;

void CIAMoveVertexCommand::CollectWalk(std::vector<Step>& walk) {
    const bool bNormal = AlongNormal();
    CDSList<unsigned int>& selection = m_pElementManager->GetSelectionList();
    for (int i = 0; i < selection.Size(); ++i) {
        const unsigned int nID = selection.GetAt(i);
        // Nonzero top bits mark an edge, face or solid ID; only vertex IDs, type code 0, are
        // moved.
        if ((nID & 0xF0000000u) != 0) continue;
        CBrepVertex* pVertex = m_pElementManager->FindVertex(nID);
        if (pVertex == nullptr) continue;
        walk.push_back({pVertex, bNormal ? pVertex->ComputeNormal() : m_Direction});
    }
}
