#include "math/Data.h"

#include "math/CyclicIndex.h"
#include "platform/MessageBox.h"

namespace {

const char* const kNotInArray = "Error : Data Not In This Array";

}  // namespace

CData::~CData() = default;

int CData::Find(double v) const
{
    for (int i = 0; i < GetSize(); ++i)
        if (GetAt(i) == v)
            return i;
    return -1;
}

double CData::Prev(double v) const
{
    int i = Find(v);
    if (i < 0) {
        platform::AppMessageBox(kNotInArray);
        return -1.0;
    }
    return i == 0 ? GetAt(GetUpperBound()) : GetAt(i - 1);
}

double CData::Next(double v) const
{
    int i = Find(v);
    if (i < 0) {
        platform::AppMessageBox(kNotInArray);
        return -1.0;
    }
    return i == GetUpperBound() ? GetAt(0) : GetAt(i + 1);
}

bool CData::Remove(double v)
{
    int i = Find(v);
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
    int i = Find(v);
    return i >= 0 ? i : Add(v);
}

double CData::Pop()
{
    if (IsEmpty())
        return 0.0;
    double last = GetAt(GetUpperBound());
    RemoveAt(GetUpperBound(), 1);
    return last;
}
