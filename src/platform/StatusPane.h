#pragma once
// The main window's status-bar panes, as the core writes them: the renderer
// its vertex and face counts, the camera tools the camera position.
//
// Every text set here is kept as the pane's last text, whatever provider is
// installed, so tests (headless or with the window) read back what was
// written. The GUI installs a provider that shows the text in its status bar.

#include <string>

namespace platform {

// The panes, in the status bar's order.
constexpr int kPaneMessage = 0;
constexpr int kPaneVertexCount = 1;
constexpr int kPaneFaceCount = 2;
constexpr int kPaneCameraPosition = 3;
constexpr int kPaneCapsLock = 4;
constexpr int kPaneNumLock = 5;
constexpr int kPaneScrollLock = 6;
constexpr int kStatusPaneCount = 7;

class StatusPaneProvider {
public:
    virtual ~StatusPaneProvider() = default;
    // Shows text in pane and redraws the pane at once.
    virtual void SetPaneText(int pane, const std::string& text) = 0;
};

// The provider that shows the texts; null (the default) shows nothing. The
// caller keeps ownership. Returns the previous provider.
StatusPaneProvider* SetStatusPaneProvider(StatusPaneProvider* provider);

// Sets the text of pane (0 .. kStatusPaneCount - 1); another pane number is
// a caller's fault: it is asserted and ignored.
void SetStatusPaneText(int pane, const std::string& text);

// The last text set in pane ("" when none was set or the pane is unknown).
std::string StatusPaneText(int pane);

// How often pane was set since the last reset (a renderer writes its counts
// once per frame).
int StatusPaneWriteCount(int pane);

// Forgets the recorded texts and counts (tests).
void ResetStatusPanes();

}  // namespace platform
