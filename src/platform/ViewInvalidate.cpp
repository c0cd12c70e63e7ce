#include "platform/ViewInvalidate.h"

#include <utility>

namespace platform {
namespace {

struct Invalidation {
    InvalidateHandler handler;
    int count = 0;
};

Invalidation& State()
{
    static Invalidation state;
    return state;
}

}  // namespace

InvalidateHandler SetInvalidateHandler(InvalidateHandler handler)
{
    return std::exchange(State().handler, std::move(handler));
}

void InvalidateView(bool eraseBackground)
{
    Invalidation& state = State();
    ++state.count;
    // Copied, so a handler that installs another is not destroyed mid-call.
    InvalidateHandler handler = state.handler;
    if (handler)
        handler(eraseBackground);
}

int InvalidateCount() { return State().count; }

void ResetInvalidateCount() { State().count = 0; }

}  // namespace platform
