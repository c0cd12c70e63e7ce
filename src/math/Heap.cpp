#include "math/Heap.h"

#include "platform/Debug.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <new>

CHeapNodeArray::CHeapNodeArray(int n) { Init(n); }

CHeapNodeArray::~CHeapNodeArray() { Free(); }

// The nodes start one node past a cache line, so that the two children of
// any node share half a line and its four grandchildren a whole one: a sift
// down the heap meets one new line per level.
namespace {

constexpr std::align_val_t kLine{64};
constexpr int kLead = 1;

CHeapNode* NewNodes(int n)
{
    void* raw = ::operator new[](sizeof(CHeapNode) * (size_t(n) + kLead), kLine);
    CHeapNode* nodes = static_cast<CHeapNode*>(raw) + kLead;
    std::uninitialized_value_construct_n(nodes, n);
    return nodes;
}

void DeleteNodes(CHeapNode* nodes)
{
    if (nodes) ::operator delete[](nodes - kLead, kLine);
}

}  // namespace

void CHeapNodeArray::Init(int n)
{
    KZ_ASSERT(n >= 0);
    m_nLength = std::max(n, 0);
    m_pNodes = NewNodes(m_nLength);
}

void CHeapNodeArray::Free()
{
    DeleteNodes(m_pNodes);
    m_pNodes = nullptr;
    m_nLength = 0;
}

void CHeapNodeArray::Resize(int n)
{
    KZ_ASSERT(n >= 0);
    n = std::max(n, 0);
    CHeapNode* nodes = NewNodes(n);
    std::copy(m_pNodes, m_pNodes + std::min(m_nLength, n), nodes);
    DeleteNodes(m_pNodes);
    m_pNodes = nodes;
    m_nLength = n;
}

CHeap::CHeap(int capacity) : CHeapNodeArray(capacity) {}

// Both sifts carry the moving node in hand and shift the others into the
// hole it leaves: the same comparisons, and so the same final order, as
// swapping it level by level, with half the writes.
void CHeap::UpHeap(int i)
{
    const CHeapNode moving = (*this)[i];
    while (i > 0 && moving.m_fKey > Key(Parent(i))) {
        Place(i, (*this)[Parent(i)]);
        i = Parent(i);
    }
    Place(i, moving);
}

void CHeap::DownHeap(int i)
{
    if (i >= m_nSize)
        return;
    const CHeapNode moving = (*this)[i];
    for (;;) {
        const int left = Left(i);
        if (left >= m_nSize)
            break;
        if (Left(left) < m_nSize)
            __builtin_prefetch(&(*this)[Left(left)]);  // the four grandchildren
        int largest = -1;
        float key = moving.m_fKey;
        if (Key(left) > key) {
            largest = left;
            key = Key(left);
        }
        if (left + 1 < m_nSize && Key(left + 1) > key)
            largest = left + 1;
        if (largest < 0)
            break;
        Place(i, (*this)[largest]);
        i = largest;
    }
    Place(i, moving);
}

// Takes the last live node out and puts the node at i there, just past the
// live part; returns the node taken out.
CHeapNode CHeap::TakeLast(int i)
{
    const CHeapNode last = (*this)[m_nSize - 1];
    CHeapNode& removed = (*this)[m_nSize - 1];
    removed = (*this)[i];
    removed.m_pObj->SetNotInHeap();
    --m_nSize;
    return last;
}

void CHeap::Insert(CHeapable* obj, float key)
{
    if (m_nSize == GetLength()) {
        // Doubling a heap made with capacity 0 would stay at 0.
        int grown = std::max(2 * m_nSize, 1);
        std::cerr << "NOTE: Growing heap from " << m_nSize << " to " << grown << std::endl;
        Resize(grown);
    }
    int i = m_nSize++;
    CHeapNode& node = (*this)[i];
    node.m_pObj = obj;
    node.m_fKey = key;
    obj->SetHeapPos(i);
    UpHeap(i);
}

void CHeap::Update(CHeapable* obj, float key)
{
    int i = obj->GetHeapPos();
    if (i >= m_nSize) {
        std::cerr << "WARNING: Attempting to update past end of heap!" << std::endl;
        return;
    }
    if (i < 0) {
        std::cerr << "WARNING: Attempting to update object not in heap!" << std::endl;
        return;
    }
    float old = Key(i);
    (*this)[i].m_fKey = key;
    if (key >= old)
        UpHeap(i);
    else
        DownHeap(i);
}

CHeapNode* CHeap::ExtractMax()
{
    if (m_nSize < 1)
        return nullptr;
    const CHeapNode last = TakeLast(0);
    if (m_nSize > 0) {
        (*this)[0] = last;
        DownHeap(0);
    }
    return &(*this)[m_nSize];
}

CHeapNode* CHeap::RemoveNode(int i)
{
    if (i < 0 || i >= m_nSize) {
        std::cerr << "WARNING: Attempt to delete invalid heap node." << std::endl;
        return nullptr;
    }
    const float removedKey = Key(i);
    const CHeapNode last = TakeLast(i);
    // The last live entry now goes to i (unless i itself was the last).
    if (i < m_nSize) {
        (*this)[i] = last;
        if (last.m_fKey < removedKey)
            DownHeap(i);
        else
            UpHeap(i);
    }
    return &(*this)[m_nSize];
}
