/*
 * Keeps one process-wide assertion handler in a function-local static and sends ReportAssert
 * through it, falling back to a report on stderr; Trace writes straight to stderr.
 */
#include "platform/Debug.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

namespace platform {
namespace {

AssertHandler& CurrentAssertHandler()
{
    static AssertHandler handler;
    return handler;
}

}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler)
{
    // std::exchange hands back the old handler, so a test can put it back when it is done.
    return std::exchange(CurrentAssertHandler(), std::move(handler));
}

void ReportAssert(const char* condition, const char* file, int line)
{
    const AssertHandler& handler = CurrentAssertHandler();
    // An empty std::function means no handler is installed, so the default report is used.
    if (handler) {
        handler(condition, file, line);
        return;
    }
    if (condition)
        std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", condition, file, line);
    else
        std::fprintf(stderr, "Assertion failed: file %s, line %d\n", file, line);
}

void Trace(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
}

}  // namespace platform
