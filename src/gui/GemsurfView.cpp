#include "gui/GemsurfView.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QVBoxLayout>

#include "gui/GemsurfDoc.h"
#include "gui/Resource.h"
#include "platform/Debug.h"

CGemsurfView::CGemsurfView(CGemsurfDoc* document, QWidget* parent)
    : QWidget(parent), m_pDocument(document), m_pWindow(new platform::QtGLWindow)
{
    m_pContainer = QWidget::createWindowContainer(m_pWindow, this);
    m_pContainer->setFocusPolicy(Qt::StrongFocus);
    m_pContainer->setMinimumSize(64, 64);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pContainer);

    platform::QtGLWindow::Callbacks callbacks;
    callbacks.mouse = [this](platform::MouseEventKind kind, int x, int y, unsigned flags) { OnMouse(kind, x, y, flags); };
    callbacks.key = [this](bool down, unsigned nChar, unsigned flags) { OnKey(down, nChar, flags); };
    callbacks.expose = [this] { OnDraw(); };
    callbacks.resize = [this](int cx, int cy) { OnSize(cx, cy); };
    callbacks.setCursor = [this] { OnSetCursor(); };
    m_pWindow->SetCallbacks(std::move(callbacks));
}

CGemsurfView::~CGemsurfView() { OnDestroy(); }

int CGemsurfView::OnCreate()
{
    if (!m_pWindow->CreateContext())
        return -1;
    return 0;
}

void CGemsurfView::OnInitialUpdate() {}

void CGemsurfView::OnDestroy() { m_pWindow->DestroyContext(); }

void CGemsurfView::OnDraw()
{
    if (!m_pWindow->Context() || !m_pWindow->MakeCurrent())
        return;
    QOpenGLFunctions* gl = m_pWindow->Context()->functions();
    gl->glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_pWindow->SwapBuffers();
    m_pWindow->ReleaseCurrent();
    ++m_nFrames;
}

void CGemsurfView::OnSize(int, int) {}

void CGemsurfView::OnMouse(platform::MouseEventKind, int, int, unsigned) {}

void CGemsurfView::OnKey(bool, unsigned, unsigned) {}

void CGemsurfView::OnSetCursor() {}
