// Large blocks given back are kept and handed out again: reuse, splitting and
// joining of kept runs, the trim that holds memory to the peak in use, and
// alignment. Each test starts from nothing kept.

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/LargeBlock.h"

namespace {

using platform::AllocateLargeBlock;
using platform::FreeLargeBlock;
using platform::GetLargeBlockUse;
using platform::kLargePage;

constexpr std::size_t kMiB = std::size_t(1) << 20;

class LargeBlock : public ::testing::Test {
protected:
    void SetUp() override { platform::ReleaseKeptLargeBlocks(); }
    void TearDown() override { platform::ReleaseKeptLargeBlocks(); }

    static std::uintptr_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

    // What is in use and what is kept never exceeds the peak in use.
    static void ExpectWithinPeak() {
        const platform::LargeBlockUse use = GetLargeBlockUse();
        EXPECT_LE(use.inUse + use.kept, use.peak);
    }
};

TEST_F(LargeBlock, AGivenBackBlockIsHandedOutAgain) {
    void* first = AllocateLargeBlock(8 * kMiB);
    std::memset(first, 0xA5, 8 * kMiB);
    FreeLargeBlock(first, 8 * kMiB);
    EXPECT_EQ(8 * kMiB, GetLargeBlockUse().kept);

    // Smaller asks round up to the same pages.
    void* again = AllocateLargeBlock(8 * kMiB - 100);
    EXPECT_EQ(first, again);
    EXPECT_EQ(0u, GetLargeBlockUse().kept);
    EXPECT_EQ(8 * kMiB, GetLargeBlockUse().inUse);
    FreeLargeBlock(again, 8 * kMiB - 100);
    EXPECT_EQ(0u, GetLargeBlockUse().inUse);
    ExpectWithinPeak();
}

// One kept run serves several smaller blocks; given back, they join again
// and serve a block of the run's whole size.
TEST_F(LargeBlock, KeptRunsSplitAndJoin) {
    void* whole = AllocateLargeBlock(12 * kMiB);
    FreeLargeBlock(whole, 12 * kMiB);

    std::vector<void*> parts;
    for (std::size_t bytes : {4 * kMiB, 2 * kMiB, 6 * kMiB}) {
        void* part = AllocateLargeBlock(bytes);
        EXPECT_GE(Address(part), Address(whole));
        EXPECT_LE(Address(part) + bytes, Address(whole) + 12 * kMiB) << "cut from the kept run";
        parts.push_back(part);
    }
    EXPECT_EQ(0u, GetLargeBlockUse().kept);
    // Given back out of order, so that each join meets a different neighbour.
    FreeLargeBlock(parts[1], 2 * kMiB);
    FreeLargeBlock(parts[2], 6 * kMiB);
    FreeLargeBlock(parts[0], 4 * kMiB);

    const platform::LargeBlockUse before = GetLargeBlockUse();
    EXPECT_EQ(whole, AllocateLargeBlock(12 * kMiB));
    EXPECT_EQ(before.peak, GetLargeBlockUse().peak) << "no fresh memory was needed";
    FreeLargeBlock(whole, 12 * kMiB);
}

// The smallest kept run that fits is cut, so a large run stays whole for a
// large block.
TEST_F(LargeBlock, TheSmallestRunThatFitsIsCut) {
    void* whole = AllocateLargeBlock(22 * kMiB);
    FreeLargeBlock(whole, 22 * kMiB);
    // Runs of 16 and 4 MiB, kept apart by a block still in use.
    void* big = AllocateLargeBlock(16 * kMiB);
    void* guard = AllocateLargeBlock(2 * kMiB);
    void* small = AllocateLargeBlock(4 * kMiB);
    FreeLargeBlock(big, 16 * kMiB);
    FreeLargeBlock(small, 4 * kMiB);

    EXPECT_EQ(small, AllocateLargeBlock(3 * kMiB));
    EXPECT_EQ(big, AllocateLargeBlock(16 * kMiB));
    FreeLargeBlock(big, 16 * kMiB);
    FreeLargeBlock(small, 3 * kMiB);
    FreeLargeBlock(guard, 2 * kMiB);
    EXPECT_EQ(whole, AllocateLargeBlock(22 * kMiB)) << "joined again";
    FreeLargeBlock(whole, 22 * kMiB);
}

// Fresh memory is asked for only when nothing kept fits; what is kept then
// shrinks until in use and kept together fit in the peak in use.
TEST_F(LargeBlock, KeptMemoryIsTrimmedToThePeakInUse) {
    auto expectTrimmed = [](std::size_t keptBefore) {
        const platform::LargeBlockUse use = GetLargeBlockUse();
        EXPECT_EQ(std::min(keptBefore, use.peak - use.inUse), use.kept);
    };
    std::vector<void*> pieces;
    for (int i = 0; i < 3; ++i) pieces.push_back(AllocateLargeBlock(2 * kMiB));
    void* held = AllocateLargeBlock(6 * kMiB);
    for (void* p : pieces) FreeLargeBlock(p, 2 * kMiB);
    EXPECT_EQ(6 * kMiB, GetLargeBlockUse().kept);
    ExpectWithinPeak();

    // Larger than all kept together: fresh, and the peak rises with it.
    // Run alone, as ctest runs each test, this trims everything kept.
    void* large = AllocateLargeBlock(64 * kMiB);
    expectTrimmed(6 * kMiB);
    ExpectWithinPeak();

    // Given back, blocks are kept while they fit in the peak: a later block
    // of that size costs no fresh memory.
    FreeLargeBlock(large, 64 * kMiB);
    FreeLargeBlock(held, 6 * kMiB);
    const platform::LargeBlockUse kept = GetLargeBlockUse();
    EXPECT_GE(kept.kept, 64 * kMiB);
    ExpectWithinPeak();
    void* again = AllocateLargeBlock(64 * kMiB);
    EXPECT_EQ(kept.peak, GetLargeBlockUse().peak);
    EXPECT_EQ(kept.kept - 64 * kMiB, GetLargeBlockUse().kept);
    FreeLargeBlock(again, 64 * kMiB);
}

TEST_F(LargeBlock, BlocksAreAligned) {
    struct Case {
        std::size_t bytes;
        std::size_t alignment;
    };
    const Case cases[] = {
        {1, alignof(std::max_align_t)},
        {kLargePage - 1, alignof(std::max_align_t)},
        {kLargePage, kLargePage},
        {kLargePage + 1, kLargePage},
        {5 * kLargePage + 12345, kLargePage},
    };
    for (int round = 0; round < 2; ++round) {  // fresh, then kept
        std::vector<void*> blocks;
        for (const Case& c : cases) {
            void* p = AllocateLargeBlock(c.bytes);
            EXPECT_EQ(0u, Address(p) % c.alignment) << c.bytes << " bytes, round " << round;
            EXPECT_GE(platform::LargeBlockSize(c.bytes), c.bytes);
            std::memset(p, 1, platform::LargeBlockSize(c.bytes));  // the whole usable size
            blocks.push_back(p);
        }
        for (std::size_t i = 0; i < blocks.size(); ++i) FreeLargeBlock(blocks[i], cases[i].bytes);
    }
}

}  // namespace
