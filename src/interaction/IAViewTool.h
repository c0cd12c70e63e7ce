#pragma once
// Common behaviour of the four camera tools: with the left button held down
// each mouse move becomes one step of the tool's camera command; after each
// step the eye position goes to the status bar's camera-position pane.
//
// States: 0 idle (not current), 1 ready, 2 dragging.

#include <string>

#include "interaction/IATool.h"
#include "platform/Cursor.h"

class CIAViewCommand;

class CIAViewTool : public CIATool {
public:
    CIAViewTool();
    explicit CIAViewTool(int nUnused);
    ~CIAViewTool() override;

    void Begin() override;
    void End() override;
    void OnLButtonDown(int x, int y, unsigned int nFlags) override;
    void OnLButtonUp(int x, int y, unsigned int nFlags) override;
    void OnMouseMove(int x, int y, unsigned int nFlags) override;
    void OnSetCursor() override;

    // Writes "相机位置: (x,y,z)" with the eye into the camera-position pane.
    void UpdateCameraStatus();

    int GetState() const { return m_nState; }
    // The ID of the tool's camera command.
    virtual int GetCommandID() const = 0;

protected:
    // Hands the step's deltas from the last position to (x, y) to the command.
    virtual void SetDeltas(int x, int y) = 0;
    // The tool's cursor file, relative to the current directory, and the
    // standard shape shown when the file cannot be loaded.
    virtual const char* GetCursorFile() const = 0;
    virtual platform::StandardCursor GetFallbackCursor() const = 0;

    int m_nLastX;
    int m_nLastY;
    int m_nState;
    CIAViewCommand* m_pCommand;
    // Loaded when first shown; kNoCursor until then.
    platform::CursorHandle m_hCursor;
};

// Text of the camera-position pane for an eye position.
std::string CameraStatusText(double x, double y, double z);
