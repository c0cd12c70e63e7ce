/*
 * Tests GetTickCount, a 32-bit tick counter read from a steady clock unless a tick source is
 * installed. FakeTickCount installs a scripted source for its scope and puts the previous source
 * back when it is destroyed, so fakes can nest.
 */
#include "platform/TickCount.h"

#include <gtest/gtest.h>

using platform::FakeTickCount;
using platform::GetTickCount;

TEST(TickCount, SteadyClockNeverRunsBackwards)
{
    std::uint32_t first = GetTickCount();
    std::uint32_t second = GetTickCount();
    // Unsigned difference, as callers time a step: small and never "negative".
    EXPECT_LT(static_cast<std::uint32_t>(second - first), 60000u);
}

TEST(TickCount, FakeIsScriptedAndRestoredOnScopeExit)
{
    {
        FakeTickCount fake(1000);
        EXPECT_EQ(GetTickCount(), 1000u);
        fake.Advance(1500);
        EXPECT_EQ(GetTickCount(), 2500u);
        // Readings counts the GetTickCount calls made while this fake is installed: two here.
        EXPECT_EQ(fake.Readings(), 2u);
    }
    // With the fake gone no source is left installed: the steady clock answers.
    platform::TickSource previous = platform::SetTickSource({});
    // SetTickSource returns the source it replaces, and here it also clears it. An empty result
    // shows that the fake left no source behind.
    EXPECT_FALSE(previous);
}

TEST(TickCount, ElapsedTimeAcrossTheWrapIsTheUnsignedDifference)
{
    // The start is 256 ticks below the wrap. Advancing 0x200 (512) ends at 0x100, which is below
    // the start, yet the unsigned end - start is still 512, or 0.512 once divided by 1000.
    FakeTickCount fake(0xFFFFFF00u);
    std::uint32_t start = GetTickCount();
    fake.Advance(0x200);
    std::uint32_t end = GetTickCount();
    EXPECT_LT(end, start);
    EXPECT_EQ(end - start, 0x200u);
    EXPECT_DOUBLE_EQ((end - start) / 1000.0, 0.512);
}

TEST(TickCount, StepPerReadingTimesEachStep)
{
    FakeTickCount fake(0);
    // Every reading moves the fake on by 250, so consecutive readings differ by 250.
    fake.SetStepPerReading(250);
    std::uint32_t a = GetTickCount();
    std::uint32_t b = GetTickCount();
    std::uint32_t c = GetTickCount();
    EXPECT_EQ(b - a, 250u);
    EXPECT_EQ(c - b, 250u);
}

TEST(TickCount, NestedFakesRestoreInOrder)
{
    FakeTickCount outer(10);
    {
        FakeTickCount inner(20);
        EXPECT_EQ(GetTickCount(), 20u);
    }
    EXPECT_EQ(GetTickCount(), 10u);
}
