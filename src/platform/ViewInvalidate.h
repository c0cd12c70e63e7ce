#pragma once
// A request that the view window be drawn again at its next chance, standing
// in for invalidating the parent window (the lighting dialog does this after
// each change; it does not call the renderer itself). The view installs the
// handler that schedules its repaint; every request is counted, so tests see
// that one was made.

#include <functional>

namespace platform {

using InvalidateHandler = std::function<void(bool eraseBackground)>;

// Installs handler; an empty one only counts. Returns the previous handler.
InvalidateHandler SetInvalidateHandler(InvalidateHandler handler);

// Asks the view to repaint.
void InvalidateView(bool eraseBackground = true);

// Requests since the last reset.
int InvalidateCount();
void ResetInvalidateCount();

}  // namespace platform
