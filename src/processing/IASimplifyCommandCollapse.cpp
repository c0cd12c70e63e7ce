// The candidate pairs, their heap and the collapse loop of the
// simplification. Every mesh edge is a pair; the cheapest pair collapses
// (its second end merges into the first), the merged vertex's pairs move to
// the kept vertex, pairs that now join the same two vertices as one already
// there leave, and the kept vertex's pairs are evaluated again.
//
// A pair whose collapse would fold the surface onto itself or pinch it is set
// aside instead (see CanCollapse): collapsing it would give an edge more than
// two faces or a vertex two separate fans, and the half-edge builder cannot
// represent that result.

#include <algorithm>
#include <vector>

#include "processing/IASimplifyCommand.h"

namespace {

// The ordered list of pair indices of every vertex, in one pool. Each list
// starts with room for the vertex's pairs and a little more; a list that
// outgrows its room moves to the end of the pool with twice the room.
class PairLists {
public:
    explicit PairLists(const std::vector<int>& pairsPerVertex) {
        const size_t n = pairsPerVertex.size();
        m_Start.resize(n);
        m_Count.assign(n, 0);
        m_Room.resize(n);
        size_t total = 0;
        for (size_t v = 0; v < n; ++v) {
            m_Start[v] = total;
            m_Room[v] = pairsPerVertex[v] + kSlack;
            total += m_Room[v];
        }
        m_Pool.reserve(total + total / 2);
        m_Pool.resize(total);
    }

    int Count(int v) const { return m_Count[v]; }
    int At(int v, int i) const { return m_Pool[m_Start[v] + i]; }

    void Append(int v, int pair) {
        if (m_Count[v] == m_Room[v]) Move(v, 2 * m_Room[v]);
        m_Pool[m_Start[v] + m_Count[v]++] = pair;
    }

    // Deletes the first entry that is the pair, if any; the later entries
    // move down one place.
    void Remove(int v, int pair) {
        int* list = &m_Pool[m_Start[v]];
        int* end = list + m_Count[v];
        int* at = std::find(list, end, pair);
        if (at == end) return;
        std::copy(at + 1, end, at);
        --m_Count[v];
    }

private:
    static constexpr int kSlack = 2;

    void Move(int v, int room) {
        const size_t start = m_Pool.size();
        m_Pool.resize(start + room);
        std::copy(m_Pool.begin() + m_Start[v], m_Pool.begin() + m_Start[v] + m_Count[v],
                  m_Pool.begin() + start);
        m_Start[v] = start;
        m_Room[v] = room;
    }

    std::vector<int> m_Pool;
    std::vector<size_t> m_Start;
    std::vector<int> m_Count;
    std::vector<int> m_Room;
};

bool HasEnd(const CVertexPair& pair, int v) { return pair.m_nVertexA == v || pair.m_nVertexB == v; }

int OtherEnd(const CVertexPair& pair, int v) {
    return pair.m_nVertexA == v ? pair.m_nVertexB : pair.m_nVertexA;
}

class Collapser {
public:
    Collapser(int nV, int* B, const CVertexLists& candidates, float* Q, kzVec3f* P, int* R,
              const int* F, int nF)
        : m_B(B),
          m_Q(Q),
          m_P(P),
          m_R(R),
          m_Lists(PairsPerVertex(nV, candidates)),
          m_Pairs(candidates.items.size()),
          m_Faces(candidates.items.size(), 0),
          m_Heap(static_cast<int>(candidates.items.size())),
          m_Stamp(nV, 0),
          m_Marked(nV, -1) {
        MakePairs(nV, candidates);
        CountFaces(candidates, F, nF);
    }

