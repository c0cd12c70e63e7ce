/*
 * Implements CData's cyclic look-ups by handing its CArray<double> base to the shared cyclic
 * helpers; every value search is an exact double comparison through Find.
 */
#include "math/Data.h"

#include "math/CyclicIndex.h"
#include "platform/MessageBox.h"

namespace {

const char* const kNotInArray = "Error : Data Not In This Array";

}  // namespace

CData::~CData() = default;

int CData::Find(double v) const
{
    return cyclic::Find(*this, v);
}

double CData::Prev(double v) const
{
    int i = Find(v);
    if (i < 0) {
        platform::AppMessageBox(kNotInArray);
        return -1.0;
    }
    // Wraps at the front: in {1, 2, 3}, Prev(1) finds index 0 and gives 3.
    return cyclic::Before(*this, i);
}

double CData::Next(double v) const
{
    int i = Find(v);
    if (i < 0) {
        platform::AppMessageBox(kNotInArray);
        return -1.0;
    }
    // Wraps at the back: in {1, 2, 3}, Next(3) gives 1.
    return cyclic::After(*this, i);
}

bool CData::Remove(double v)
{
    int i = Find(v);
    // An absent value trips the assertion in debug builds; otherwise the array is left as it is.
    KZ_ASSERT(i >= 0);
    if (i < 0)
        return false;
    RemoveAt(i, 1);
    return true;
}

int CData::NextIndex(int i) const { return cyclic::NextIndex(i, GetSize()); }
int CData::PrevIndex(int i) const { return cyclic::PrevIndex(i, GetSize()); }

int CData::AddUnique(double v)
{
    return cyclic::AddUnique(*this, v);
}

double CData::Pop()
{
    // An empty array gives 0.0 and stays empty.
    return cyclic::Pop(*this, 0.0);
}
