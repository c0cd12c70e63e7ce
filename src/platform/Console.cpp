#include "platform/Console.h"

#include <clocale>
#include <cstdio>
#include <ios>

namespace platform {

void SetUpConsole()
{
    std::fflush(stdout);
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    // Stream output and printf output interleave in the order written.
    std::ios::sync_with_stdio(true);
    UseCNumericLocale();
}

void UseCNumericLocale() { std::setlocale(LC_NUMERIC, "C"); }

}  // namespace platform
