#pragma once
// The tick count: milliseconds from a steady clock, cut to 32 bits, so it
// wraps after about 49.7 days. Callers time a step by the unsigned
// difference of two readings, which stays right across one wrap.
//
// Tests install a fake source (FakeTickCount) so that timings are scripted.

#include <cstdint>
#include <functional>

namespace platform {

using TickSource = std::function<std::uint32_t()>;

// Milliseconds from the installed source (by default the steady clock).
std::uint32_t GetTickCount();

// Installs source; an empty source restores the steady clock. Returns the
// source that was installed before (empty for the steady clock).
TickSource SetTickSource(TickSource source);

// A scripted clock, installed for its lifetime: GetTickCount returns Now(),
// and then, when a step is set, moves on by that step. The source that was
// installed before comes back when the fake is destroyed.
class FakeTickCount {
public:
    explicit FakeTickCount(std::uint32_t start = 0);
    ~FakeTickCount();
    FakeTickCount(const FakeTickCount&) = delete;
    FakeTickCount& operator=(const FakeTickCount&) = delete;

    void Set(std::uint32_t now) { m_Now = now; }
    void Advance(std::uint32_t ms) { m_Now += ms; }
    // Each reading advances the clock by ms after returning the time.
    void SetStepPerReading(std::uint32_t ms) { m_Step = ms; }
    std::uint32_t Now() const { return m_Now; }
    unsigned Readings() const { return m_Readings; }

private:
    std::uint32_t Read();

    std::uint32_t m_Now;
    std::uint32_t m_Step = 0;
    unsigned m_Readings = 0;
    TickSource m_Previous;
};

}  // namespace platform
