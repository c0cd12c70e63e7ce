#pragma once
// Debug assertions and trace, standing in for the framework's ASSERT/TRACE.
//
// A failed assertion reports and carries on, as a release build of the
// original would: the code after it decides what happens next. The report
// goes to stderr unless a test installs its own handler to record it.

#include <functional>

namespace platform {

// condition is null for the program's own assertions, which report only the
// source file and the line; the math library names the condition too.
using AssertHandler = std::function<void(const char* condition, const char* file, int line)>;

// Installs handler for failed assertions; an empty handler restores the
// default report to stderr. Returns the handler that was installed before.
AssertHandler SetAssertHandler(AssertHandler handler);

void ReportAssert(const char* condition, const char* file, int line);

// printf-style debug trace to stderr.
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace platform

// The math library's assertion: names the condition, the file and the line.
#define KZ_ASSERT(cond) \
    ((cond) ? (void)0 : ::platform::ReportAssert(#cond, __FILE__, __LINE__))

// The program's own assertion: names the file and the line.
#define GS_ASSERT(cond) \
    ((cond) ? (void)0 : ::platform::ReportAssert(nullptr, __FILE__, __LINE__))
