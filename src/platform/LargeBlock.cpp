#include "platform/LargeBlock.h"

#include <cstdint>
#include <iterator>
#include <map>
#include <mutex>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A kept block stays poisoned until it is handed out again, so a use after
// it was given back is still reported under AddressSanitizer.
#define GS_LARGE_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define GS_LARGE_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define GS_LARGE_POISON(p, n) ((void)(p), (void)(n))
#define GS_LARGE_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

#if defined(__has_include)
#if __has_include(<valgrind/memcheck.h>)
#include <valgrind/memcheck.h>
// Under Memcheck likewise: a kept block cannot be touched, and one handed out
// again counts as never written, as a fresh block from the heap would.
#define GS_LARGE_KEPT(p, n) VALGRIND_MAKE_MEM_NOACCESS((p), (n))
#define GS_LARGE_REUSED(p, n) VALGRIND_MAKE_MEM_UNDEFINED((p), (n))
#endif
#endif
#ifndef GS_LARGE_KEPT
#define GS_LARGE_KEPT(p, n) ((void)(p), (void)(n))
#define GS_LARGE_REUSED(p, n) ((void)(p), (void)(n))
#endif

namespace platform {

namespace {

bool IsLarge(std::size_t bytes)
{
    return bytes >= kLargePage;
}

}  // namespace

std::size_t LargeBlockSize(std::size_t bytes)
{
    if (!IsLarge(bytes))
        return bytes;
    return (bytes + kLargePage - 1) / kLargePage * kLargePage;
}

#if defined(__linux__)

namespace {

// The kept blocks by address, each run of adjacent blocks joined into one;
// never destroyed, as pools of static models give their blocks back at exit.
class KeptBlocks {
public:
    // A kept run of at least `size` bytes (the smallest that fits), cut to
    // `size`; null when none fits.
    void* Take(std::size_t size) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        auto best = m_Runs.end();
        for (auto it = m_Runs.begin(); it != m_Runs.end(); ++it) {
            if (it->second >= size && (best == m_Runs.end() || it->second < best->second)) best = it;
        }
        if (best == m_Runs.end()) return nullptr;
        const std::uintptr_t start = best->first;
        const std::size_t rest = best->second - size;
        m_Runs.erase(best);
        if (rest > 0) m_Runs.emplace(start + size, rest);
        m_Kept -= size;
        Use(size);
        void* block = reinterpret_cast<void*>(start);
        GS_LARGE_UNPOISON(block, size);
        GS_LARGE_REUSED(block, size);
        return block;
    }

    // Counts a block fresh from the system as in use, then trims.
    void Mapped(std::size_t size) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        Use(size);
        Trim();
    }

    void Keep(void* block, std::size_t size) {
        GS_LARGE_POISON(block, size);
        GS_LARGE_KEPT(block, size);
        std::lock_guard<std::mutex> lock(m_Mutex);
        std::uintptr_t start = reinterpret_cast<std::uintptr_t>(block);
        std::size_t length = size;
        auto next = m_Runs.lower_bound(start);
        if (next != m_Runs.end() && next->first == start + length) {
            length += next->second;
            next = m_Runs.erase(next);
        }
        if (next != m_Runs.begin()) {
            auto before = std::prev(next);
            if (before->first + before->second == start) {
                start = before->first;
                length += before->second;
                m_Runs.erase(before);
            }
        }
        m_Runs.emplace(start, length);
        m_InUse -= size;
        m_Kept += size;
    }

    LargeBlockUse Use() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        LargeBlockUse use;
        use.inUse = m_InUse;
        use.kept = m_Kept;
        use.peak = m_Peak;
        return use;
    }

    std::size_t Longest() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        std::size_t longest = 0;
        for (const auto& run : m_Runs) longest = run.second > longest ? run.second : longest;
        return longest;
    }

    void ReleaseAll() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (const auto& run : m_Runs) Unmap(run.first, run.second);
        m_Runs.clear();
        m_Kept = 0;
    }

