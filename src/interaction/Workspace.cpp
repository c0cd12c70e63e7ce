#include "interaction/Workspace.h"

#include "interaction/Glint3DView.h"

CWorkspace::CWorkspace() = default;

CWorkspace::~CWorkspace()
{
    if (m_pView && m_pView->GetWorkspace() == this)
        m_pView->SetWorkspace(nullptr);
}

void CWorkspace::SetView(CGlint3DView* view)
{
    m_pView = view;
    if (m_pView)
        m_pView->SetWorkspace(this);
}

void CWorkspace::Clear()
{
    m_SceneManager.Clear();
    m_ElementManager.Clear();
    if (m_pView)
        m_pView->ForgetModel();
}

void CWorkspace::ClearForImport()
{
    m_SceneManager.Reset();
    m_ElementManager.Clear();
    if (m_pView)
        m_pView->ForgetModel();
}

void CWorkspace::Redraw()
{
    if (m_pView)
        m_pView->Render();
}
