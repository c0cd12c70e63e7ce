#pragma once
// A list with CDSList's interface whose first element lives inside the list
// itself: a list that never holds more than one element (a face's loops:
// nearly always just the outer one) costs no heap allocation. Only for
// trivially copyable elements (pointers, numbers). Element access is
// bounds-checked like CDSList's and throws std::out_of_range.

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <type_traits>

template <class T>
class CDSInlineList
{
    static_assert(std::is_trivially_copyable<T>::value, "elements are moved as bytes");

public:
    CDSInlineList() = default;
    CDSInlineList(const CDSInlineList& other) { Append(other); }
    CDSInlineList& operator=(const CDSInlineList& other)
    {
        if (this != &other) {
            RemoveAll();
            Append(other);
        }
        return *this;
    }
    ~CDSInlineList() { Release(); }

    int Size() const { return static_cast<int>(m_Size); }

    T GetAt(unsigned int i) const { return Data()[Checked(i)]; }
    void SetAt(unsigned int i, const T& value) { Data()[Checked(i)] = value; }

    void Add(T value)
    {
        if (m_Size == m_Capacity)
            Grow(m_Capacity * 2);
        Data()[m_Size++] = value;
    }

    void Append(const CDSInlineList& other)
    {
        // Counted first, so a list may append itself.
        const uint32_t n = other.m_Size;
        for (uint32_t i = 0; i < n; ++i)
            Add(other.Data()[i]);
    }

    // Empties the list and gives back any heap storage.
    void RemoveAll()
    {
        Release();
        m_Size = 0;
        m_Capacity = 1;
    }

    int Find(const T& value) const
    {
        for (uint32_t i = 0; i < m_Size; ++i) {
            if (Data()[i] == value)
                return static_cast<int>(i);
        }
        return -1;
    }

    // Removes the first element equal to value, keeping the order of the rest.
    void Remove(const T& value)
    {
        const int i = Find(value);
        if (i < 0)
            return;
        T* data = Data();
        std::memmove(data + i, data + i + 1, (m_Size - i - 1) * sizeof(T));
        --m_Size;
    }

    bool Contains(const T& value) const { return Find(value) >= 0; }

private:
    T* Data() { return m_Capacity == 1 ? &m_One : m_Many; }
    const T* Data() const { return m_Capacity == 1 ? &m_One : m_Many; }

    uint32_t Checked(unsigned int i) const
    {
        if (i >= m_Size)
            throw std::out_of_range("invalid vector<T> subscript");
        return i;
    }

    void Grow(uint32_t capacity)
    {
        T* many = new T[capacity];
        std::memcpy(many, Data(), m_Size * sizeof(T));
        Release();
        m_Many = many;
        m_Capacity = capacity;
    }

    void Release()
    {
        if (m_Capacity > 1)
            delete[] m_Many;
    }

    union {
        T m_One{};
        T* m_Many;
    };
    uint32_t m_Size = 0;
    uint32_t m_Capacity = 1;  // 1: the element lives in m_One
};
