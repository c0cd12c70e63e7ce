#include "math/Heap.h"

#include "platform/Debug.h"

#include <algorithm>
#include <iostream>

CHeapNodeArray::CHeapNodeArray(int n) { Init(n); }

CHeapNodeArray::~CHeapNodeArray() { Free(); }

void CHeapNodeArray::Init(int n)
{
    KZ_ASSERT(n >= 0);
    m_nLength = std::max(n, 0);
    m_pNodes = new CHeapNode[m_nLength];
}

void CHeapNodeArray::Free()
{
    delete[] m_pNodes;
    m_pNodes = nullptr;
    m_nLength = 0;
}

void CHeapNodeArray::Resize(int n)
{
    KZ_ASSERT(n >= 0);
    n = std::max(n, 0);
    CHeapNode* nodes = new CHeapNode[n];
    std::copy(m_pNodes, m_pNodes + std::min(m_nLength, n), nodes);
    delete[] m_pNodes;
    m_pNodes = nodes;
    m_nLength = n;
}

CHeap::CHeap(int capacity) : CHeapNodeArray(capacity) {}

void CHeap::Swap(int i, int j)
{
    CHeapNode& a = (*this)[i];
    CHeapNode& b = (*this)[j];
    std::swap(a, b);
    a.m_pObj->SetHeapPos(i);
    b.m_pObj->SetHeapPos(j);
}

void CHeap::UpHeap(int i)
{
    while (i > 0 && Key(i) > Key(Parent(i))) {
        Swap(i, Parent(i));
        i = Parent(i);
    }
}

void CHeap::DownHeap(int i)
{
    while (i < m_nSize) {
        int largest = i;
        if (Left(i) < m_nSize && Key(Left(i)) > Key(largest))
            largest = Left(i);
        if (Right(i) < m_nSize && Key(Right(i)) > Key(largest))
            largest = Right(i);
        if (largest == i)
            return;
        Swap(i, largest);
        i = largest;
    }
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
    Swap(0, m_nSize - 1);
    --m_nSize;
    DownHeap(0);
    CHeapNode& removed = (*this)[m_nSize];
    removed.m_pObj->SetNotInHeap();
    return &removed;
}

CHeapNode* CHeap::RemoveNode(int i)
{
    if (i < 0 || i >= m_nSize) {
        std::cerr << "WARNING: Attempt to delete invalid heap node." << std::endl;
        return nullptr;
    }
    Swap(i, m_nSize - 1);
    --m_nSize;
    CHeapNode& removed = (*this)[m_nSize];
    removed.m_pObj->SetNotInHeap();
    // The last live entry now sits at i (unless i itself was the last).
    if (i < m_nSize) {
        if (Key(i) < removed.m_fKey)
            DownHeap(i);
        else
            UpHeap(i);
    }
    return &removed;
}
