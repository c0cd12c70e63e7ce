#pragma once
// Index arithmetic shared by the cyclic arrays.

#include "platform/Debug.h"

namespace cyclic {

// (i + 1) mod size, or -1 when the array is empty (there is no next index).
inline int NextIndex(int i, int size)
{
    KZ_ASSERT(i >= 0);
    KZ_ASSERT(i < size);
    if (size <= 0)
        return -1;
    return static_cast<int>((static_cast<long long>(i) + 1) % size);
}

// (i + size - 1) mod size, or -1 when the array is empty.
inline int PrevIndex(int i, int size)
{
    KZ_ASSERT(i >= 0);
    KZ_ASSERT(i < size);
    if (size <= 0)
        return -1;
    return static_cast<int>((static_cast<long long>(i) + size - 1) % size);
}

}  // namespace cyclic
