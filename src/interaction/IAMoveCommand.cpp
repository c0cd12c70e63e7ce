#include "interaction/IAMoveCommand.h"

#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"

CIAMoveCommand::CIAMoveCommand() : m_dDistance(0.0), m_pElementManager(nullptr) {}

CIAMoveCommand::~CIAMoveCommand() = default;

bool CIAMoveCommand::AlongNormal() const { return m_Direction == kzVec3d(1, 1, 1); }

void CIAMoveCommand::SaveOldPositions() {
    m_OldPositions.RemoveAll();
    m_SavedVertices.RemoveAll();
    if (m_pElementManager == nullptr) return;
    std::vector<Step> walk;
    CollectWalk(walk);
    for (const Step& step : walk) {
        m_SavedVertices.Add(step.pVertex->GetID());
        m_OldPositions.Add(step.pVertex->GetPosition());
    }
}

void CIAMoveCommand::Execute() {
    if (m_pElementManager == nullptr) return;
    std::vector<Step> walk;
    CollectWalk(walk);
    for (const Step& step : walk) {
        step.pVertex->SetPosition(step.pVertex->GetPosition() + step.direction * m_dDistance);
    }
    m_pElementManager->NoteModelChange();
}

// A vertex met several times was recorded several times, each time with its
// position from before the first step, so the order of the restore does not
// matter.
void CIAMoveCommand::Undo() {
    if (m_pElementManager == nullptr) return;
    for (int i = 0; i < m_SavedVertices.Size(); ++i) {
        CBrepVertex* pVertex = m_pElementManager->FindVertex(m_SavedVertices.GetAt(i));
        if (pVertex != nullptr) pVertex->SetPosition(m_OldPositions.GetAt(i));
    }
    m_pElementManager->NoteModelChange();
}
