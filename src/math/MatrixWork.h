#pragma once
// Helpers shared by the CMatrix numerics files; not part of the interface.

#include <memory>
#include <new>

namespace matrix_work {

// The numerics' exact zero test. A NaN passes it too, so that a pivot or a
// norm that has gone NaN stops a method instead of spreading.
inline bool IsZero(double x) { return !(x < 0.0 || x > 0.0); }

// A zero-filled work array that reports a failed allocation instead of
// throwing; the methods then return 0.
template <typename T>
class WorkArray {
public:
    explicit WorkArray(int n) : m_Data(new (std::nothrow) T[n > 0 ? n : 1]()) {}
    explicit operator bool() const { return m_Data != nullptr; }
    T& operator[](int i) { return m_Data[i]; }
    const T& operator[](int i) const { return m_Data[i]; }
    T* get() { return m_Data.get(); }

private:
    std::unique_ptr<T[]> m_Data;
};

}  // namespace matrix_work
