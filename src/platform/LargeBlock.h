#pragma once
// Memory for large arrays that are filled right after they are obtained (the
// element pools' blocks, the builder's working tables). On these machines the
// first touch of every fresh page is costly, so large blocks are asked of the
// system directly, aligned to 2 MiB and offered whole 2 MiB pages where the
// system has them: a million-face model then costs a few hundred page faults
// instead of a hundred thousand. Small blocks come from the heap.
//
// A large block given back is kept for the next one asked for (blocks next to
// each other in memory join, a larger one is split), so a model built after
// another one was cleared reuses its pages instead of having the kernel zero
// new ones. What is kept is trimmed whenever the blocks in use and the blocks
// kept together would exceed the most the process ever had in use at once.
// Kept blocks are handed out as they were left: like heap memory, a block is
// not zero when it comes.

#include <cstddef>
#include <type_traits>

namespace platform {

// Bytes of one large page: blocks of at least this size bypass the heap.
constexpr std::size_t kLargePage = std::size_t(2) << 20;

// The usable size of a block asked for `bytes`: large blocks are rounded up
// to whole large pages, which the caller may use as well.
std::size_t LargeBlockSize(std::size_t bytes);

// Uninitialised memory of LargeBlockSize(bytes), aligned for any scalar
// type; throws std::bad_alloc when there is none.
void* AllocateLargeBlock(std::size_t bytes);

// Gives back a block; `bytes` is the size it was asked for. A large block is
// kept for reuse (see above).
void FreeLargeBlock(void* block, std::size_t bytes) noexcept;

// Bytes of large blocks: handed out, kept for reuse, and the most ever handed
// out at once.
struct LargeBlockUse {
    std::size_t inUse = 0;
    std::size_t kept = 0;
    std::size_t peak = 0;
};
LargeBlockUse GetLargeBlockUse();

// Returns every kept block to the system.
void ReleaseKeptLargeBlocks() noexcept;

// Bytes of the longest kept run (0 when none is kept): a caller that can do
// with a smaller block takes that rather than fresh memory.
std::size_t LongestKeptRun();

// Offers the whole large pages inside [data, data + bytes) as large pages
// (memory the caller owns and has not touched yet, such as a list's
// reserved room; the heap's own blocks are left as they are).
void AdviseLargePages(const void* data, std::size_t bytes) noexcept;

// Room for n elements in all in a list (anything with Reserve(int) and
// Data()), the room beyond what is already there offered as large pages.
template <class List>
void ReserveLarge(List& list, long long n) {
    if (n <= list.Size()) return;
    const int room = n > 0x7fffffff ? 0x7fffffff : static_cast<int>(n);
    list.Reserve(room);
    const auto* data = list.Data();
    AdviseLargePages(data + list.Size(), (static_cast<std::size_t>(room) - list.Size()) * sizeof(*data));
}

// A fixed-size working array of trivial elements in a large block, left
// uninitialised: the caller fills what it uses, and pages never touched cost
// nothing.
template <class T>
class LargeArray {
    static_assert(std::is_trivial<T>::value, "elements are left uninitialised");

public:
    explicit LargeArray(std::size_t size)
        : m_Data(static_cast<T*>(AllocateLargeBlock(size * sizeof(T)))), m_Size(size) {}
    ~LargeArray() { FreeLargeBlock(m_Data, m_Size * sizeof(T)); }
    LargeArray(const LargeArray&) = delete;
    LargeArray& operator=(const LargeArray&) = delete;

    T& operator[](std::size_t i) { return m_Data[i]; }
    const T& operator[](std::size_t i) const { return m_Data[i]; }
    std::size_t Size() const { return m_Size; }

private:
    T* m_Data;
    std::size_t m_Size;
};

}  // namespace platform