    // Collapses until the estimated count of removed faces reaches target,
    // at least once, or no pair is left; returns the number of collapses.
    int Run(int target) {
        int removed = 0;
        int collapses = 0;
        for (;;) {
            CHeapNode* top = m_Heap.ExtractMax();
            if (!top) break;
            const int p = Index(top->m_pObj);
            if (!CanCollapse(p)) continue;  // back in the heap once an end changes
            removed += Collapse(p);
            ++collapses;
            if (removed >= target) break;
        }
        return collapses;
    }

private:
    static std::vector<int> PairsPerVertex(int nV, const CVertexLists& candidates) {
        std::vector<int> count(nV, 0);
        for (int v = 0; v < nV; ++v) {
            count[v] += candidates.Count(v);
            for (const int* j = candidates.Begin(v); j != candidates.End(v); ++j) ++count[*j];
        }
        return count;
    }

    float* Quadric(int v) const { return m_Q + 16 * size_t(v); }
    int Index(const CHeapable* obj) const {
        return static_cast<int>(static_cast<const CVertexPair*>(obj) - m_Pairs.data());
    }

    // One pair per candidate, inserted in vertex and candidate order (the
    // order decides among equal keys), listed at both ends.
    void MakePairs(int nV, const CVertexLists& candidates) {
        int n = 0;
        for (int i = 0; i < nV; ++i) {
            for (const int* j = candidates.Begin(i); j != candidates.End(i); ++j, ++n) {
                CVertexPair& pair = m_Pairs[n];
                pair.m_nVertexA = i;
                pair.m_nVertexB = *j;
                Evaluate(pair, i);
            }
        }
        n = 0;
        for (int i = 0; i < nV; ++i) {
            for (const int* j = candidates.Begin(i); j != candidates.End(i); ++j, ++n) {
                m_Heap.Insert(&m_Pairs[n], m_Pairs[n].m_fKey);
                m_Lists.Append(i, n);
                m_Lists.Append(*j, n);
            }
        }
    }

    // Faces on each pair's edge: 2 inside a closed surface, 1 on a border.
    void CountFaces(const CVertexLists& candidates, const int* F, int nF) {
        for (int i = 0; i < 3 * nF; ++i) {
            const int f = i / 3;
            const int u = F[i], w = F[3 * f + (i + 1) % 3];
            if (u == w) continue;
            const int a = std::min(u, w), b = std::max(u, w);
            const int* at = std::find(candidates.Begin(a), candidates.End(a), b);
            ++m_Faces[candidates.start[a] + (at - candidates.Begin(a))];
        }
    }

    // Target and key of the pair, with u as its first end.
    void Evaluate(CVertexPair& pair, int u) {
        const int w = OtherEnd(pair, u);
        pair.m_fKey = -CIASimplifyCommand::EvaluatePair(Quadric(u), Quadric(w), m_P[u], m_P[w],
                                                        &pair.m_Target);
    }

    // Marks every neighbour of v (other end of one of its pairs) with the
    // current stamp and remembers the pair leading there.
    void MarkNeighbours(int v) {
        ++m_Now;
        for (int i = 0; i < m_Lists.Count(v); ++i)
            Mark(OtherEnd(m_Pairs[m_Lists.At(v, i)], v), m_Lists.At(v, i));
    }
    void Mark(int v, int pair) {
        m_Stamp[v] = m_Now;
        m_Marked[v] = pair;
    }
    bool IsMarked(int v) const { return m_Stamp[v] == m_Now; }

    // The collapse keeps the surface a surface when the links of its two
    // ends meet only in the link of their edge. For vertices: no common
    // neighbour other than the corners facing the edge, and an edge inside
    // the surface does not join two border vertices. For edges: the two
    // facing corners c, d must not span faces (a, c, d) and (b, c, d) as
    // well; on a surface that happens only when both ends are inner
    // vertices with no neighbours but each other, c and d (a tetrahedron),
    // whose collapse would leave two faces back to back. Leaves a's
    // neighbours marked.
    bool CanCollapse(int p) {
        const int a = m_Pairs[p].m_nVertexA, b = m_Pairs[p].m_nVertexB;
        MarkNeighbours(a);
        int common = 0;
        for (int i = 0; i < m_Lists.Count(b); ++i)
            common += IsMarked(OtherEnd(m_Pairs[m_Lists.At(b, i)], b));
        if (common != m_Faces[p]) return false;
        if (m_B[a] && m_B[b] && m_Faces[p] >= 2) return false;
        const bool tetrahedron = m_Faces[p] == 2 && !m_B[a] && !m_B[b] &&
                                 m_Lists.Count(a) == 3 && m_Lists.Count(b) == 3;
        return !tetrahedron;
    }

