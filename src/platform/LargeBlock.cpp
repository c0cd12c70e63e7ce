#include "platform/LargeBlock.h"

#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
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

void* AllocateLargeBlock(std::size_t bytes)
{
    if (!IsLarge(bytes))
        return ::operator new(bytes);
    const std::size_t size = LargeBlockSize(bytes);
    // One large page more than needed, so an aligned run of `size` bytes
    // lies inside; the ends beyond it are given back at once.
    const std::size_t mapped = size + kLargePage;
    void* raw = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kLargePage - 1) & ~(std::uintptr_t(kLargePage) - 1);
    if (aligned > start)
        ::munmap(raw, aligned - start);
    const std::uintptr_t end = start + mapped;
    if (end > aligned + size)
        ::munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
    void* block = reinterpret_cast<void*>(aligned);
    // Only advice: without large pages the block still works, page by page.
    ::madvise(block, size, MADV_HUGEPAGE);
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
    ::munmap(block, LargeBlockSize(bytes));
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

#endif

}  // namespace platform
