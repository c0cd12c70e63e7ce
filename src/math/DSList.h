#pragma once
// The program's typed list: a copyable value over one growable array. Every
// element access is bounds-checked and throws std::out_of_range. A list of
// pointers holds only the pointers; whoever holds the list owns the pointees.
//
// Element equality (Find, Remove, Contains) is the element type's ==: exact for
// numbers and pointers, the 1e-10 point equality for kzVec3d.

#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

template <class T>
class CDSList
{
public:
    CDSList() = default;
    CDSList(const CDSList&) = default;
    CDSList& operator=(const CDSList&) = default;
    ~CDSList() = default;

    int Size() const { return static_cast<int>(m_Elements.size()); }

    // A negative index arrives as a huge unsigned value and fails the test.
    T GetAt(unsigned int i) const { return m_Elements[Checked(i)]; }
    void SetAt(unsigned int i, const T& value) { m_Elements[Checked(i)] = value; }

    void Add(T value) { m_Elements.push_back(std::move(value)); }

    // The elements in order, for whole-array work (null when there is no room).
    const T* Data() const { return m_Elements.data(); }

    void Append(const CDSList& other)
    {
        // Indexed copy after one reserve, so a list may append itself.
        const std::size_t n = other.m_Elements.size();
        m_Elements.reserve(m_Elements.size() + n);
        for (std::size_t i = 0; i < n; ++i)
            m_Elements.push_back(other.m_Elements[i]);
    }

    void RemoveAll() { m_Elements.clear(); }

    // Room for n elements without moving the array again while it grows to
    // them; contents and size unchanged. A negative count does nothing.
    void Reserve(int n)
    {
        if (n > 0)
            m_Elements.reserve(static_cast<std::size_t>(n));
    }

    // Grows with default values (null, 0, the origin, the identity matrix)
    // or keeps the first n elements. A negative count throws
    // std::length_error instead of asking for a huge allocation.
    void SetSize(int n) { m_Elements.resize(static_cast<std::size_t>(n)); }

    int Find(const T& value) const
    {
        for (int i = 0; i < Size(); ++i) {
            if (GetAt(i) == value)
                return i;
        }
        return -1;
    }

    void Remove(const T& value)
    {
        const int i = Find(value);
        if (i >= 0)
            m_Elements.erase(m_Elements.begin() + i);
    }

    bool Contains(const T& value) const { return Find(value) >= 0; }

private:
    std::size_t Checked(unsigned int i) const
    {
        if (i >= m_Elements.size())
            throw std::out_of_range("invalid vector<T> subscript");
        return i;
    }

    std::vector<T> m_Elements;
};
