#pragma once
// A growable array of doubles that can also be read as a closed cycle; the
// sparse matrix keeps the values of each row in one, parallel to the column
// indices in a CPolygon.

#include "math/CArray.h"

class CData : public CArray<double> {
public:
    CData() = default;
    CData(const CData& other) = default;
    CData& operator=(const CData& other) = default;
    ~CData() override;

    // Index of the first element exactly equal to v, or -1.
    int Find(double v) const;
    // The element before / after the first occurrence of v, cyclically; when
    // v is absent a message box "Error : Data Not In This Array" and -1.0.
    double Prev(double v) const;
    double Next(double v) const;
    // Removes the first occurrence of v; false when v is absent.
    bool Remove(double v);
    // (i + 1) mod size and (i + size - 1) mod size; -1 on an empty array.
    int NextIndex(int i) const;
    int PrevIndex(int i) const;
    // Index of v, appending it first when absent.
    int AddUnique(double v);
    // Removes and returns the last element; 0.0 when empty.
    double Pop();
};
