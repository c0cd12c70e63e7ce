#pragma once
// A growable array with the interface of the framework's CArray, which the
// cyclic arrays and the sparse matrix are written against: Add returns the new
// index, RemoveAt shifts the tail down, SetSize keeps the head and zero-fills
// new elements, SetAtGrow grows to fit.
//
// Out-of-range access is the caller's error and is asserted; the access then
// goes to a scratch element instead of memory past the end, so a faulty caller
// reads a default value rather than corrupting the heap.

#include "platform/Debug.h"

#include <algorithm>
#include <cstddef>
#include <vector>

template <class T>
class CArray {
public:
    CArray() = default;
    CArray(const CArray&) = default;
    CArray& operator=(const CArray&) = default;
    CArray(CArray&&) noexcept = default;
    CArray& operator=(CArray&&) noexcept = default;
    virtual ~CArray() = default;

    int GetSize() const { return static_cast<int>(m_Data.size()); }
    int GetCount() const { return GetSize(); }
    int GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return m_Data.empty(); }
    int GetGrowBy() const { return m_nGrowBy; }

    // Resizes to n elements; new elements are T() (0 for numbers). A growth
    // step of -1 keeps the current one.
    void SetSize(int n, int growBy = -1)
    {
        KZ_ASSERT(n >= 0);
        if (growBy >= 0)
            m_nGrowBy = growBy;
        if (n < 0)
            return;
        if (n > static_cast<int>(m_Data.capacity()))
            m_Data.reserve(std::max<std::size_t>(n, m_Data.size() + m_nGrowBy));
        m_Data.resize(n);
    }

    const T& GetAt(int i) const { return IsIndex(i) ? m_Data[i] : Scratch(); }
    T& ElementAt(int i) { return IsIndex(i) ? m_Data[i] : Scratch(); }
    void SetAt(int i, const T& value)
    {
        if (IsIndex(i))
            m_Data[i] = value;
    }
    const T& operator[](int i) const { return GetAt(i); }
    T& operator[](int i) { return ElementAt(i); }

    const T* GetData() const { return m_Data.data(); }
    T* GetData() { return m_Data.data(); }

    // Appends value; returns its index.
    int Add(const T& value)
    {
        Grow(1);
        m_Data.push_back(value);
        return GetUpperBound();
    }

    // Appends every element of other; returns the index of the first one.
    int Append(const CArray& other)
    {
        int first = GetSize();
        if (&other == this) {
            std::vector<T> copy(other.m_Data);
            m_Data.insert(m_Data.end(), copy.begin(), copy.end());
        } else {
            Grow(other.GetSize());
            m_Data.insert(m_Data.end(), other.m_Data.begin(), other.m_Data.end());
        }
        return first;
    }

    // Makes this array a copy of other's elements.
    void Copy(const CArray& other)
    {
        if (&other != this)
            m_Data = other.m_Data;
    }

    // Grows to i + 1 elements when needed, then sets element i.
    void SetAtGrow(int i, const T& value)
    {
        KZ_ASSERT(i >= 0);
        if (i < 0)
            return;
        if (i >= GetSize())
            SetSize(i + 1);
        m_Data[i] = value;
    }

    // Inserts count copies of value before index i (i may equal the size).
    void InsertAt(int i, const T& value, int count = 1)
    {
        KZ_ASSERT(i >= 0 && count >= 0);
        if (i < 0 || count < 0)
            return;
        if (i > GetSize())
            SetSize(i);
        Grow(count);
        m_Data.insert(m_Data.begin() + i, count, value);
    }

    // Removes count elements from index i on; later elements move down.
    void RemoveAt(int i, int count = 1)
    {
        KZ_ASSERT(i >= 0 && count >= 0 && i + count <= GetSize());
        if (i < 0 || count < 0 || i > GetSize() - count)
            return;
        m_Data.erase(m_Data.begin() + i, m_Data.begin() + i + count);
    }

    void RemoveAll() { m_Data.clear(); }
    void FreeExtra() { m_Data.shrink_to_fit(); }

private:
    bool IsIndex(int i) const
    {
        bool valid = i >= 0 && i < GetSize();
        KZ_ASSERT(i >= 0 && i < GetSize());
        return valid;
    }

    // Reserves room for extra more elements, at least one growth step ahead,
    // and never less than geometric growth so long arrays append in O(1).
    void Grow(int extra)
    {
        std::size_t needed = m_Data.size() + static_cast<std::size_t>(extra);
        if (needed <= m_Data.capacity())
            return;
        std::size_t step = std::max<std::size_t>(m_nGrowBy, m_Data.size() / 2);
        m_Data.reserve(std::max(needed, m_Data.size() + step));
    }

    static T& Scratch()
    {
        static T scratch;
        scratch = T();
        return scratch;
    }

    std::vector<T> m_Data;
    int m_nGrowBy = 4;
};
