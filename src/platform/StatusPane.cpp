/*
 * Keeps, in one function-local static, the last text and a write count for each status pane, and
 * passes each valid write on to the installed provider. The text is recorded before it is passed
 * on, so texts and counts are kept even with no provider. ResetStatusPanes clears both but leaves
 * the provider installed.
 */
#include "platform/StatusPane.h"

#include <array>

#include "platform/Debug.h"

namespace platform {
namespace {

struct Panes {
    std::array<std::string, kStatusPaneCount> texts;
    std::array<int, kStatusPaneCount> writes{};
    StatusPaneProvider* provider = nullptr;
};

// A function-local static, so the panes exist from their first use, whatever the static
// initialisation order.
Panes& State()
{
    static Panes panes;
    return panes;
}

bool IsPane(int pane) { return pane >= 0 && pane < kStatusPaneCount; }

}  // namespace

StatusPaneProvider* SetStatusPaneProvider(StatusPaneProvider* provider)
{
    StatusPaneProvider* previous = State().provider;
    State().provider = provider;
    return previous;
}

void SetStatusPaneText(int pane, const std::string& text)
{
    GS_ASSERT(IsPane(pane));
    // Checked again after the assertion, so a bad pane number can never index the arrays, whatever
    // the assertion does.
    if (!IsPane(pane))
        return;
    Panes& panes = State();
    panes.texts[pane] = text;
    ++panes.writes[pane];
    if (panes.provider)
        panes.provider->SetPaneText(pane, text);
}

std::string StatusPaneText(int pane) { return IsPane(pane) ? State().texts[pane] : std::string(); }

int StatusPaneWriteCount(int pane) { return IsPane(pane) ? State().writes[pane] : 0; }

void ResetStatusPanes()
{
    Panes& panes = State();
    panes.texts.fill(std::string());
    panes.writes.fill(0);
}

}  // namespace platform
