#pragma once
// A growable array of integers that can also be read as a closed cycle, such
// as the vertex indices around a polygon: the last element's next is the first.
// The sparse matrix keeps the column indices of each row in one.

#include "math/CArray.h"

class CPolygon : public CArray<int> {
public:
    CPolygon() = default;
    CPolygon(const CPolygon& other);
    CPolygon& operator=(const CPolygon& other);
    ~CPolygon() override;

    // Index of the first element equal to v, or -1.
    int Find(int v) const;
    // The element before / after the first occurrence of v, cyclically;
    // -1 when v is absent.
    int Prev(int v) const;
    int Next(int v) const;
    // Removes the first occurrence of v; false when v is absent.
    bool Remove(int v);
    // (i + 1) mod size and (i + size - 1) mod size; -1 on an empty array.
    int NextIndex(int i) const;
    int PrevIndex(int i) const;
    // Index of v, appending it first when absent.
    int AddUnique(int v);
    // Removes and returns the last element; -1 when empty.
    int Pop();

    // True when a and b are present and their first occurrences are
    // cyclically consecutive, in either order.
    bool IsAdjacent(int a, int b) const;
    // True when no value occurs twice.
    bool IsSimple() const;
    // The last element, or -1 when empty.
    int Last() const;
    // Rotates left by k, so element k becomes element 0; k outside 1..size-1
    // leaves the array unchanged.
    void Rotate(int k);
    // Index of v in an ascending array, or -1.
    int BinarySearch(int v) const;
    // Writes "a, b, c\n" to standard output (an empty line when empty).
    void Print() const;

    // This array's elements followed by other's.
    CPolygon operator+(const CPolygon& other) const;
};
