#pragma once
// A binary max-heap of float keys whose entries point to objects that know
// their own position in it, so an object's key can be changed, or the object
// removed, without a search. The heap never owns the objects.

// Base of every object kept in a CHeap: its index in the heap's node array,
// or kNotInHeap.
class CHeapable {
public:
    static constexpr int kNotInHeap = -47;

    CHeapable() = default;

    int GetHeapPos() const { return m_nHeapPos; }
    void SetHeapPos(int position) { m_nHeapPos = position; }
    void SetNotInHeap() { m_nHeapPos = kNotInHeap; }
    bool IsInHeap() const { return m_nHeapPos != kNotInHeap; }

    int m_nHeapPos = kNotInHeap;
};

// One heap entry: the priority (larger is nearer the root) and the object.
class CHeapNode {
public:
    CHeapNode() = default;

    float m_fKey = 0.0f;
    CHeapable* m_pObj = nullptr;
};

// A growable array of nodes; the heap's storage.
class CHeapNodeArray {
public:
    explicit CHeapNodeArray(int n);
    ~CHeapNodeArray();
    CHeapNodeArray(const CHeapNodeArray&) = delete;
    CHeapNodeArray& operator=(const CHeapNodeArray&) = delete;

    int GetLength() const { return m_nLength; }
    // Reallocates to n nodes, keeping the first min(capacity, n).
    void Resize(int n);

    // Node i, without a range test.
    CHeapNode& operator[](int i) { return m_pNodes[i]; }
    const CHeapNode& operator[](int i) const { return m_pNodes[i]; }

protected:
    void Init(int n);
    void Free();

    CHeapNode* m_pNodes = nullptr;
    int m_nLength = 0;
};

class CHeap : public CHeapNodeArray {
public:
    explicit CHeap(int capacity);

    int GetSize() const { return m_nSize; }

    // Adds the object with the key; doubles the capacity when full.
    void Insert(CHeapable* obj, float key);
    // Changes the object's key and restores the order.
    void Update(CHeapable* obj, float key);
    // Removes the entry with the largest key; null when the heap is empty.
    // The returned node lies just past the live part and stays valid until
    // the next Insert.
    CHeapNode* ExtractMax();
    // Removes the entry at index i; null when i is not a live index. The
    // returned node is valid as for ExtractMax.
    CHeapNode* RemoveNode(int i);

private:
    static int Parent(int i) { return (i - 1) / 2; }
    static int Left(int i) { return 2 * i + 1; }
    static int Right(int i) { return 2 * i + 2; }

    void UpHeap(int i);
    void DownHeap(int i);
    CHeapNode TakeLast(int i);
    float Key(int i) const { return (*this)[i].m_fKey; }
    // Puts the node at i and tells its object.
    void Place(int i, const CHeapNode& node) {
        (*this)[i] = node;
        node.m_pObj->SetHeapPos(i);
    }

    int m_nSize = 0;
};