    // Merges b into a (a's neighbours are marked); returns the estimated
    // number of faces removed: two inside, one when both ends are on the border.
    int Collapse(int p) {
        const CVertexPair& collapsed = m_Pairs[p];
        const int a = collapsed.m_nVertexA, b = collapsed.m_nVertexB;
        const int removed = m_B[a] && m_B[b] ? 1 : 2;
        m_B[a] = m_B[a] || m_B[b] ? 1 : 0;
        m_P[a] = m_P[b] = collapsed.m_Target;
        m_R[b] = a;
        m_Lists.Remove(a, p);

        // b's pairs now end at a; one that joins a to a vertex a already has
        // a pair with is dropped, its faces (less the two collapsing) going
        // to the pair that stays.
        for (int i = 0; i < m_Lists.Count(b); ++i) {
            const int q = m_Lists.At(b, i);
            CVertexPair& pair = m_Pairs[q];
            if (HasEnd(pair, a)) continue;
            (pair.m_nVertexA == b ? pair.m_nVertexA : pair.m_nVertexB) = a;
            const int c = OtherEnd(pair, a);
            if (IsMarked(c)) {
                m_Faces[m_Marked[c]] += m_Faces[q] - 2;
                if (pair.IsInHeap()) m_Heap.RemoveNode(pair.GetHeapPos());
                m_Lists.Remove(c, q);
            } else {
                m_Lists.Append(a, q);
                Mark(c, q);
            }
        }

        float* Qa = Quadric(a);
        const float* Qb = Quadric(b);
        for (int k = 0; k < 16; ++k) Qa[k] += Qb[k];

        // Every pair of a again, its other end's data fetched ahead: the
        // pairs and quadrics of a large fan lie all over memory. All are
        // evaluated before the heap hears of any: the evaluations do not
        // depend on each other and overlap, where a heap update between
        // two would make each wait for the last.
        const int count = m_Lists.Count(a);
        m_Ends.resize(count);
        for (int i = 0; i < count; ++i) {
            const int o = OtherEnd(m_Pairs[m_Lists.At(a, i)], a);
            m_Ends[i] = o;
            __builtin_prefetch(Quadric(o));
            __builtin_prefetch(Quadric(o) + 15);
            __builtin_prefetch(&m_P[o]);
        }
        for (int i = 0; i < count; ++i) {
            CVertexPair& pair = m_Pairs[m_Lists.At(a, i)];
            const int o = m_Ends[i];
            pair.m_fKey =
                -CIASimplifyCommand::EvaluatePair(Qa, Quadric(o), m_P[a], m_P[o], &pair.m_Target);
        }
        for (int i = 0; i < count; ++i) {
            CVertexPair& pair = m_Pairs[m_Lists.At(a, i)];
            if (pair.IsInHeap()) {
                m_Heap.Update(&pair, pair.m_fKey);
            } else {
                m_Heap.Insert(&pair, pair.m_fKey);
            }
        }
        return removed;
    }

    int* m_B;
    float* m_Q;
    kzVec3f* m_P;
    int* m_R;
    PairLists m_Lists;
    std::vector<CVertexPair> m_Pairs;
    std::vector<int> m_Faces;  // per pair
    CHeap m_Heap;
    std::vector<unsigned> m_Stamp;  // per vertex
    std::vector<int> m_Marked;      // per vertex: the pair that reached it
    std::vector<int> m_Ends;        // other ends of the pairs being evaluated
    unsigned m_Now = 0;
};

}  // namespace

int CIASimplifyCommand::CollapseEdges(int nV, int* B, const CVertexLists& candidates, float* Q,
                                      kzVec3f* P, int* R, const int* F, int nF, int target) {
    Collapser collapser(nV, B, candidates, Q, P, R, F, nF);
    return collapser.Run(target);
}
