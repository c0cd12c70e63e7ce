#include "interaction/IAMoveTool.h"

#include <iostream>

#include "interaction/Glint3DView.h"
#include "interaction/IAMoveCommand.h"
#include "interaction/MANCommandManager.h"
#include "interaction/MANToolsManager.h"
#include "interaction/Workspace.h"

namespace {
constexpr int kIdle = 0;
constexpr int kArmed = 1;
constexpr int kDragging = 3;
}  // namespace

CIAMoveTool::CIAMoveTool() : m_nState(kIdle), m_nLastX(0), m_pCommand(nullptr) {}

// A command still held (the view closed in the middle of a move) is the
// tool's own: it never reached the history.
CIAMoveTool::~CIAMoveTool() { delete m_pCommand; }

void CIAMoveTool::Begin() {
    m_pCommand = static_cast<CIAMoveCommand*>(m_pCommandManager->CreateCommand(GetCommandID()));
    if (m_pCommand != nullptr) {
        m_pCommand->SetDirection(m_Direction);
        CWorkspace* pWorkspace = m_pView->GetWorkspace();
        m_pCommand->SetElementManager(pWorkspace ? &pWorkspace->m_ElementManager : nullptr);
        m_pCommand->SaveOldPositions();
    }
    m_nState = kArmed;
}

// Ended by the tools manager in the middle of a move (another tool was
// activated): the move stays as far as it went and goes nowhere.
void CIAMoveTool::End() {
    DropCommand();
    m_nState = kIdle;
}

void CIAMoveTool::DropCommand() {
    delete m_pCommand;
    m_pCommand = nullptr;
}

void CIAMoveTool::OnMouseMove(int x, int, unsigned int) {
    if (m_nState == kArmed) {
        m_nLastX = x;
        m_nState = kDragging;
    } else if (m_nState == kDragging && m_pCommand != nullptr) {
        m_pCommand->SetDistance(static_cast<double>(x - m_nLastX) * DragScale());
        m_pCommand->Execute();
        m_nLastX = x;
        Redraw();
    }
}

void CIAMoveTool::OnLButtonDown(int, int, unsigned int) {
    if (m_nState == kDragging) {
        m_nState = kIdle;
        m_pCommandManager->AddCommand(m_pCommand);
        m_pCommand = nullptr;  // the history owns it now
        m_pToolsManager->PopTool();
    } else if (m_nState == kArmed) {
        m_nState = kIdle;
        DropCommand();
        m_pToolsManager->PopTool();
    }
    std::cout << "After OnLButtonDown....." << std::endl;
}

void CIAMoveTool::OnRButtonDown(int, int, unsigned int) {
    if (m_nState == kDragging) {
        m_nState = kIdle;
        if (m_pCommand != nullptr) m_pCommand->Undo();
        Redraw();
        DropCommand();
        m_pToolsManager->PopTool();
    }
    std::cout << "After OnRButtonDown...." << std::endl;
}

// The command names vertices of a model that is gone: nothing may be moved
// or restored through it. The move is dropped and the select tool below
// becomes current again.
void CIAMoveTool::OnModelReplaced() {
    if (m_pCommand == nullptr) return;
    DropCommand();
    m_nState = kIdle;
    if (m_pToolsManager != nullptr && m_pToolsManager->GetCurrentTool() == this) {
        m_pToolsManager->PopTool();
    }
}
