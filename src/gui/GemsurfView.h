#pragma once
// The view: the one OpenGL window of the main frame. It shows the renderer's
// frames on a QWindow with its own OpenGL context (embedded in the frame
// through a window container), forwards mouse, key and cursor events of its
// client area to the current tool, and handles the display switches, the
// tool and selection buttons, the lighting dialog and the context-menu moves.

#include <QWidget>

#include "gui/CmdTarget.h"
#include "platform/qt/QtGLWindow.h"

class CGemsurfDoc;

class CGemsurfView : public QWidget, public CCmdTarget {
public:
    explicit CGemsurfView(CGemsurfDoc* document, QWidget* parent = nullptr);
    ~CGemsurfView() override;

    // Window creation: the OpenGL context; 0, or -1 when there is none.
    int OnCreate();
    // After every File New and File Open.
    void OnInitialUpdate();
    // Before the window goes: releases the OpenGL context.
    void OnDestroy();
    // Draws a frame now.
    void OnDraw();

    CGemsurfDoc* GetDocument() const { return m_pDocument; }
    platform::QtGLWindow* GLWindow() const { return m_pWindow; }

    // Frames drawn so far (tests wait for the first).
    int FrameCount() const { return m_nFrames; }

private:
    void OnSize(int cx, int cy);
    void OnMouse(platform::MouseEventKind kind, int x, int y, unsigned flags);
    void OnKey(bool down, unsigned nChar, unsigned flags);
    void OnSetCursor();

    CGemsurfDoc* m_pDocument;
    platform::QtGLWindow* m_pWindow;
    QWidget* m_pContainer;
    int m_nFrames = 0;
};
