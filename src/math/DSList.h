#pragma once
// The program's typed list: a copyable value over one growable array. Every
// element access is bounds-checked and throws std::out_of_range. A list of
// pointers holds only the pointers; whoever holds the list owns the pointees.
//
// Element equality (Find, Remove, Contains) is the element type's ==: exact for
// numbers and pointers, the 1e-10 point equality for kzVec3d.
//
// A solid's lists of faces, edges and vertices lose elements at every Euler
// operator that kills one, in the middle of lists of a million entries. Such
// a list can keep positions (KeepPositions): each element remembers where it
// stands in the list (a hint, checked before it is trusted; where, the
// element type says through dslist::PositionHook), and Remove leaves a hole.
// The holes are closed together when a reader needs the whole array, when
// GetAt meets more of them than a sixteenth of the list, or once an eighth of
// the list has been read around them; until then Size and GetAt count around
// the pending ones, so a walk that reads the list after every removal does
// not pay a pass over the list each time, and a sweep over the whole list
// after many removals soon reads it plainly again. Removing is then O(1)
// amortised, and what any reader sees is the same as with the plain find and
// erase (the order of the rest kept) as long as the list holds each element
// once, as a solid's lists do.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace dslist {
// Whether the elements of a CDSList<T> can remember their position in a list,
// and where. A class whose objects can says so for its pointers, where the
// class is declared:
//     template <> struct PositionHook<E*> {
//         static constexpr bool kKeeps = true;
//         static uint32_t& Of(E* e);  // the remembered position
//     };
// That changes the list's class, so it must be seen by every translation
// unit that makes such a list: declared beside the class's own declaration,
// never later.
template <class T>
struct PositionHook {
    static constexpr bool kKeeps = false;
};
constexpr uint32_t kNoPosition = 0xFFFFFFFFu;

struct NoPositions {};
struct Positions {
    std::vector<uint32_t> m_Holes;  // the pending holes' slots
    std::size_t m_SortedHoles = 0;  // how many of them, from the first, are in ascending order
    std::size_t m_CountedReads = 0; // reads that counted around them
    void ClearHoles()
    {
        m_Holes.clear();
        m_SortedHoles = 0;
        m_CountedReads = 0;
    }
    bool m_KeepsPositions = false;
};
}  // namespace dslist

