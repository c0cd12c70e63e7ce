#include "reconstruction/PointWeld.h"

#include <cmath>

#include "math/kzCommon.h"

namespace {

// Cells ten times the tolerance wide: two equal points lie in the same cell
// or in neighbouring ones.
const double kCell = 10 * kzPointTolerance;
// Beyond this a coordinate has no cell; such points are compared by scan.
const double kLimit = 1e17 * kCell;

}  // namespace

size_t CPointWeld::KeyHash::operator()(const Key& k) const {
    uint64_t h = static_cast<uint64_t>(k.x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(k.y) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
    h ^= static_cast<uint64_t>(k.z) + 0x94D049BB133111EBull + (h << 6) + (h >> 2);
    return static_cast<size_t>(h);
}

bool CPointWeld::MakeKey(const kzVec3d& p, Key& key) {
    const double c[3] = {p.x(), p.y(), p.z()};
    int64_t q[3];
    for (int a = 0; a < 3; ++a) {
        if (!(std::fabs(c[a]) < kLimit)) return false;  // also NaN
        q[a] = static_cast<int64_t>(std::floor(c[a] / kCell));
    }
    key = Key{q[0], q[1], q[2]};
    return true;
}

int CPointWeld::Find(const kzVec3d& p) const {
    Key key;
    if (!MakeKey(p, key)) {
        for (int i = 0; i < m_Points.Size(); ++i) {
            if (m_Points.GetAt(i) == p) return i;
        }
        return -1;
    }
    // Neighbouring cells can hold an equal point only where p lies within the
    // tolerance of the cell's face (with room for the rounding of the division).
    const double c[3] = {p.x(), p.y(), p.z()};
    const int64_t q[3] = {key.x, key.y, key.z};
    int64_t from[3], to[3];
    for (int a = 0; a < 3; ++a) {
        const double offset = c[a] - static_cast<double>(q[a]) * kCell;
        from[a] = q[a] - (offset < 2 * kzPointTolerance ? 1 : 0);
        to[a] = q[a] + (kCell - offset < 2 * kzPointTolerance ? 1 : 0);
    }
    int nFirst = -1;
    for (int64_t x = from[0]; x <= to[0]; ++x) {
        for (int64_t y = from[1]; y <= to[1]; ++y) {
            for (int64_t z = from[2]; z <= to[2]; ++z) {
                const auto cell = m_Cells.find(Key{x, y, z});
                if (cell == m_Cells.end()) continue;
                for (int i = cell->second; i != -1; i = m_Next[i]) {
                    if ((nFirst == -1 || i < nFirst) && m_Points.GetAt(i) == p) nFirst = i;
                }
            }
        }
    }
    return nFirst;
}

int CPointWeld::FindOrAdd(const kzVec3d& p) {
    const int nFound = Find(p);
    if (nFound != -1) return nFound;
    m_Points.Add(p);
    const int nIndex = m_Points.Size() - 1;
    m_Next.push_back(-1);
    Key key;
    if (MakeKey(p, key)) {
        const auto [cell, bNew] = m_Cells.try_emplace(key, nIndex);
        if (!bNew) {
            m_Next[nIndex] = cell->second;
            cell->second = nIndex;
        }
    }
    return nIndex;
}