private:
    void Use(std::size_t size) {
        m_InUse += size;
        if (m_InUse > m_Peak) m_Peak = m_InUse;
    }

    // Gives kept memory back, the highest addresses first, until what is in
    // use and what is kept fit in the peak again.
    void Trim() {
        while (m_Kept > 0 && m_InUse + m_Kept > m_Peak) {
            auto last = std::prev(m_Runs.end());
            const std::size_t excess = m_InUse + m_Kept - m_Peak;
            const std::size_t cut = excess < last->second ? excess : last->second;
            Unmap(last->first + last->second - cut, cut);
            if (cut == last->second) m_Runs.erase(last);
            else last->second -= cut;
            m_Kept -= cut;
        }
    }

    static void Unmap(std::uintptr_t start, std::size_t size) {
        void* block = reinterpret_cast<void*>(start);
        GS_LARGE_UNPOISON(block, size);
        ::munmap(block, size);
    }

    std::mutex m_Mutex;
    std::map<std::uintptr_t, std::size_t> m_Runs;  // start -> bytes, multiples of kLargePage
    std::size_t m_InUse = 0;
    std::size_t m_Kept = 0;
    std::size_t m_Peak = 0;
};

KeptBlocks& Kept() {
    static KeptBlocks* kept = new KeptBlocks;
    return *kept;
}

// A fresh block of `size` bytes (a multiple of kLargePage) aligned to
// kLargePage; null when the system has none.
void* MapAligned(std::size_t size) {
    // One large page more than needed, so an aligned run of `size` bytes
    // lies inside; the ends beyond it are given back at once.
    const std::size_t mapped = size + kLargePage;
    void* raw = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kLargePage - 1) & ~(std::uintptr_t(kLargePage) - 1);
    if (aligned > start) ::munmap(raw, aligned - start);
    const std::uintptr_t end = start + mapped;
    if (end > aligned + size) ::munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
    void* block = reinterpret_cast<void*>(aligned);
    // Only advice: without large pages the block still works, page by page.
    ::madvise(block, size, MADV_HUGEPAGE);
    return block;
}

}  // namespace

void* AllocateLargeBlock(std::size_t bytes)
{
    if (!IsLarge(bytes))
        return ::operator new(bytes);
    const std::size_t size = LargeBlockSize(bytes);
    if (void* block = Kept().Take(size))
        return block;
    void* block = MapAligned(size);
    if (!block) {
        // Kept runs too small for this one may together make room for it.
        Kept().ReleaseAll();
        block = MapAligned(size);
        if (!block)
            throw std::bad_alloc();
    }
    Kept().Mapped(size);
    return block;
}

void FreeLargeBlock(void* block, std::size_t bytes) noexcept
{
    if (!block)
        return;
    if (!IsLarge(bytes)) {
        ::operator delete(block);
        return;
    }
    Kept().Keep(block, LargeBlockSize(bytes));
}

LargeBlockUse GetLargeBlockUse()
{
    return Kept().Use();
}

void ReleaseKeptLargeBlocks() noexcept
{
    Kept().ReleaseAll();
}

std::size_t LongestKeptRun()
{
    return Kept().Longest();
}

void AdviseLargePages(const void* data, std::size_t bytes) noexcept
{
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + kLargePage - 1) & ~(std::uintptr_t(kLargePage) - 1);
    const std::uintptr_t last = (start + bytes) & ~(std::uintptr_t(kLargePage) - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

#else

void AdviseLargePages(const void*, std::size_t) noexcept {}

void* AllocateLargeBlock(std::size_t bytes)
{
    return ::operator new(LargeBlockSize(bytes));
}

void FreeLargeBlock(void* block, std::size_t) noexcept
{
    ::operator delete(block);
}

LargeBlockUse GetLargeBlockUse()
{
    return LargeBlockUse();
}

void ReleaseKeptLargeBlocks() noexcept {}

std::size_t LongestKeptRun()
{
    return 0;
}

#endif

}  // namespace platform
