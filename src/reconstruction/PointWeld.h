#pragma once
// Welds points that are equal within the program's point tolerance (each
// coordinate differing by less than 1e-10) into one list, in the order they
// were first met.
//
// The answer for a point is the one a scan of the list from the start gives
// (the first element equal to it), found through a hash of the points'
// coordinates instead: a linear scan per point makes a weld of T triangles
// cost O(T x V).

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "math/DSList.h"
#include "math/kzVec3d.h"

class CPointWeld {
public:
    // The index of the first point in the list equal to p, or -1.
    int Find(const kzVec3d& p) const;
    // Find, or append p and return its new index.
    int FindOrAdd(const kzVec3d& p);

    const CDSList<kzVec3d>& GetPoints() const { return m_Points; }

private:
    struct Key {
        int64_t x, y, z;
        bool operator==(const Key& other) const {
            return x == other.x && y == other.y && z == other.z;
        }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    static bool MakeKey(const kzVec3d& p, Key& key);

    CDSList<kzVec3d> m_Points;
    // The last point added to each cell, and for each point the one added
    // to its cell before it (-1 ends the chain).
    std::unordered_map<Key, int, KeyHash> m_Cells;
    std::vector<int> m_Next;
};
