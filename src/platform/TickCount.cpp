/*
 * Serves tick readings from a replaceable source held in one static std::function, falling back to
 * the steady clock when that function is empty. FakeTickCount installs itself when constructed and
 * puts the former source back when destroyed, so nested fakes must be destroyed in reverse order
 * of creation.
 */
#include "platform/TickCount.h"

#include <chrono>
#include <utility>

namespace platform {
namespace {

TickSource& CurrentSource()
{
    static TickSource source;
    return source;
}

std::uint32_t SteadyMilliseconds()
{
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    // Going through 64 bits before the cut keeps the low 32 bits of the count: 4294967396 ms
    // becomes 100.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
}

}  // namespace

std::uint32_t GetTickCount()
{
    const TickSource& source = CurrentSource();
    return source ? source() : SteadyMilliseconds();
}

TickSource SetTickSource(TickSource source)
{
    return std::exchange(CurrentSource(), std::move(source));
}

FakeTickCount::FakeTickCount(std::uint32_t start)
    : m_Now(start), m_Previous(SetTickSource([this] { return Read(); }))
{
}

FakeTickCount::~FakeTickCount() { SetTickSource(std::move(m_Previous)); }

std::uint32_t FakeTickCount::Read()
{
    ++m_Readings;
    std::uint32_t now = m_Now;
    m_Now += m_Step;
    return now;
}

}  // namespace platform
