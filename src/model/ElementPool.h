#pragma once
// Storage of one element type: elements are constructed in large blocks the
// pool owns, a deleted element's slot is handed out again by the next New,
// and Release frees every block at once. A model of a million faces thus
// costs a few dozen allocations instead of several million, the elements of
// one type lie close together in memory, and the large blocks come in whole
// large pages (see platform/LargeBlock.h).
//
// The pool does not know which slots are live: its owner destroys the live
// elements (Destroy) before Release.

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

#include "platform/LargeBlock.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A freed slot stays poisoned until it is handed out again, so a use after
// delete is still reported under AddressSanitizer.
#define GS_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define GS_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define GS_POOL_POISON(p, n) ((void)(p), (void)(n))
#define GS_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

template <class T>
class CElementPool {
public:
    CElementPool() = default;
    ~CElementPool() { Release(); }
    CElementPool(const CElementPool&) = delete;
    CElementPool& operator=(const CElementPool&) = delete;

    // A default-constructed element in a free slot.
    T* New() {
        Slot* slot = TakeSlot();
        GS_POOL_UNPOISON(slot, sizeof(Slot));
        return ::new (static_cast<void*>(slot)) T();
    }

    // Destroys the element and keeps its slot for the next New.
    void Delete(T* element) {
        Destroy(element);
        m_Free.push_back(reinterpret_cast<Slot*>(element));
        GS_POOL_POISON(element, sizeof(Slot));
    }

    // Destroys the element without keeping its slot (before Release). A slot
    // holds exactly a T, so the call needs no virtual dispatch, and where T's
    // destructor has nothing to do the element is not even read.
    static void Destroy(T* element) { element->T::~T(); }

    // Frees every block; elements still live must have been destroyed.
    void Release() {
        for (Block& block : m_Blocks) {
            GS_POOL_UNPOISON(block.storage, block.size * sizeof(Slot));
            platform::FreeLargeBlock(block.storage, block.bytes);
        }
        m_Blocks.clear();
        m_Free.clear();
        m_Free.shrink_to_fit();
        m_Used = 0;
    }

    // Slots the blocks hold, used or free: a delete-then-create cycle leaves
    // it unchanged.
    std::size_t Capacity() const {
        std::size_t total = 0;
        for (const Block& block : m_Blocks) total += block.size;
        return total;
    }

private:
    struct alignas(T) Slot {
        unsigned char bytes[sizeof(T)];
    };
    struct Block {
        Slot* storage;
        std::size_t size;   // slots
        std::size_t bytes;  // as asked of AllocateLargeBlock
    };
    // Blocks grow with the pool (a small model stays small) up to a size
    // whose allocation is cheap next to filling it.
    static constexpr std::size_t kFirstBlock = 64;
    static constexpr std::size_t kLargestBlockBytes = std::size_t(8) << 20;

    Slot* TakeSlot() {
        if (!m_Free.empty()) {
            Slot* slot = m_Free.back();
            m_Free.pop_back();
            return slot;
        }
        if (m_Blocks.empty() || m_Used == m_Blocks.back().size) AddBlock();
        return m_Blocks.back().storage + m_Used++;
    }

    void AddBlock() {
        std::size_t size = m_Blocks.empty() ? kFirstBlock : m_Blocks.back().size * 2;
        if (size * sizeof(Slot) > kLargestBlockBytes) size = kLargestBlockBytes / sizeof(Slot);
        std::size_t bytes = size * sizeof(Slot);
        // Memory an earlier model gave back is used up before fresh memory,
        // whose pages the kernel must first clear: a large block shrinks to
        // the longest kept run when that is shorter.
        if (bytes >= platform::kLargePage) {
            const std::size_t run = platform::LongestKeptRun();
            if (run >= platform::kLargePage && run < platform::LargeBlockSize(bytes)) bytes = run;
        }
        m_Blocks.reserve(m_Blocks.size() + 1);
        // Uninitialised storage: a slot's pages are first touched when an
        // element is built in it. A large block is rounded up to whole large
        // pages, and the slots fill it.
        Slot* storage = static_cast<Slot*>(platform::AllocateLargeBlock(bytes));
        size = platform::LargeBlockSize(bytes) / sizeof(Slot);
        m_Blocks.push_back(Block{storage, size, bytes});
        m_Used = 0;
    }

    std::vector<Block> m_Blocks;
    std::vector<Slot*> m_Free;
    std::size_t m_Used = 0;  // slots handed out from the last block
};
