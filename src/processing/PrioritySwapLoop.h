#pragma once
// The priority-driven edge-swap loop shared by the optimisation command and
// the two-step command: while the top of the edge stack has a priority above
// the threshold, that edge is swapped and the priorities its swap changes are
// renewed. Each command supplies the steps as its own operations (which write
// its own console lines):
//
//   CBrepEdge* swapEdge(CBrepEdge* e);                    // null: not swappable
//   CDSList<unsigned int> getEdgesForUpdate(CBrepEdge* e);
//   void updateEdgeStack(CDSList<unsigned int>& list);
//
//   long long n = meshops::RunPrioritySwaps(*this, manager, solid, stack, 0.0,
//                                           limit, "Optimize", [] {});
//
// An edge the top names that cannot be swapped after all goes to the bottom
// (kNoSwapPriority), so the loop moves on. A run stops after limit swaps with
// a console warning: in nearly flat regions rounding can give an edge and its
// swap both a priority above the threshold.

#include <cstdint>
#include <iostream>
#include <utility>
#include <vector>

#include "math/DSList.h"
#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "processing/EdgePriorityStack.h"
#include "processing/MeshSwapRoutines.h"

namespace meshops {

template <class Owner, class AfterUpdate>
long long RunPrioritySwaps(Owner& owner, CMANBrepElementManager* manager, CBrepSolid* solid,
                           CEdgePriorityStack& stack, double threshold, long long limit,
                           const char* name, AfterUpdate&& afterUpdate) {
    long long swaps = 0;
    // A swap kills one edge and one face and appends one of each; kept
    // aside, the solid's lists are not searched and shifted at every swap.
    CDeferredSolidLists lists(manager, solid);
    while (!stack.IsEmpty() && stack.Top().key > threshold) {
        if (swaps >= limit) {
            std::cout << name << ": 交换 " << swaps
                      << " 次边后停止，边在来回交换。" << std::endl;
            break;
        }
        const uint32_t id = stack.Top().id;
        CBrepEdge* swapped = owner.swapEdge(manager->GetEdge(id));
        lists.Collect();
        if (!swapped) {
            stack.PopTop();
            stack.Insert(kNoSwapPriority, id);
            continue;
        }
        ++swaps;
        CDSList<unsigned int> list = owner.getEdgesForUpdate(swapped);
        owner.updateEdgeStack(list);
        afterUpdate();
    }
    lists.Restore();
    return swaps;
}

// One entry per edge of the solid, in edge-list order, each priority rounded
// to single precision.
template <class PriorityOf>
void InitializeEdgeStack(CEdgePriorityStack& stack, CBrepSolid* solid, PriorityOf&& priorityOf) {
    CDSList<CBrepEdge*>& edges = solid->GetEdgeList();
    std::vector<std::pair<double, uint32_t>> entries;
    entries.reserve(edges.Size());
    for (int i = 0; i < edges.Size(); ++i) {
        CBrepEdge* e = edges.GetAt(i);
        const float key = static_cast<float>(priorityOf(e));
        entries.push_back({static_cast<double>(key), e->GetID()});
    }
    stack.InsertAll(entries);
}

// The update after a swap: drops the top entry (the edge just swapped),
// inserts the list's first ID (the new edge) with its priority and re-keys
// the others the way a scan from the top meets them; removes each ID it
// re-keys from the list.
template <class PriorityOf>
void UpdateEdgeStack(CEdgePriorityStack& stack, CDSList<unsigned int>& list, PriorityOf&& priorityOf) {
    stack.PopTop();
    if (list.Size() == 0) return;
    const unsigned int newEdge = list.GetAt(0);
    stack.Insert(priorityOf(newEdge), newEdge);
    list.Remove(newEdge);
    stack.Rekey(list, priorityOf);
}

}  // namespace meshops
