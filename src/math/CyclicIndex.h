#pragma once
// Index arithmetic and value look-ups shared by the cyclic arrays.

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

// Index of the first element equal to v, or -1.
template <class Array, class T>
int Find(const Array& a, const T& v)
{
    for (int i = 0; i < a.GetSize(); ++i)
        if (a.GetAt(i) == v)
            return i;
    return -1;
}

// The element before index i, the last one before the first; i must be valid.
template <class Array>
auto Before(const Array& a, int i)
{
    return i == 0 ? a.GetAt(a.GetUpperBound()) : a.GetAt(i - 1);
}

// The element after index i, the first one after the last; i must be valid.
template <class Array>
auto After(const Array& a, int i)
{
    return i == a.GetUpperBound() ? a.GetAt(0) : a.GetAt(i + 1);
}

// Index of v, appended first when the array does not hold it yet.
template <class Array, class T>
int AddUnique(Array& a, const T& v)
{
    const int i = Find(a, v);
    return i >= 0 ? i : a.Add(v);
}

// Takes the last element off and gives it; `empty` for an empty array.
template <class Array, class T>
T Pop(Array& a, T empty)
{
    if (a.IsEmpty())
        return empty;
    T last = a.GetAt(a.GetUpperBound());
    a.RemoveAt(a.GetUpperBound(), 1);
    return last;
}

}  // namespace cyclic
