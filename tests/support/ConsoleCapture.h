#pragma once
// What code under test writes to the console, for tests that check the
// program's console lines.

#include <string>

#include <gtest/gtest.h>

namespace testsupport {

// Runs f with stdout captured and returns what it wrote.
template <class F>
std::string Captured(F&& f) {
    ::testing::internal::CaptureStdout();
    f();
    return ::testing::internal::GetCapturedStdout();
}

// How many times what stands in text (overlapping matches count).
inline int CountOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace testsupport
