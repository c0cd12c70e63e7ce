/*
 * Holds a polygon as a CArray<int> of vertex ids in cyclic order. Lookups by vertex value go
 * through Find to a position, and the cyclic helpers then step forward or back from there. Copying
 * and assignment go element by element.
 */
#include "math/Polygon.h"

#include "math/CyclicIndex.h"

#include <cstdio>
#include <vector>

CPolygon::CPolygon(const CPolygon& other) : CArray<int>()
{
    for (int i = 0; i < other.GetSize(); ++i)
        Add(other[i]);
}

CPolygon& CPolygon::operator=(const CPolygon& other)
{
    if (&other == this)
        return *this;
    SetSize(other.GetSize());
    for (int i = 0; i < other.GetSize(); ++i)
        SetAt(i, other[i]);
    return *this;
}

CPolygon::~CPolygon() = default;

int CPolygon::Find(int v) const
{
    return cyclic::Find(*this, v);
}

int CPolygon::Prev(int v) const
{
    int i = Find(v);
    if (i < 0)
        return -1;
    return cyclic::Before(*this, i);
}

int CPolygon::Next(int v) const
{
    int i = Find(v);
    // Unlike Prev, a missing vertex also trips the assertion.
    KZ_ASSERT(i >= 0);
    if (i < 0)
        return -1;
    return cyclic::After(*this, i);
}

// Removes the element at the position Find returns; a vertex that is not present trips the
// assertion and returns false.
bool CPolygon::Remove(int v)
{
    int i = Find(v);
    KZ_ASSERT(i >= 0);
    if (i < 0)
        return false;
    RemoveAt(i, 1);
    return true;
}

int CPolygon::NextIndex(int i) const { return cyclic::NextIndex(i, GetSize()); }
int CPolygon::PrevIndex(int i) const { return cyclic::PrevIndex(i, GetSize()); }

int CPolygon::AddUnique(int v)
{
    return cyclic::AddUnique(*this, v);
}

int CPolygon::Pop()
{
    return cyclic::Pop(*this, -1);
}

bool CPolygon::IsAdjacent(int a, int b) const
{
    int ia = Find(a);
    int ib = Find(b);
    if (ia < 0 || ib < 0)
        return false;
    // Positions next to each other, or the last and first positions, count as adjacent because the
    // sequence wraps.
    if (ib - ia == 1 || ib - ia == -1)
        return true;
    int last = GetUpperBound();
    return (ia == last && ib == 0) || (ib == last && ia == 0);
}

// Compares every pair, so the cost is quadratic in the size.
bool CPolygon::IsSimple() const
{
    for (int i = 0; i < GetSize(); ++i)
        for (int j = i + 1; j < GetSize(); ++j)
            if (GetAt(i) == GetAt(j))
                return false;
    return true;
}

int CPolygon::Last() const { return IsEmpty() ? -1 : GetAt(GetUpperBound()); }

// Moves element k to the front: for [a, b, c, d] and k = 1 the result is [b, c, d, a]. Any k
// outside 1..n - 1 leaves the order unchanged.
void CPolygon::Rotate(int k)
{
    int n = GetSize();
    if (k < 1 || k >= n)
        return;
    std::vector<int> rotated(n);
    for (int i = 0; i < n; ++i)
        rotated[i] = GetAt((i + k) % n);
    for (int i = 0; i < n; ++i)
        SetAt(i, rotated[i]);
}

// Expects ascending vertex values and returns -1 when v is not found.
int CPolygon::BinarySearch(int v) const
{
    int lo = 0;
    int hi = GetUpperBound();
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        int m = GetAt(mid);
        if (m == v)
            return mid;
        if (v < m)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return -1;
}

void CPolygon::Print() const
{
    // An empty polygon has no last element; it prints an empty line.
    if (IsEmpty()) {
        std::printf("\n");
        return;
    }
    for (int i = 0; i < GetUpperBound(); ++i)
        std::printf("%d, ", GetAt(i));
    std::printf("%d\n", GetAt(GetUpperBound()));
}

// Concatenation: SetAtGrow extends the copy with the other polygon's vertices in order.
CPolygon CPolygon::operator+(const CPolygon& other) const
{
    CPolygon sum(*this);
    int base = GetSize();
    for (int i = 0; i < other.GetSize(); ++i)
        sum.SetAtGrow(base + i, other[i]);
    return sum;
}
