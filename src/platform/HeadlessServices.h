#pragma once
// One call for test fixtures: puts every scripted service of the headless
// backend back to its state at start-up, so one test's script or record does
// not leak into the next. Installed providers, sinks and handlers are left
// alone: whoever installed them takes them out.

namespace platform {

// Empties the scripts and histories of message boxes, modal dialogs and
// pop-up menus, the status-pane texts and counts and the repaint count, and
// makes the arrow the current cursor.
void ResetHeadlessServices();

}  // namespace platform