template <class T>
class CDSList
    : private std::conditional_t<dslist::PositionHook<T>::kKeeps, dslist::Positions, dslist::NoPositions>
{
    static constexpr bool kCanKeepPositions = dslist::PositionHook<T>::kKeeps;
    // A hole is marked by a pointer value no element has.
    static_assert(!kCanKeepPositions || std::is_pointer<T>::value, "only pointers keep positions");

public:
    CDSList() = default;
    // A copy holds the same elements but keeps no positions.
    CDSList(const CDSList& other) : m_Elements((other.Settle(), other.m_Elements)) {}
    CDSList& operator=(const CDSList& other)
    {
        if (this != &other) {
            other.Settle();
            m_Elements = other.m_Elements;
            if constexpr (kCanKeepPositions)
                this->ClearHoles();
        }
        return *this;
    }
    ~CDSList() = default;

    int Size() const { return static_cast<int>(m_Elements.size() - PendingHoles()); }

    // A negative index arrives as a huge unsigned value and fails the test.
    T GetAt(unsigned int i) const { return m_Elements[Checked(i)]; }
    void SetAt(unsigned int i, const T& value) { m_Elements[Checked(i)] = value; }

    // Appends; a hole left by Remove stays where it is. An element added to
    // a list that keeps positions remembers where it went.
    void Add(T value)
    {
        if constexpr (kCanKeepPositions) {
            if (this->m_KeepsPositions && value)
                PositionOf(value) = static_cast<uint32_t>(m_Elements.size());
        }
        m_Elements.push_back(std::move(value));
    }

    // The elements in order, for whole-array work (null when there is no room).
    const T* Data() const
    {
        Settle();
        return m_Elements.data();
    }

    void Append(const CDSList& other)
    {
        Settle();
        other.Settle();
        // Indexed copy after one reserve, so a list may append itself.
        const std::size_t n = other.m_Elements.size();
        m_Elements.reserve(m_Elements.size() + n);
        for (std::size_t i = 0; i < n; ++i)
            m_Elements.push_back(other.m_Elements[i]);
    }

    void RemoveAll()
    {
        m_Elements.clear();
        if constexpr (kCanKeepPositions)
            this->ClearHoles();
    }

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
    void SetSize(int n)
    {
        Settle();
        m_Elements.resize(static_cast<std::size_t>(n));
    }

    int Find(const T& value) const
    {
        Settle();
        for (int i = 0; i < Size(); ++i) {
            if (GetAt(i) == value)
                return i;
        }
        return -1;
    }

    void Remove(const T& value)
    {
        if constexpr (kCanKeepPositions) {
            if (this->m_KeepsPositions && value) {
                RemoveKept(value);
                return;
            }
        }
        const int i = Find(value);
        if (i >= 0)
            m_Elements.erase(m_Elements.begin() + i);
    }

    bool Contains(const T& value) const
    {
        if constexpr (kCanKeepPositions) {
            // A hint that checks out answers without a search.
            if (this->m_KeepsPositions && value) {
                if (IsAt(value, PositionOf(value)))
                    return true;
            }
        }
        return Find(value) >= 0;
    }

    // From now on Remove takes elements out in O(1) amortised time through
    // the positions the elements remember. Only for a list that holds each
    // of its elements once and is the only list to keep positions for them
    // (a solid's faces, edges or vertices): an element remembers one
    // position, and of two copies Remove might take the later.
    void KeepPositions()
    {
        static_assert(kCanKeepPositions, "the element type keeps no positions (dslist::PositionHook)");
        if constexpr (kCanKeepPositions)
            this->m_KeepsPositions = true;
    }

private:
    static uint32_t& PositionOf(T e) { return dslist::PositionHook<T>::Of(e); }

    std::size_t PendingHoles() const
    {
        if constexpr (kCanKeepPositions)
            return this->m_Holes.size();
        else
            return 0;
    }

    // The slot of the i-th element, counted around the pending holes.
    std::size_t Checked(unsigned int i) const
    {
        if (i >= m_Elements.size() - PendingHoles())
            throw std::out_of_range("invalid vector<T> subscript");
        if constexpr (kCanKeepPositions) {
            if (this->m_Holes.empty())
                return i;
            if (++const_cast<CDSList&>(*this).m_CountedReads > m_Elements.size() / 8) {
                Settle();
                return i;
            }
            SortHoles();
            // Hole k stands before the i-th element when fewer than i + 1
            // elements precede it (holes[k] - k of them, never fewer for a
            // later hole): the i-th element's slot is i plus the count of
            // such holes.
            const std::vector<uint32_t>& holes = this->m_Holes;
            std::size_t lo = 0, hi = holes.size();
            while (lo < hi) {
                const std::size_t mid = (lo + hi) / 2;
                if (holes[mid] - mid <= i)
                    lo = mid + 1;
                else
                    hi = mid;
            }
            return i + lo;
        }
        return i;
    }

    // Puts the holes made since the last read in order among the others, or
    // closes them all once they are many: each pass over the list then
    // follows at least a sixteenth of its length in removals.
    void SortHoles() const
    {
        if constexpr (kCanKeepPositions) {
            std::vector<uint32_t>& holes = const_cast<CDSList&>(*this).m_Holes;
            std::size_t& sorted = const_cast<CDSList&>(*this).m_SortedHoles;
            if (sorted == holes.size())
                return;
            if (16 * holes.size() > m_Elements.size()) {
                Settle();
                return;
            }
            const auto middle = holes.begin() + static_cast<std::ptrdiff_t>(sorted);
            std::sort(middle, holes.end());
            std::inplace_merge(std::upper_bound(holes.begin(), middle, *middle), middle, holes.end());
            sorted = holes.size();
        }
    }

    // Closes the holes Remove left, keeping the order; an element that moves
    // takes its position along when it was the one remembered.
    void Settle() const
    {
        if constexpr (kCanKeepPositions) {
            if (this->m_Holes.empty())
                return;
            CDSList& self = const_cast<CDSList&>(*this);
            std::vector<T>& elements = self.m_Elements;
            const std::size_t n = elements.size();
            std::size_t to = 0;
            for (std::size_t from = 0; from < n; ++from) {
                const T e = elements[from];
                if (e == Hole())
                    continue;
                if (to != from) {
                    elements[to] = e;
                    if (e && PositionOf(e) == from)
                        PositionOf(e) = static_cast<uint32_t>(to);
                }
                ++to;
            }
            elements.resize(to);
            self.ClearHoles();
        }
    }

    // A slot emptied by Remove: never a valid element pointer, nor null,
    // which a list may hold.
    static T Hole() { return reinterpret_cast<T>(static_cast<std::uintptr_t>(1)); }

    bool IsAt(T value, uint32_t at) const { return at < m_Elements.size() && m_Elements[at] == value; }

    void RemoveKept(T value)
    {
        if constexpr (kCanKeepPositions) {
            uint32_t at = PositionOf(value);
            if (!IsAt(value, at)) {
                // Not where it was remembered (added or moved since): every
                // element's position is written down again, once for all
                // the removals to come.
                Settle();
                for (std::size_t i = 0; i < m_Elements.size(); ++i) {
                    if (m_Elements[i])
                        PositionOf(m_Elements[i]) = static_cast<uint32_t>(i);
                }
                at = PositionOf(value);
                if (!IsAt(value, at))
                    return;  // not in the list
            }
            m_Elements[at] = Hole();
            std::vector<uint32_t>& holes = this->m_Holes;
            // A hole after all the others, as a walk down the list makes
            // them, keeps them in order.
            if (this->m_SortedHoles == holes.size() && (holes.empty() || holes.back() < at))
                ++this->m_SortedHoles;
            holes.push_back(at);
        }
    }

    mutable std::vector<T> m_Elements;
};

static_assert(sizeof(CDSList<int>) == sizeof(std::vector<int>), "a plain list is its array alone");
